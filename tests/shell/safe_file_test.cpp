// Files written whole: the settings file and the profile (both through IniSave) are replaced,
// the saved games appended, and neither a kill in the middle of a write nor a full disk ever
// leaves part of a file.

#include "shell/safe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "shell/ini_file.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

class SafeFile : public InTestFolder {
protected:
    // The names in the folder that are not hidden temporary files.
    int Files() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind(".ravenmoor.", 0) != 0) ++count;
        return count;
    }
    // A settings file of `lines` lines, each naming `mark`.
    IniFile Settings(const std::string& path, int lines, char mark) const {
        IniFile ini;
        ini.Path = path;
        ini.Lines.push_back("[VARIOUS]");
        for (int i = 0; i < lines; ++i)
            ini.Lines.push_back("Key" + std::to_string(i) + "=" + std::string(40, mark));
        return ini;
    }
    static std::string TextOf(const IniFile& ini) {
        std::string text;
        for (const std::string& line : ini.Lines) text += line + '\n';
        return text;
    }
};

}  // namespace

TEST_F(SafeFile, ReplacesTheWholeFileAndKeepsWhatSurroundsIt) {
    const std::string file = Path("ravenmoor.ini");
    ASSERT_TRUE(
        WriteFileSafely(file, "old contents, longer than the new\n", FileWrite::Replace).Ok);
    chmod(file.c_str(), 0640);
    ASSERT_TRUE(WriteFileSafely(file, "new\n", FileWrite::Replace).Ok);
    EXPECT_EQ(ReadFile(file), "new\n");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(WriteFileSafely(file, "more\n", FileWrite::Append).Ok);
    EXPECT_EQ(ReadFile(file), "new\nmore\n");

    // A settings file kept elsewhere behind a link stays there, and the link stays a link.
    fs::create_directory(Path("elsewhere"));
    ASSERT_TRUE(WriteFileSafely(Path("elsewhere/real.ini"), "x\n", FileWrite::Replace).Ok);
    fs::create_symlink(Path("elsewhere/real.ini"), Path("link.ini"));
    ASSERT_TRUE(WriteFileSafely(Path("link.ini"), "through the link\n", FileWrite::Replace).Ok);
    EXPECT_TRUE(fs::is_symlink(Path("link.ini")));
    EXPECT_EQ(ReadFile(Path("elsewhere/real.ini")), "through the link\n");
    EXPECT_EQ(Entries(), 3);  // no temporary file stays behind

    // Refusals set errno for the caller's message and change nothing.
    fs::create_directory(Path("dir.ini"));
    EXPECT_EQ(WriteFileSafely(Path("dir.ini"), "x", FileWrite::Replace).OpenError, EISDIR);
    EXPECT_EQ(errno, EISDIR);
    EXPECT_FALSE(WriteFileSafely(Path("none/x.ini"), "x", FileWrite::Replace).Ok);
    EXPECT_EQ(errno, ENOENT);
    if (geteuid() != 0) {  // root may write a read-only file anyway
        chmod(file.c_str(), 0444);
        EXPECT_EQ(WriteFileSafely(file, "y", FileWrite::Replace).OpenError, EACCES);
        EXPECT_EQ(ReadFile(file), "new\nmore\n");
    }
}

// The file-size limit stands in for a full disk: the settings file and a saved game both stay
// as they were, errno says why, and no temporary file is left.
TEST_F(SafeFile, AFullDiskLeavesTheOldFileWhole) {
    const std::string ini = Path("ravenmoor.ini");
    const std::string games = Path("games.pgn");
    const IniFile before = Settings(ini, 20, 'a');
    ASSERT_TRUE(IniSave(before));
    ASSERT_TRUE(WriteFileSafely(games, std::string(3000, 'g'), FileWrite::Append).Ok);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        errno = 0;
        const bool iniRefused = !IniSave(Settings(ini, 200, 'b')) && errno == EFBIG;
        const FileWriteOutcome game =
            WriteFileSafely(games, std::string(2000, 'h'), FileWrite::Append);
        _exit(iniRefused && !game.Ok && game.WriteError == EFBIG ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFile(ini), TextOf(before));
    EXPECT_EQ(ReadFile(games), std::string(3000, 'g'));
    EXPECT_EQ(Entries(), 2);
}

// A real full filesystem: a small tmpfs, mounted in a mount namespace of a child process so
// that nothing outlives the test, filled to the last block. Skipped where mounting is refused
// (no root, no namespaces); the file-size limit above runs everywhere.
TEST_F(SafeFile, AFullFilesystemLeavesTheOldFilesWhole) {
    const fs::path disk = folder / "disk";
    fs::create_directory(disk);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        auto fail = [&](const std::string& what) {
            [[maybe_unused]] const ssize_t n = write(report[1], what.data(), what.size());
            _exit(1);
        };
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            _exit(77);
        const std::string ini = (disk / "ravenmoor.ini").string();
        const std::string games = (disk / "games.pgn").string();
        const IniFile before = Settings(ini, 20, 'a');
        if (!IniSave(before)) fail("first save failed");
        if (!WriteFileSafely(games, "game 1\n", FileWrite::Append).Ok) fail("first game failed");
        // Fill the disk to its last block.
        const int filler = open((disk / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block(4096, 'f');
        while (write(filler, block.data(), block.size()) > 0) {
        }
        if (errno != ENOSPC) fail("the filler stopped with " + std::to_string(errno));
        close(filler);

        errno = 0;
        if (IniSave(Settings(ini, 200, 'b'))) fail("a save on a full disk succeeded");
        if (errno != ENOSPC) fail("the save failed with errno " + std::to_string(errno));
        const FileWriteOutcome game =
            WriteFileSafely(games, std::string(5000, 'h'), FileWrite::Append);
        if (game.Ok || game.WriteError != ENOSPC) fail("the game append did not report ENOSPC");
        if (ReadFile(ini) != TextOf(before)) fail("the settings file changed");
        if (ReadFile(games) != "game 1\n") fail("the games file changed");
        int entries = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(disk)) ++entries;
        if (entries != 3)
            fail("a temporary file was left: " + std::to_string(entries) + " entries");
        _exit(0);
    }
    close(report[1]);
    char text[256] = {};
    [[maybe_unused]] const ssize_t got = read(report[0], text, sizeof text - 1);
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
}

// A program killed while it saves its settings over and over: whenever the kill comes, the file
// holds one of the two versions whole. A file written in place shows a torn or empty version in
// a good part of the kills, so two dozen of them catch it.
TEST_F(SafeFile, AKillDuringASaveLeavesOneVersionWhole) {
    const std::string ini = Path("ravenmoor.ini");
    const IniFile first = Settings(ini, 20000, 'a');  // about a megabyte each
    const IniFile second = Settings(ini, 20000, 'b');
    ASSERT_TRUE(IniSave(first));
    for (int delayMs = 1; delayMs <= 24; ++delayMs) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = 0;; ++n) IniSave(n % 2 == 0 ? second : first);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string now = ReadFile(ini);
        EXPECT_TRUE(now == TextOf(first) || now == TextOf(second))
            << "killed after " << delayMs << " ms: " << now.size() << " bytes";
        EXPECT_EQ(Files(), 1);
    }
}
