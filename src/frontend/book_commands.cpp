#include "frontend/book_commands.h"

#include "book/book_create.h"
#include "book/book_probe.h"
#include "driver/game.h"
#include "driver/game_control.h"
#include "driver/play_sequences.h"
#include "frontend/play_commands.h"

// ---- Public routines -------------------------------------------------------------------------

void CmdBk(const CommandLine&) {
    ListBookMoves();
    ShowBookMoves();
}

void CmdCreateBook(const CommandLine& line) {
    CreateBookRequest request;
    if (!CheckCreateBookCommand(line.Received, request)) return;
    // The games are replayed on the board of a new game that the engine plays neither side of.
    NewGameSequence();
    ComputerSide = 0;
    CreateBook(request);
    // The replay leaves the last game read on the board, its moves without texts (a book needs
    // none): no game to list, save or autosave. The new game the command began with stands.
    StartNewGame();
}
