#pragma once
// The commands of play: the engine's turn (GO, PLAYOTHER), the clocks and levels (TIME, OTIM,
// LEVEL, SD, ST), the end of a game (RESULT), sleep mode (PAUSE), a new game (NEW, RESET),
// analysis (ANALYZE), hints (HINT) and draw offers (DRAW), with the sequences the interpreters
// share: think-and-move, ponder-after-move and the new game.

#include "frontend/command_line.h"

// The engine's turn under the level in force: the move is announced ("move e2e4"; in the UCI
// dialogue "bestmove e2e4") and played.
void PlayEngineTurn();
// The engine's turn, then the game statistics take the search's counters; pondering follows
// when it is allowed.
void ThinkAndMoveSequence();
// When pondering is allowed: ponder until the opponent's move or another line ends it, charge
// the engine's clock for the time since TIME restarted it meanwhile, and show both clocks.
void PonderAfterMoveSequence();
// NEW: a new game (the starting position, game control reset, empty hash tables, full clocks,
// the engine plays Black), confirmed on the console.
void NewGameSequence();

void CmdGo(const CommandLine& line);
void CmdPlayOther(const CommandLine& line);
void CmdTime(const CommandLine& line);
void CmdOtim(const CommandLine& line);
void CmdLevel(const CommandLine& line);
void CmdSd(const CommandLine& line);
void CmdSt(const CommandLine& line);
void CmdResult(const CommandLine& line);
void CmdPause(const CommandLine& line);
void CmdNew(const CommandLine& line);
void CmdAnalyze(const CommandLine& line);
void CmdDraw(const CommandLine& line);
void CmdHint(const CommandLine& line);
