#pragma once
// Shared set-up of the tablebase tests: the tables of the Debian package gaviotatb
// (scripts/install-deps.sh installs it), a fresh folder per test to copy or damage them in,
// and what a routine writes on the console channel.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/files.h"

// Where Debian installs the tables: one folder per compression scheme, gtb1 .. gtb4.
constexpr const char* DebianTables = "/usr/share/gaviotatb";
constexpr const char* DebianTablesCp4 = "/usr/share/gaviotatb/gtb4";

// Whether the engine was built with the probing library.
constexpr bool HaveTablebaseLibrary =
#if RAVENMOOR_GAVIOTA
    true;
#else
    false;
#endif

// Skips the test when the Debian tables are not installed.
#define REQUIRE_DEBIAN_TABLES()                                                              \
    do {                                                                                     \
        if (!std::filesystem::exists(DebianTablesCp4))                                       \
            GTEST_SKIP() << DebianTablesCp4 << " is missing (the Debian package gaviotatb)"; \
    } while (0)

// Skips the test when the engine was built without the library or the tables are missing.
#define REQUIRE_TABLEBASES()                                                            \
    do {                                                                                \
        if (!HaveTablebaseLibrary) GTEST_SKIP() << "built without the Gaviota library"; \
        REQUIRE_DEBIAN_TABLES();                                                        \
    } while (0)

// A fresh folder for one test, removed at its end.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("rm_tb_") + std::to_string(getpid()) + "_" +
                           test->test_suite_name() + "_" + test->name();
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

    // A subfolder (created) with copies of the Debian scheme-4 tables.
    std::string CopyOfTables(const std::string& name) const {
        const std::filesystem::path folder = path_ / name;
        std::filesystem::create_directories(folder);
        for (const auto& entry : std::filesystem::directory_iterator(DebianTablesCp4))
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
        return folder.string();
    }

private:
    std::filesystem::path path_;
};

// What `work` writes to standard output: the console channel in text mode.
inline std::string ConsoleOf(const std::function<void()>& work) {
    ::testing::internal::CaptureStdout();
    work();
    return ::testing::internal::GetCapturedStdout();
}
