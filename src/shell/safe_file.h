#pragma once
// Writing files so that no reader ever finds one half-written: the settings file, the engine
// profile and the saved games. The new contents go to a temporary file beside the file, are
// flushed to the disk and renamed over it, so a killed program or a full disk leaves either
// the old file or the new one, never part of either.

#include <string>

// Whether a write replaces the file's contents or adds to them.
enum class FileWrite { Replace, Append };

// How a write ended: OK, or the errno of a file that could not be opened or created
// (OpenError) or of a write that failed after that (WriteError).
struct FileWriteOutcome {
    bool Ok = false;
    int OpenError = 0;
    int WriteError = 0;
};

// Writes `text` as the contents of `path` (created when missing), or after its old contents.
// Writes from several programs to one folder take turns (a lock on the folder). A symbolic link
// is followed and stays a link. An existing file keeps its permissions; a read-only one is
// refused (EACCES), and so is anything that is not a regular file. On failure errno holds the
// error too, and the old file is as it was.
FileWriteOutcome WriteFileSafely(const std::string& path, const std::string& text, FileWrite how);

// Creates the folder when it does not exist; false (errno set) when it cannot be.
bool MakeFolder(const std::string& path);
