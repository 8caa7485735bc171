#pragma once
// Thinking on the opponent's time. After the engine's move the pondering driver guesses the
// opponent's reply (the reply the last search expected, else the book's best move, else the
// transposition table's move), plays it on the board and searches the position behind it until
// the next input line decides: the guessed move (a ponder hit) lets the search go on as the
// engine's own thinking, with its time limits counted from the start of the ponder search, and
// leaves its move as the ponder result, which the thinking driver then plays at once; any other
// line (a ponder miss) ends the search, the guess is taken back and the line is handled as
// usual. Clock, ping, hint and book lines are answered without disturbing the search.

#include <string>

#include "board/position.h"

// The reply the ponder search expects after its own move (From 0: none).
extern Move PonderExpectedReply;
// The position the ponder result belongs to: its key.
extern HashKey PonderResultKey;

// Whether the engine may ponder: HARD is in force and the profile does not forbid it.
bool PonderingAllowed();
// Ponders when the level is a clock level (moves per time, or increment), the game goes on
// and the engine plays a side; returns when the ponder search ends. Leaves the board as it
// found it.
void Ponder();
// The command handler while pondering: true when the search must end (AbortReason tells why).
bool PonderCommand();
// Whether an input line plays the guessed move: "usermove" (any case) may come first; then the
// coordinate text in any case, or the short or long algebraic text as written.
bool IsPonderMove(const std::string& line);
// A ponder search that a line other than the opponent's move ended (a draw offer, a setting,
// POST ...) is taken up again once that line is handled: the interpreter asks after every line.
// True once, when an interrupted ponder search is to start again now: no other line waits, and
// the game position, the engine's side and the pondering switch are as they were; the
// interruption is forgotten then, and also as soon as any of them has changed.
bool PonderResumeDue();
// Forgets an interrupted ponder search (every set-up of a game).
void ForgetInterruptedPonder();
// Sets the guessed move's texts directly (coordinate, short and long algebraic); for tests.
void SetPonderGuessTexts(const std::string& coordinate, const std::string& san,
                         const std::string& lan);
