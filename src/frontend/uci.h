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

#include "frontend/command_line.h"

extern bool UciDebugEcho;            // "debug on": every line is echoed as an info string
extern std::string UciLastPosition;  // FEN text of the last full position set-up
// The moves that lead from UciLastPosition to the engine's position, as the GUI sent them,
// with the engine's own answers appended: a "position" line that only adds one move to it
// needs only that move played.
extern std::string UciLastMoveList;
// "go infinite" is running: its "bestmove" waits until the GUI sends "stop".
extern bool UciInfiniteSearch;

// The state of a program that has not spoken UCI yet.
void ResetUci();

// UCI mode on, the identification, the options, "uciok".
void SwitchToUci();
// The UCI row of the text interpreter.
void CmdUci(const CommandLine& line);
// One input line in UCI mode.
void HandleUciCommand(const std::string& received);

// "go": the limits of the line become the level and the clocks (the time-control model); the
// side to move becomes the engine's side.
void SetUciLimits(const std::string& upperLine);
// "position": a full set-up from the FEN (or the start position) and the moves, or only the
// one move the line adds to the position the engine already holds.
void SetUciPosition(const std::string& received);

// The step right before the thinking driver sends "bestmove" (its best-move hook): an
// infinite search holds
// its answer until "stop" arrives (answering "isready" meanwhile), and the engine's move joins
// the game line so that the GUI's next "position" line is recognised as a continuation.
void PrepareUciBestMove(const std::string& move);
// The UCI dialogue's rule during a search (the thinking driver's dialogue rule): answers a
// waiting "isready" at once and drops "ponderhit"; true when the search must stop: for any
// other waiting line but "stop" (which the poll takes as the move-now word), so that it can be
// handled; at the node limit of "go nodes"; at the end of the input during an infinite search.
// Nothing outside UCI mode.
bool UciLineStopsSearch();
// Hands the UCI dialogue's rules down to the layers that run the engine: the lines answered in
// place (isready, debug, ponderhit), the rule during a search and the step before "bestmove".
// Run at start-up; each of them does nothing outside UCI mode.
void InstallUciHooks();
