#pragma once
// The opening book file: a plain sequence of 19-byte records, one per (position, move) pair,
// sorted by the position's Zobrist key, little-endian, no header. The file stays open while the
// book is on and is never read whole: a probe reads single records by number, learning writes
// single records back in place.
//
// Record layout (byte offset, width): 0 key low 32 bits (4), 4 key high 32 bits (4), 8 move
// length, always 2 (1), 9 from-square code (1), 10 to-square code (1), 11 points (2), 13 games
// (2), 15 learned points (2), 17 learned games (2). A square code is 64 + file + 8 * rank
// (a1 = 64, h8 = 127). Records of one key are adjacent, in the order book creation wrote them.

#include <cstdint>
#include <string>

#include "board/position.h"

constexpr int BookRecordSize = 19;

// The move of a record as stored: its length byte (2) and two square codes.
struct BookMove {
    std::uint8_t Length = 2;
    std::uint8_t From = 0;
    std::uint8_t To = 0;
    bool operator==(const BookMove&) const = default;
};

struct BookRecord {
    HashKey Key = 0;
    BookMove Move;
    std::uint16_t Points = 0;         // 2 per win, 1 per draw of the side that played the move
    std::uint16_t Games = 0;          // games in which the move was played here
    std::uint16_t LearnedPoints = 2;  // 2, plus 2 per learned win and 1 per learned draw
    std::uint16_t LearnedGames = 1;   // 1, plus 1 per learned game; never 0
};

// The record's learned score as a whole percentage (halves to the even neighbour; a learned-game
// count of 0 counts as 1). Sound records stay within 0..100; a damaged one saturates at 65535.
std::uint16_t LearnedPercentage(const BookRecord& record);

void EncodeBookRecord(const BookRecord& record, unsigned char bytes[BookRecordSize]);
BookRecord DecodeBookRecord(const unsigned char bytes[BookRecordSize]);

// "E2E4" (any case; a fifth character is dropped) as stored. A text that names no squares
// gives codes outside 64..127, which no probe will play.
BookMove EncodeBookMove(const std::string& move);
// The stored move as four upper-case characters, "E2E4"; only the low six bits of each code
// count.
std::string DecodeBookMove(const BookMove& move);
// Whether both square codes lie in 64..127 and the length byte is 2.
bool IsValidBookMove(const BookMove& move);

// ---- The open book ---------------------------------------------------------------------------

extern bool BookOpen;             // the book file is open
extern std::int64_t BookRecords;  // records in the open file (N)
extern bool BookReadOnly;         // opened for reading only: learning cannot write into it
// The open book was found beside the executable, not in the program's folder: it belongs to the
// installation, which every program folder shares, so it is opened for reading only.
extern bool BookBesideExecutable;
extern std::string BookPath;      // the path the open book was found under

// The path a book file name stands for: an absolute name as it is; a relative one in the
// program's folder, or beside the executable when it is not in the program's folder.
std::string BookFilePath(const std::string& name);

// Opens BookFileName for reading and writing (for reading only when the file is read-only or
// lies beside the executable rather than in the program's folder) and checks it: a file whose
// records are not sorted by key is refused. Messages as the dialogue expects them ("N different
// moves in bookfile found", or the error). True when open.
bool OpenBookFile();
// Closes the book file when it is open.
void CloseBook();

// Reads or writes record n (0 .. BookRecords - 1) of the open book; false on failure.
bool ReadBookRecord(std::int64_t n, BookRecord& record);
bool WriteBookRecord(std::int64_t n, const BookRecord& record);
