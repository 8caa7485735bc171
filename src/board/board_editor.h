#pragma once
// The EDIT mode: a board editor that places pieces one command line at a time.

#include <string>

// Set when the editor ended without exactly one king a side; a new edit, a new game and a FEN
// set-up clear it. While set, lines that are no command are not tried as moves.
extern bool IllegalPositionFlag;

// Shows the editor's help page; handed down by the command layer, which owns the pages.
using EditorHelpRoutine = void (*)();

// The editor's three steps: the initial position with the colour White, one line at a time,
// and the end. The game layer's set-up (driver/game.h) feeds it the lines of the input.
void StartEdit();
// Carries out one editor line (upper-cased); returns false for the end command. HELP calls
// `showHelp` when one is given.
bool EditCommand(const std::string& upperLine, EditorHelpRoutine showHelp = nullptr);
// Ends the edit: material, counters, castling rights and the king check of the edited board.
void FinishEdit();
