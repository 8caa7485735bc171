/*
 * Appends text to record files and reads text files line by line through one owned handle, which a
 * new Open or the destructor closes. Next yields lines only after a successful Open.
 */
#include "records/record_file.h"

#include <sys/stat.h>

#include <cerrno>

// ---- Public routines: writing ----------------------------------------------------------------

AppendOutcome AppendToFile(const std::string& path, const std::string& text) {
    return WriteFileSafely(path, text, FileWrite::Append);
}

// ---- Public routines: reading ----------------------------------------------------------------

LineReader::~LineReader() {
    if (file_ != nullptr) std::fclose(file_);
}

bool LineReader::Open(const std::string& path) {
    if (file_ != nullptr) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) return false;
    struct stat info;
    if (fstat(fileno(file_), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file_);
        file_ = nullptr;
        // Set after fclose, which may itself change errno.
        errno = EISDIR;
        return false;
    }
    // A UTF-8 byte-order mark is no part of the first line.
    unsigned char mark[3];
    // Files shorter than three bytes are rewound too, so their content is not lost.
    if (std::fread(mark, 1, 3, file_) != 3 || mark[0] != 0xEF || mark[1] != 0xBB || mark[2] != 0xBF)
        std::rewind(file_);
    return true;
}

bool LineReader::Next(std::string& line) {
    line.clear();
    fullLength_ = 0;
    if (file_ == nullptr) return false;
    int c = getc_unlocked(file_);
    // Only a missing first byte ends the reading; a last line without a line end is still
    // returned.
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = getc_unlocked(file_)) {
        if (c == '\r') continue;
        ++fullLength_;
        if (c == '\t') c = ' ';
        if (c < 32 || line.size() >= MaxKept) continue;
        line += static_cast<char>(c);
    }
    return true;
}
