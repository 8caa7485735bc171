#pragma once
// The tablebase library: six operations behind which the tables are found, cached and read.
// The program (tablebase/tablebases.h) calls nothing else. The build backs them with the
// Gaviota probing library when it is installed (library_gaviota.cpp); without it they find no
// tables (library_none.cpp).
//
// Table numbers and position indexes are the library's own (tablebase/table_index.h). Values
// of a position, from the side to move's view:
//   TableValueUnknown  the position is not in the tables, or could not be read;
//   0                  a draw;
//   32767 - n          the side to move mates with its n-th move (32766: mate in one);
//   -32766 + n         the side to move is mated by the opponent's n-th move (-32766: it is
//                      checkmated now).
// So the program's score formulas turn a value into the distance to mate.

#include <cstdint>

constexpr int TableValueUnknown = 32767;

// Operation 4: looks for tables in the folder and reports problems with it on the console
// channel. The number of men, kings included, of the largest tables found; 0 when none.
int TbFindTables(const char* folder);
// Operation 2: the cache, `bytes` long at `buffer`. Not 0 when the library took it; otherwise
// it keeps the cache it had.
int TbSetCache(void* buffer, std::int64_t bytes);
// Operation 3: the table of a material (counters: White's pawns, knights, bishops, rooks,
// queens, then Black's). 0 none; above 0 the table of this material; below 0 the table with
// the colours exchanged.
int TbTableOf(const std::int32_t counters[10]);
// Operation 1: not 0 when the table (a positive number) can be probed with that side to move
// (side 0: the table's first side, 1: its second side).
int TbCanProbe(int table, int side);
// Operation 5: the index of a position within the table: the square arrays of the table's
// first and second side, the en-passant target (127 none), and 1 when the colours are
// exchanged (the first array holds Black's men).
std::int32_t TbPositionIndex(int table, int side, const std::int32_t* first,
                             const std::int32_t* second, int enPassant, int exchanged);
// Operation 6: the value of the position with that index (see above).
int TbProbe(int table, int side, std::int64_t index);
