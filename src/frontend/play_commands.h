#pragma once
// The commands of play: the engine's turn (GO, PLAYOTHER), the clocks and levels (TIME, OTIM,
// LEVEL, SD, ST), the end of a game (RESULT), sleep mode (PAUSE), a new game (NEW, RESET),
// analysis (ANALYZE), hints (HINT) and draw offers (DRAW). The sequences they share with the UCI
// interpreter and the test runs (think-and-move, ponder-after-move, the new game) are the game
// layer's (driver/game.h).

#include "frontend/command_line.h"

#include "driver/thinking.h"

// The engine's move told in the dialogue in force: "bestmove ..." in the UCI dialogue (a move
// typed there may give the engine its turn), "move ..." in the text and xboard dialogue.
void AnnounceInDialogue(const TurnMove& turn);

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
