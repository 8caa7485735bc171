#pragma once
// The positions a profile is fitted to: quiet positions taken from games, each with the result of
// its game.
//
// A game position is made quiet by the engine's own quiescence search: its principal variation
// (the captures that settle the position) is played out and the position at its end is kept.
// Positions in check, positions whose quiescence score is a mate score and positions the
// evaluation calls a draw by insufficient material are left out; so are the first plies of
// every game, which in engine tournaments are often a forced opening line rather than a choice.
//
// A kept position is a compact snapshot of what the evaluation reads: the 64 squares, which
// squares have been moved from or to (the castling rights and the development terms come from
// them), who has castled and the side to move.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/position.h"

struct TunePosition {
    std::array<std::int8_t, 64> Squares;  // piece code of every square, a1 .. h8
    std::uint64_t Touched;                // bit n: square n moved from or to since the start
    std::array<std::int8_t, 2> Castled;   // CastleDone of White and Black
    std::int8_t Side;                     // White or Black to move
    float Result;                         // the game's score for White: 1, 0.5 or 0
    std::uint32_t Game;                   // number of the game in its file, from 0
};

// Takes a snapshot of the engine's current position.
TunePosition SnapshotPosition(float result, std::uint32_t game);
// Puts a snapshot on the engine's board as the game position (ply 0), with its piece lists,
// material from the current piece values, and keys.
void LoadPosition(const TunePosition& position);

struct ExtractOptions {
    int SkipPlies = 16;          // game plies left out at the start of every game
    double Sample = 1.0;         // share of the usable positions kept, drawn by Seed
    std::uint64_t Seed = 1;      // the draw of the sample
    std::uint64_t MaxGames = 0;  // games read at most (0: all)
    int Workers = 1;             // processes that share the games
    // Progress: games read and positions kept so far (by the first worker, for its share).
    std::function<void(std::uint64_t games, std::uint64_t positions)> Progress;
};

struct ExtractCounts {
    std::uint64_t Games = 0;       // games read
    std::uint64_t GamesUsed = 0;   // games with a result whose moves were played
    std::uint64_t NoResult = 0;    // games without a decisive or drawn result
    std::uint64_t Broken = 0;      // games cut short by a move that is not legal (kept up to it)
    std::uint64_t Candidates = 0;  // game positions after the skipped plies
    std::uint64_t NotSampled = 0;  // left out by the sample
    std::uint64_t InCheck = 0;     // left out: the side to move in check
    std::uint64_t MateScores = 0;  // left out: a mate score
    std::uint64_t Drawish = 0;     // left out: a draw by insufficient material
    std::uint64_t Kept = 0;        // positions kept (after the sample)
};

// Reads the games of a PGN file and appends its quiet positions to `positions`, in game order
// (games numbered on from `firstGame`). False with an error text when the file cannot be read.
bool ExtractPositions(const std::string& path, const ExtractOptions& options,
                      std::uint32_t firstGame, std::vector<TunePosition>& positions,
                      ExtractCounts& counts, std::string& error);

// A file of extracted positions, so that further fits need not read the games again. The
// snapshots are stored as this build keeps them in memory: the file is a cache, not an exchange
// format. False with an error text when the file cannot be written, or read back as positions.
bool SavePositions(const std::string& path, const std::vector<TunePosition>& positions,
                   std::string& error);
bool LoadPositions(const std::string& path, std::vector<TunePosition>& positions,
                   std::string& error);
