#pragma once
// Helpers of the book tests: a temporary folder that is removed afterwards (whole files are
// read and written with support/files.h).

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "support/files.h"

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rm_book_XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it gets the string's own buffer.
        // If it fails, path_ stays empty and the destructor removes nothing.
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
