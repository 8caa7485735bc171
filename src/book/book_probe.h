#pragma once
// Asking the opening book for a move.
//
// ProbeBook finds every record of the current position's key by a binary search over the open
// book file, weighs the candidates by their statistics (and, with book learning, by what was
// learned), and returns one move with a one-line text listing all candidates with their weights
// and shares. The thinking driver plays its move (weighted random early in the game, best weight
// later); the ponder guess, the hint and BK take the book's own best. Each book move the engine
// plays leaves a row in the book results table, which book learning reads after the game.

#include <array>
#include <cstdint>
#include <string>

#include "book/book_file.h"

enum class ProbeMode {
    List = 0,      // best by the book's own score; no result row (hint, ponder guess, BK)
    Best = 1,      // best by weight
    Weighted = 2,  // a weighted random choice
};

// One row of the book results table: a book move the engine played.
struct BookResultRow {
    std::int64_t Record = -1;  // record number of the move played; -1: none
    std::int64_t Key = -1;     // the position's key; -1: none
    std::string Fen;           // the position
    BookMove Move;             // the move as stored
    int Candidates = 0;        // candidates the book offered there (excluded ones included)
    std::uint16_t LearnedGames = 0;
    std::uint16_t LearnedPercentage = 0;
};

constexpr int BookResultRows = 40;  // rows 1..40, one per full move
// [1..40]; row 0 is unused.
extern std::array<BookResultRow, BookResultRows + 1> BookResults;
// The row of the last book move whose position offered more than one candidate; -1: none.
extern int LastChoiceRow;
// The book may be used in this game: set by a new game and by the UCI dialogue before each
// search, cleared when a position is set up (a game from a set-up position plays no book moves).
extern bool BookUsable;

// Opens the book file and then the learning files, when the book is switched on (UseBook); true
// when the book is open afterwards.
bool OpenBook();

// A new game: the book is usable again and the results table is empty.
void ResetBookForNewGame();

// The weighted random choice draws from its own generator, seeded once at start-up. Engines
// started at the same moment (a tournament's restarts, self-play) must not play the same book
// lines, so the seed mixes the system's random device, the steady clock and the process id.
std::uint64_t FreshBookSeed();
// Seeds the generator (start-up with FreshBookSeed(); tests with a fixed number).
void SeedBookChoice(std::uint64_t seed);

// The book move for the current position: upper-case coordinate text (E2E4), a fixed first move
// from the settings as it is written there, or "" when the book has none. `candidates` gets the
// candidate text, "(E2E4 150=60% | D2D4 100=40%[75])", "(set)" for a fixed first move, or "".
std::string ProbeBook(ProbeMode mode, std::string& candidates);

// The listed book moves of BK: at most eleven entries (the first ten and the last), lower case
// ("e2e4 150=60%").
struct BookHintList {
    int Count = 0;
    std::array<std::string, 11> Entries;
};
extern BookHintList BookHints;
// Fills BookHints from a probe in list mode.
void ListBookMoves();
// BK: each entry as " " + entry, or " no book moves found", then an empty line (GUI channel).
void ShowBookMoves();
