// Appending to saved files without ever leaving one half-written, and reading position files
// in bounded memory.

#include "records/record_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/files.h"

namespace fs = std::filesystem;

namespace {

class RecordFile : public InTestFolder {};

}  // namespace

TEST_F(RecordFile, AppendsCreateThenExtendAndKeepPermissions) {
    const std::string file = Path("games.pgn");
    ASSERT_TRUE(AppendToFile(file, "one\n").Ok);
    ASSERT_TRUE(AppendToFile(file, "two\n").Ok);
    EXPECT_EQ(ReadFile(file), "one\ntwo\n");
    EXPECT_EQ(Entries(), 1);

    chmod(file.c_str(), 0640);
    ASSERT_TRUE(AppendToFile(file, "three\n").Ok);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A link stays a link; the file it points to gets the text.
    fs::create_symlink(file, Path("link.pgn"));
    ASSERT_TRUE(AppendToFile(Path("link.pgn"), "four\n").Ok);
    EXPECT_TRUE(fs::is_symlink(Path("link.pgn")));
    EXPECT_EQ(ReadFile(file), "one\ntwo\nthree\nfour\n");
}

TEST_F(RecordFile, RefusalsLeaveEverythingAsItWas) {
    // A folder in the file's place, a folder that does not exist.
    fs::create_directory(Path("dir.pgn"));
    EXPECT_EQ(AppendToFile(Path("dir.pgn"), "x").OpenError, EISDIR);
    EXPECT_EQ(AppendToFile(Path("none/x.pgn"), "x").OpenError, ENOENT);
    // A read-only file (the owner's write bit off; root may write anyway, so only then).
    const std::string file = Path("kept.pgn");
    ASSERT_TRUE(AppendToFile(file, "old\n").Ok);
    chmod(file.c_str(), 0444);
    if (geteuid() != 0) {
        EXPECT_EQ(AppendToFile(file, "new\n").OpenError, EACCES);
        EXPECT_EQ(ReadFile(file), "old\n");
    }
    EXPECT_EQ(Entries(), 2);
}

TEST_F(RecordFile, AFailedWriteKeepsTheOldFileWhole) {
    // The file-size limit stands in for a full disk: the write fails after the copy began.
    const std::string file = Path("games.pgn");
    ASSERT_TRUE(AppendToFile(file, std::string(3000, 'a')).Ok);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const AppendOutcome outcome = AppendToFile(file, std::string(2000, 'b'));
        _exit(!outcome.Ok && outcome.OpenError == 0 && outcome.WriteError == EFBIG ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(file), std::string(3000, 'a'));
    EXPECT_EQ(Entries(), 1);
}

TEST_F(RecordFile, LinesAreReadInBoundedMemory) {
    const std::string file = Path("positions.fen");
    std::ofstream(file, std::ios::binary) << "first\tline\r\n"
                                          << std::string(100000, 'x') << "\n"
                                          << std::string("bin\0ary\x01\xff", 9) << "\n\nlast";
    LineReader reader;
    ASSERT_TRUE(reader.Open(file));
    std::string line;
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "first line");
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, std::string(LineReader::MaxKept, 'x'));
    EXPECT_EQ(reader.FullLength(), 100000u);
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "binary\xff");
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "last");
    EXPECT_FALSE(reader.Next(line));

    // A byte-order mark at the start is no part of the first line.
    std::ofstream(Path("marked.epd"), std::ios::binary) << "\xEF\xBB\xBF"
                                                        << "first\nsecond\n";
    ASSERT_TRUE(reader.Open(Path("marked.epd")));
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "first");
    std::ofstream(Path("short.epd"), std::ios::binary) << "\xEF\xBB";
    ASSERT_TRUE(reader.Open(Path("short.epd")));
    ASSERT_TRUE(reader.Next(line));
    EXPECT_EQ(line, "\xEF\xBB");

    EXPECT_FALSE(reader.Open(Path("missing.fen")));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(reader.Open(folder.string()));
    EXPECT_EQ(errno, EISDIR);
}
