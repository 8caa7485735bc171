#pragma once
// The file work of the game records: appending to a saved file so that no reader ever finds it
// half-written, and reading the lines of a position file in bounded memory.

#include <cstdio>
#include <string>

// ---- Writing ---------------------------------------------------------------------------------

// How an append ended: OK, or the errno of a file that could not be opened or created
// (OpenError) or of a write that failed after that (WriteError).
struct AppendOutcome {
    bool Ok = false;
    int OpenError = 0;
    int WriteError = 0;
};

// Appends `text` to the file `path` (created when missing). The old contents and the new text
// are written to a temporary file beside it, flushed to the disk and renamed over the file, so
// a killed program or a full disk leaves either the old file or the new one, never half of it.
// Appends from several programs to one folder take turns (a lock on the folder). An existing
// file keeps its permissions; a read-only one is refused (EACCES), and so is anything that is
// not a regular file.
AppendOutcome AppendToFile(const std::string& path, const std::string& text);

// Creates the folder when it does not exist; false (errno set) when it cannot be.
bool MakeFolder(const std::string& path);

// ---- Reading ---------------------------------------------------------------------------------

// The lines of a text file, one at a time. A line keeps at most MaxKept characters (the rest is
// read and dropped, but counted), so a file of one endless line or of binary junk costs no more
// memory than a normal one. Control characters are dropped (a tab counts as a blank).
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
