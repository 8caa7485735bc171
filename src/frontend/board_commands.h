#pragma once
// The commands whose work lies with the board: setting up and showing the position, the
// editor, taking back and replaying game moves, the side to move, typed moves, and the perft
// and divide counts of the move tree.

#include "frontend/command_line.h"

void CmdSetboard(const CommandLine& line);    // SETBOARD fen
void CmdShow(const CommandLine& line);        // SHOW
void CmdRotate(const CommandLine& line);      // ROTATE
void CmdEdit(const CommandLine& line);        // EDIT
void CmdUndo(const CommandLine& line);        // UNDO, -
void CmdRemove(const CommandLine& line);      // REMOVE, --
void CmdForward(const CommandLine& line);     // FORWARD, +
void CmdForwardTwo(const CommandLine& line);  // ++
void CmdBegin(const CommandLine& line);       // BEGIN
void CmdEnd(const CommandLine& line);         // END
void CmdWhite(const CommandLine& line);       // WHITE
void CmdBlack(const CommandLine& line);       // BLACK
void CmdUserMove(const CommandLine& line);    // USERMOVE move
void CmdPerft(const CommandLine& line);       // perft N
void CmdDivide(const CommandLine& line);      // divide N
