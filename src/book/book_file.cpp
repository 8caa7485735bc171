/*
 * Keeps one opening book file open and reads or writes its fixed-size records by number. Opening
 * works out the path, chooses the access mode, then runs through the whole file once to check its
 * key order before the book counts as open. After that, each read or write is a single positioned
 * transfer converted between bytes and a record struct. The descriptor, record count and flags are
 * shared by these routines, so a successful open must come before record access, and closing
 * invalidates record numbers.
 */
#include "book/book_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <vector>

#include "shell/channels.h"
#include "shell/settings.h"

// ---- Constants -------------------------------------------------------------------------------

namespace fs = std::filesystem;

// ---- Owned state -----------------------------------------------------------------------------

bool BookOpen = false;
std::int64_t BookRecords = 0;
bool BookReadOnly = false;
bool BookBesideExecutable = false;
std::string BookPath;

namespace {

// -1 when no file is held. While the order check runs, this is already valid although BookOpen is
// still false.
int bookFd = -1;

// ---- Private helpers -------------------------------------------------------------------------

std::uint32_t Read32(const unsigned char* p) {
    // Each byte is widened to unsigned before shifting, so a top byte of 128 or more cannot
    // overflow a signed int.
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}
std::uint16_t Read16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
void Write32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Write16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

std::uint8_t SquareCode(char file, char rank) {
    // 65 is 'A' and 49 is '1', so the file letter must be upper case: E2 gives 4 + 64 + 8 * 1 =
    // 76.
    return static_cast<std::uint8_t>(file - 65 + 64 + 8 * (rank - 49));
}

// Reads the whole file in large blocks (never more than one block in memory) and checks that
// the keys never fall. Returns the number of the first record out of order, or -1; counts the
// records whose move field is invalid.
std::int64_t CheckOrder(std::int64_t records, std::int64_t& invalid) {
    // 16384 records of 19 bytes make a block of 311296 bytes.
    constexpr std::int64_t BlockRecords = 1 << 14;
    // No bigger than the book: a small book is checked without clearing a large block first.
    std::vector<unsigned char> block(std::min(BlockRecords, std::max<std::int64_t>(records, 1)) *
                                     BookRecordSize);
    std::int64_t previous = 0;
    invalid = 0;
    for (std::int64_t first = 0; first < records; first += BlockRecords) {
        const std::int64_t count = std::min(BlockRecords, records - first);
        const ssize_t want = static_cast<ssize_t>(count * BookRecordSize);
        // A failed or short read ends the check too, returning the number of the block's first
        // record.
        if (pread(bookFd, block.data(), want, first * BookRecordSize) != want) return first;
        for (std::int64_t i = 0; i < count; ++i) {
            const BookRecord r = DecodeBookRecord(&block[i * BookRecordSize]);
            // Keys are ordered as signed 64-bit numbers, so those with the top bit set come first.
            // Sorting or searching as unsigned would disagree with this check.
            const auto key = static_cast<std::int64_t>(r.Key);
            // The very first record has no predecessor; without this test a negative first key
            // would fail against the initial 0. Equal keys pass, since one position may have
            // several moves.
            if (first + i > 0 && key < previous) return first + i;
            previous = key;
            if (!IsValidBookMove(r.Move)) ++invalid;
        }
    }
    return -1;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

std::uint16_t LearnedPercentage(const BookRecord& record) {
    const int learnedGames = record.LearnedGames == 0 ? 1 : record.LearnedGames;
    // With the default rounding mode, 1 point from 4 games is 12.5 and becomes 12, while 3 points
    // from 4 games is 37.5 and becomes 38.
    const double percent = std::nearbyint(record.LearnedPoints / (2.0 * learnedGames) * 100);
    return static_cast<std::uint16_t>(std::min(percent, 65535.0));
}

// Fields are written byte by byte because the 19-byte layout has no padding and puts 16-bit values
// at odd offsets; copying the struct would not match it.
void EncodeBookRecord(const BookRecord& r, unsigned char b[BookRecordSize]) {
    Write32(b, KeyLow(r.Key));
    Write32(b + 4, KeyHigh(r.Key));
    b[8] = r.Move.Length;
    b[9] = r.Move.From;
    b[10] = r.Move.To;
    Write16(b + 11, r.Points);
    Write16(b + 13, r.Games);
    Write16(b + 15, r.LearnedPoints);
    Write16(b + 17, r.LearnedGames);
}

BookRecord DecodeBookRecord(const unsigned char b[BookRecordSize]) {
    BookRecord r;
    r.Key = HashKey{Read32(b)} | HashKey{Read32(b + 4)} << 32;
    r.Move = BookMove{b[8], b[9], b[10]};
    r.Points = Read16(b + 11);
    r.Games = Read16(b + 13);
    r.LearnedPoints = Read16(b + 15);
    r.LearnedGames = Read16(b + 17);
    return r;
}

BookMove EncodeBookMove(const std::string& text) {
    std::string move = text.substr(0, 4);
    for (char& c : move)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Too short a text gets square codes of 0, which IsValidBookMove rejects.
    if (move.size() < 4) return BookMove{2, 0, 0};
    return BookMove{2, SquareCode(move[0], move[1]), SquareCode(move[2], move[3])};
}

std::string DecodeBookMove(const BookMove& move) {
    std::string text;
    for (std::uint8_t code : {move.From, move.To}) {
        // The low three bits are the file and the next three the rank: 76 has 4 and 1, giving
        // "E2".
        text += static_cast<char>('A' + (code & 7));
        text += static_cast<char>('1' + ((code & 56) / 8));
    }
    return text;
}

bool IsValidBookMove(const BookMove& move) {
    return move.Length == 2 && move.From >= 64 && move.From <= 127 && move.To >= 64 &&
           move.To <= 127 && move.From != move.To;
}

std::string BookFilePath(const std::string& name) { return FindProgramFile(name); }

bool OpenBookFile() {
    CloseBook();
    BookPath = BookFilePath(BookFileName);
    // A relative name found beside the executable is the installation's book: learning in one
    // program folder must not change what every other one plays.
    BookBesideExecutable = !BookFileName.empty() && BookFileName[0] != '/' &&
                           BookPath != InProgramFolder(BookFileName);
    // A file without any write permission bit is read-only for us, whoever we run as.
    struct stat info {};
    // If stat fails, the file is not marked read-only here, and the open below supplies the error
    // number.
    BookReadOnly =
        BookBesideExecutable || (stat(BookPath.c_str(), &info) == 0 && (info.st_mode & 0222) == 0);
    bookFd = open(BookPath.c_str(), (BookReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
    // Only refusals over permission or a read-only file system are retried for reading; a missing
    // file goes straight to the error message.
    if (bookFd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        bookFd = open(BookPath.c_str(), O_RDONLY | O_CLOEXEC);
        BookReadOnly = bookFd >= 0;
    }
    // A directory can be opened for reading, so the type is checked on the descriptor. This fstat
    // also supplies the size used below.
    if (bookFd >= 0 && (fstat(bookFd, &info) != 0 || !S_ISREG(info.st_mode))) {
        close(bookFd);
        bookFd = -1;
        // Set after close, which may itself change errno, so that the message below reports this
        // value.
        errno = EISDIR;
    }
    if (bookFd < 0) {
        ConsoleLine("ERROR " + std::to_string(errno) + " (Can't open the book file)");
        return false;
    }
    // Whole records only: a 40-byte file holds 2 records with 2 bytes left over. An empty file
    // opens with 0 records.
    BookRecords = info.st_size / BookRecordSize;
    const std::int64_t rest = info.st_size % BookRecordSize;
    if (rest != 0)
        ConsoleLine("Warning (book file " + BookPath + ": its size is no multiple of " +
                    std::to_string(BookRecordSize) + " bytes; the last " + std::to_string(rest) +
                    " bytes are ignored)");
    std::int64_t invalid = 0;
    const std::int64_t unsorted = CheckOrder(BookRecords, invalid);
    if (unsorted >= 0) {
        ConsoleLine("ERROR (book file " + BookPath + " is not sorted by position key at record " +
                    std::to_string(unsorted) + "; it was not made as an opening book)");
        close(bookFd);
        bookFd = -1;
        BookRecords = 0;
        return false;
    }
    if (invalid > 0)
        ConsoleLine("Warning (book file " + BookPath + ": " + std::to_string(invalid) +
                    " records with an invalid move are never played)");
    // Set only once the order check has passed, as record reads and writes depend on it.
    BookOpen = true;
    GuiLine(std::to_string(BookRecords) + " different moves in bookfile found");
    return true;
}

void CloseBook() {
    if (bookFd >= 0) close(bookFd);
    bookFd = -1;
    BookOpen = false;
    BookRecords = 0;
}

bool ReadBookRecord(std::int64_t n, BookRecord& record) {
    if (!BookOpen || n < 0 || n >= BookRecords) return false;
    unsigned char bytes[BookRecordSize];
    // The offset is given explicitly, so no file position is shared between calls: record 3 starts
    // at byte 57. On failure the caller's record stays unchanged.
    if (pread(bookFd, bytes, BookRecordSize, n * BookRecordSize) != BookRecordSize) return false;
    record = DecodeBookRecord(bytes);
    return true;
}

bool WriteBookRecord(std::int64_t n, const BookRecord& record) {
    // The upper bound means a write replaces an existing record and never lengthens the file. Key
    // order is not rechecked, so the caller must keep the record's key.
    if (!BookOpen || BookReadOnly || n < 0 || n >= BookRecords) return false;
    unsigned char bytes[BookRecordSize];
    EncodeBookRecord(record, bytes);
    return pwrite(bookFd, bytes, BookRecordSize, n * BookRecordSize) == BookRecordSize;
}
