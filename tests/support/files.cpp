/*
 * Builds a folder per test, moves whole files as raw bytes, and clears the folder away at the end.
 */
#include "support/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

fs::path FreshTestFolder() {
    // Null outside a running test, so call this from a fixture's SetUp or a test body.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("rm_") + test->test_suite_name() + "_" +
                       std::to_string(getpid()) + "_" + test->name();
    // Parameterised tests carry a slash in their names.
    for (char& c : name)
        if (c == '/') c = '_';
    const fs::path folder = fs::temp_directory_path() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void InTestFolder::TearDown() {
    // A test may have taken the owner's rights away to provoke a refusal.
    std::error_code error;
    // Restores rights on the folder itself, not on subfolders; the error_code overloads keep a
    // file system failure from throwing out of TearDown.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(folder, error);
}

int InTestFolder::Entries() const {
    int count = 0;
    // Not recursive: a subfolder counts as one, whatever it holds.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
    return count;
}
