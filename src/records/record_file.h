#pragma once
// The file work of the game records: appending to a saved file so that no reader ever finds it
// half-written, and reading the lines of a position file in bounded memory.

#include <cstdio>
#include <string>

#include "shell/safe_file.h"

// ---- Writing ---------------------------------------------------------------------------------

// How an append ended (shell/safe_file.h).
using AppendOutcome = FileWriteOutcome;

// Appends `text` to the file `path` (created when missing) as shell/safe_file.h writes: never
// half-written, in turns with other programs, links followed, read-only files refused.
AppendOutcome AppendToFile(const std::string& path, const std::string& text);

// ---- Reading ---------------------------------------------------------------------------------

// The lines of a text file, one at a time. A line keeps at most MaxKept characters (the rest is
// read and dropped, but counted), so a file of one endless line or of binary junk costs no more
// memory than a normal one. Control characters are dropped (a tab counts as a blank), and so is
// a UTF-8 byte-order mark at the start of the file.
class LineReader {
public:
    static constexpr std::size_t MaxKept = 4096;

    LineReader() = default;
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Opens the file; false with errno set when it cannot be opened, or is a folder (EISDIR).
    bool Open(const std::string& path);
    // The next line, without its line end; false at the end of the file or on a read error.
    bool Next(std::string& line);
    // The length of the last line as it stood in the file, the dropped characters included.
    std::size_t FullLength() const { return fullLength_; }

private:
    std::FILE* file_ = nullptr;
    std::size_t fullLength_ = 0;
};
