#pragma once
// The game above the board. Every game move is played here, whoever plays it: it is made,
// recorded with its texts, shown with the FEN of the new position, the keys are computed, the
// game-end test runs and the clock's period bookkeeping follows. And every game is set up
// here, whatever sets it up (NEW, SETBOARD, EDIT, the UCI "position" and "ucinewgame", the
// start of the program and the tests' reset): one full reset of everything a game owns, then
// the position asked for.

#include <string>

#include "board/board_editor.h"
#include "board/notation.h"

// ---- State -----------------------------------------------------------------------------------

// Set by the pondering driver while it plays and searches its guessed move: game moves are then
// played without a word, and the game-end test is left to the driver.
extern bool Pondering;
// Set by analyze mode while it searches: the search's input poll then stops for every line.
extern bool AnalyzeMode;
// While set, a move played by the user is not echoed as "your move: ...". The thinking driver
// and the command interpreter set and clear it; FORWARD clears it.
extern bool EchoFlag;

// ---- Setting up a game -----------------------------------------------------------------------

// The position a set-up puts up after the full reset.
enum class GameSetup {
    NewGame,  // the initial position, and the game control of a new game (force mode, thinking
              // lines on, no server, ratings or result)
    Fen,      // the position of a FEN text (SETBOARD, the UCI "position"); no book moves
    Edit,     // the board editor, on the lines of the input until its end "." (EDIT); no book moves
};

// Resets everything a game owns: the position and the game flags, the expected reply, the
// start FEN, the opening book's results table, the driver's history of the game, the search
// statistics, both hash tables and the clocks; then sets up the position `how` asks for (`fen` for
// GameSetup::Fen; the editor shows `editorHelp` for its HELP) and computes its keys. False when the
// FEN text was rejected: a fresh game in the initial position then stands.
bool SetUpGame(GameSetup how, const std::string& fen = "", EditorHelpRoutine editorHelp = nullptr);
// For a person's SETBOARD: when the set-up would refuse the text, answers as the set-up does
// (the text and its "ERROR (...)" line), changes nothing and returns true.
bool RefuseFenKeepingGame(const std::string& text);
// A new game as NEW starts it: the new-game set-up, and the engine plays Black.
void StartNewGame();

// ---- Playing game moves ----------------------------------------------------------------------

// Who plays a game move, which decides what goes with it.
enum class GameMoveKind {
    Typed,     // the user's or the GUI's move: it drops the moves FORWARD could replay, and the
               // moves-per-time period may end with it
    Replayed,  // a move replayed by FORWARD: the moves still to be replayed stay
    Engine,    // the engine's own move: it drops the moves FORWARD could replay; its time and
               // period were booked before it was made
    Loaded,    // a move of a game read from a file: played without a word, with no game-end
               // test and no clock bookkeeping (the game is set up, not played)
};

// Plays legal move `index` of the list of ply 0 as the next game move, recorded with `texts`.
void PlayGameMove(int index, const MoveText& texts, GameMoveKind kind);
// Plays the engine's book move, legal move `index` of the list of ply 0, as the next game move:
// recorded with its coordinate text in lower case, as the engine announces it, and otherwise as
// a move the engine did not search (it may end the moves-per-time period).
void PlayBookGameMove(int index);
// Plays a move typed by the user or sent by a GUI: found, tested, echoed in the text dialogue
// and played. A text that names no legal move gets its reply from the user-move routine.
// True when the move was played.
bool PlayUserMove(const std::string& text);
// The same with the replies chosen by the caller (analyze mode answers a refused move itself).
bool PlayTypedMove(const std::string& text, MoveReplies replies);
// FORWARD: plays the next taken-back move of the game record again; reports when there is
// none, or when it no longer fits the position.
void ReplayGameMove();
// The game-end test of the game position; also tells the evaluation whether the side to move
// is in check.
void TestGameEnd();
