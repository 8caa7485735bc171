#pragma once
// The commands of the game records: SAVE and LIST write and show the game, LOAD, LOAD NEXT and
// LOAD PREV set up positions and replay games from files (records/).

#include "frontend/command_line.h"

void CmdSave(const CommandLine& line);      // SAVE FEN|LIST|PGN "name"
void CmdList(const CommandLine& line);      // LIST
void CmdLoad(const CommandLine& line);      // LOAD FEN|EPD|PGN|LIST name [n]
void CmdLoadNext(const CommandLine& line);  // LOAD NEXT
void CmdLoadPrev(const CommandLine& line);  // LOAD PREV
