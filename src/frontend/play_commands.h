#pragma once
// The commands of play: the engine's turn (GO, PLAYOTHER), the clocks and levels (TIME, OTIM,
// LEVEL, SD, ST), the end of a game (RESULT), sleep mode (PAUSE) and a new game (NEW, RESET),
// with the two sequences the interpreters share: think-and-move and the new game.

#include "frontend/commands.h"

// The engine searches and plays its move, then the game statistics take the search's counters.
void ThinkAndMoveSequence();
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
