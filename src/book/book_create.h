#pragma once
// CREATEBOOK: making an opening book file from a PGN file.
//
// Step 1 replays every game on the board and notes, for each of its first half-moves, the
// position's key, the move, the points the mover scored (2 won, 1 drawn, 0 lost) and the side;
// the notes are sorted and saved as the step-1 file, 23 characters a line: the key right-aligned
// in 19, the two square codes of the move, the points digit and the side digit (1 White).
// Step 2 counts equal (position, move) notes and writes one book record for each pair played in
// at least MinGames games with a score of at least MinWPercent (White) or MinBPercent (Black).
// With a step number of 2 or more, step 1 is skipped and the step-1 file read instead.
//
// cleanbook.pgn at 50 half-moves gives cleanbook50.hbk and cleanbook50.s1 beside it. The new
// book replaces an existing file of that name only once it is complete.
//
// Memory: the reader holds one game at a time; the notes are sorted in memory up to a limit and
// beyond it in sorted runs on disk that are merged, so any size of PGN file can be read.

#include <cstdint>
#include <string>

struct CreateBookRequest {
    std::string PgnName;  // as given
    int HalfMoves = 0;    // 1..80
    int Step = 0;         // 2 or more: rebuild from the step-1 file
    std::string BookName;
    std::string Step1Name;
};

// Checks the command line ("CREATEBOOK file halfmoves [step]", as received) and reports what is
// wrong on the GUI channel; true when the book can be made.
bool CheckCreateBookCommand(const std::string& received, CreateBookRequest& request);

// Makes the book. The caller has started a new game in force mode; afterwards the board holds the
// last game read at its last replayed move, its game record without move texts, so the caller
// starts a new game again.
void CreateBook(const CreateBookRequest& request);

// The book and step-1 file names for a PGN file and a half-move count.
std::string CreatedBookName(const std::string& pgnName, int halfMoves);
std::string Step1FileName(const std::string& bookName);

// Notes held in memory before they go to a sorted run on disk (tests lower it).
extern std::size_t Step1MemoryLimit;
