#pragma once
// How the tablebase library numbers its tables and the positions within a table: the numbers
// the program gets from one library operation and hands back to the next.
//
// A material is counted per side as pawns, knights, bishops, rooks and queens (kings are not
// counted): the first side's five counts, then the second side's, the layout of the counters
// array the program passes. Its table number is 1 + the ten counts read as base-4 digits, the
// first count lowest, so every material with at most three men of a kind per side has a number
// of its own, below 2^20.
//
// A position index packs squares (a1 = 0 .. h8 = 63) six bits each: the first side's king, the
// second side's king, then the other men in table order (the first side's pawns, knights,
// bishops, rooks and queens, then the second side's). Thirty bits hold two kings and three
// men, which covers every table of up to five men. A pawn never stands on its first or last
// rank, so a pawn field holding a first-rank square names the pawn that has just moved two
// squares and may be taken en passant: it stands on the rank in front of the square it passed,
// in the file of the first-rank square.

#include <cstdint>

// Kinds of the men of a table position, in counter order (kind - 1 is the counter slot).
constexpr int TablePawn = 1, TableKnight = 2, TableBishop = 3, TableRook = 4, TableQueen = 5;
constexpr int TableKing = 6;
constexpr int CountedKinds = 5;          // counters per side
constexpr int MaxIndexedMen = 3;         // men besides the kings a position index holds
constexpr int NoEnPassantSquare = 127;   // the en-passant argument when there is none
constexpr int MaxTableNumber = 1 << 20;  // table numbers are 1 .. MaxTableNumber
constexpr std::int32_t InvalidPositionIndex = -1;

// The counts of one material: [side 0 first, 1 second][kind - 1].
struct TableMaterial {
    int Count[2][CountedKinds];
};

// The table number of the counts (first side's five, then the second side's); 0 when a count
// is negative or above 3.
int TableNumberOf(const std::int32_t counters[2 * CountedKinds]);
// The counts of a table number; false for a number that is no table number.
bool MaterialOfTable(int table, TableMaterial& material);
// Men of both sides besides the kings.
int MenBesidesKings(const TableMaterial& material);

// One position of a table, as the library is asked about it: per side the king first, then the
// other men in table order; side 0 is the first side, the one that moves up the board.
struct TablePosition {
    int Count[2];      // men of each side, king included
    int Square[2][4];  // a1 = 0 .. h8 = 63
    int Kind[2][4];    // TableKing, TablePawn ..
    int EnPassant;     // target square of an en-passant capture, or NoEnPassantSquare
};

// The index of a position given as the program passes it: a square array per side (slots 0-2
// pawns, 3-5 knights, 6-8 bishops, 9-11 rooks, 12-14 queens, 15 the king) for the first and
// the second side of the table, the en-passant target or NoEnPassantSquare, and whether the
// colours are exchanged (the first side is Black: every square is mirrored top to bottom so
// that the first side moves up the board). `side` is 0 when the first side is to move.
// InvalidPositionIndex when the arrays do not fit the table.
std::int32_t PackPositionIndex(int table, int side, const std::int32_t* first,
                               const std::int32_t* second, int enPassant, bool exchanged);
// The position of an index; false when the index is no position of the table (squares off
// the board or taken twice, a pawn on its last rank, an en-passant mark that does not fit the
// side to move).
bool UnpackPositionIndex(int table, int side, std::int64_t index, TablePosition& position);
