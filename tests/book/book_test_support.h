/*
 * Hands a test a folder of its own through TempFolder, whose File method builds the paths that
 * WriteFile and ReadFile take, and deletes it with its contents when the object goes out of scope.
 */
#pragma once
// Helpers of the book tests: a temporary folder that is removed afterwards, and whole-file
// reading and writing.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

inline void WriteFile(const std::string& path, const std::string& contents) {
    // Binary mode keeps CR LF and byte offsets exactly as the test wrote them.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
