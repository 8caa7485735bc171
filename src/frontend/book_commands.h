#pragma once
// The book commands of the text and xboard dialogue: BK lists the book moves of the position,
// CREATEBOOK makes a book from a PGN file. (BOOK itself is an option command, options.h.)

#include "frontend/command_line.h"

void CmdBk(const CommandLine& line);
void CmdCreateBook(const CommandLine& line);
