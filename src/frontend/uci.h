#pragma once
// The UCI dialogue. The text interpreter's UCI row switches to it and identifies the engine;
// from then on the main loop hands every input line here. This interpreter handles the UCI
// commands that need handling of their own (debug, go, isready, position, setoption,
// ucinewgame) and passes every other line, unchanged, to the text interpreter, so "quit",
// "stop" and every text command keep working.
//
// UCI moves are coordinate moves with a lower-case promotion letter (e7e8q). Times arrive in
// milliseconds and are turned into hundredths of a second as soon as they are read.

#include <string>

#include "driver/thinking.h"
#include "frontend/command_line.h"

extern bool UciDebugEcho;            // "debug on": every line is echoed as an info string
extern std::string UciLastPosition;  // FEN text of the last full position set-up
// The moves that lead from UciLastPosition to the engine's position, as the GUI sent them,
// with the engine's own answers appended: a "position" line that only adds one move to it
// needs only that move played.
extern std::string UciLastMoveList;

// The state of a program that has not spoken UCI yet.
void ResetUci();

// UCI mode on, the identification, the options, "uciok".
void SwitchToUci();
// The UCI row of the text interpreter.
void CmdUci(const CommandLine& line);
// One input line in UCI mode.
void HandleUciCommand(const std::string& received);

// "go": the limits of the line (the received line, any case), word by word. The first kind of
// limit present sets the level: infinite, nodes or mate (no time limit), depth, movetime, else
// the clocks. A keyword without a number behind it counts as -1. The moves of "searchmoves"
// are looked up in the position in force: one that is not a legal move there gets an
// "info string" and is passed over, and a list without a legal move leaves every move.
TurnLimits ParseGoLimits(const std::string& received);
// "position": a full set-up from the FEN (or the start position) and the moves, or only the
// one move the line adds to the position the engine already holds.
void SetUciPosition(const std::string& received);

// The engine's turn under `limits`, answered the UCI way: an infinite or ponder search that
// ended on its own holds its answer until "stop" (or "ponderhit") arrives, answering "isready"
// meanwhile; then "bestmove" (the null move 0000 when the turn found none, unless the GUI said
// quit or has gone), and the move is played.
void PlayUciTurn(const TurnLimits& limits);
// "bestmove <move> [ponder <reply>]", or "bestmove 0000" for no move. The engine's move joins
// the game line, so that the GUI's next "position" line is recognised as a continuation.
void SendBestMove(const TurnMove& turn);
// Hands the lines the UCI dialogue answers in place (isready, debug, ponderhit) down to the
// layers that run the engine. Run at start-up; they are answered in UCI mode only.
void InstallUciHooks();
