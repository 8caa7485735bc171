#pragma once
// Files for tests: a fresh folder for each test, and whole files read and written in one call.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A new, empty folder in the temporary directory named after the running test and the process
// (tests of runs side by side never share one); whatever had that name before is removed.
std::filesystem::path FreshTestFolder();
// The bytes of a file ("" when it cannot be read).
std::string ReadFile(const std::filesystem::path& path);
// Replaces a file with `text`, byte for byte.
void WriteFile(const std::filesystem::path& path, const std::string& text);

// Each test works in a fresh folder of its own, removed afterwards.
class InTestFolder : public ::testing::Test {
protected:
    void SetUp() override { folder = FreshTestFolder(); }
    void TearDown() override;

    // The path of a name in the folder.
    std::string Path(const std::string& name) const { return (folder / name).string(); }
    // How many names the folder holds (a writer must leave no temporary file behind).
    int Entries() const;

    std::filesystem::path folder;
};
