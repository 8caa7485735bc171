#pragma once
// Playing the moves of a PGN game (book/pgn_reader.h) on the engine's board.
//
// ReplayPgnGame sets the board to the game's start (the initial position, or the position of its
// FEN tag) and plays its move texts one by one. It writes nothing (a set-up handed in by the
// caller may) and leaves the rest of the game state (clocks, engine side, hash tables) to the
// caller, who starts a new game first where that matters.
//
// Move texts are matched fast as SAN ("Nf3", "exd5", "O-O", "0-0-0", "e8=Q+", "Nbd7", over-
// specified forms such as "Ng1f3" too) and, failing that, through the typed-move parser, so every
// form a user may type (e2e4, Ng1-f3, e7e8q) is accepted as well.

#include <functional>
#include <string>

#include "book/pgn_reader.h"

struct PgnReplayOptions {
    // Fill the SAN, LAN and coordinate texts of every game record entry (a loaded game that is
    // shown or saved needs them; building a book does not, and is faster without).
    bool KeepTexts = false;
    // Called before each move is made, with the move's index in the move list of ply 0 and its
    // number in the game (1 for the first move played); returning false stops the replay there.
    std::function<bool(int moveIndex, int number)> BeforeMove;
    // Puts up the position of the FEN tag (false when it is rejected) where the replay sets up a
    // game it is to keep (a loaded game: the game layer's set-up). Left empty, the replay sets
    // the board up by itself, quietly. Every move is appended to the game as a game move.
    std::function<bool(const std::string& fen)> SetUp;
};

struct PgnReplayResult {
    bool SetupFailed = false;  // the FEN tag was rejected: no move was played
    int Played = 0;            // moves made
    // Index in the game's Moves of the first move text that is no legal move in its position
    // (the replay stopped there), or -1.
    int Rejected = -1;
    bool Stopped = false;  // BeforeMove asked to stop, or the game history is full
};

PgnReplayResult ReplayPgnGame(const PgnGame& game, const PgnReplayOptions& options = {});

// The index in the ply-0 move list of the legal move a SAN text names in the current position,
// or -1. The caller has generated the moves of ply 0 (GenerateMoves(1)); illegal ones may still be
// in the list.
int FindSanMove(const std::string& text);
