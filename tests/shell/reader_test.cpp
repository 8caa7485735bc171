#include "shell/reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// The lines a splitter gives for `input`, in character (xboard) or line mode.
std::vector<std::string> Split(const std::string& input, bool characterMode) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    std::vector<std::string> lines;
    // Small inputs fit the pipe buffer, so writing before reading cannot block.
    EXPECT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(fds[1]);
    InputLineSplitter splitter(fds[0]);
    std::string line;
    while (splitter.Next(line, characterMode)) lines.push_back(line);
    close(fds[0]);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(InputLineSplitter, CharacterModeSkipsEmptyLinesAndCrLfPairs) {
    EXPECT_EQ(Split("xboard\r\nprotover 2\r\n", true), (Lines{"xboard", "protover 2"}));
    EXPECT_EQ(Split("\n\n\r\ne2e4\n\n", true), (Lines{"e2e4"}));
    EXPECT_EQ(Split("a\rb\rc", true), (Lines{"a", "b", "c"}));
    EXPECT_EQ(Split("usermove\te2e4\n", true), (Lines{"usermovee2e4"}));
    EXPECT_EQ(Split("caf\xe9\xff\n", true), (Lines{"caf\xe9\xff"}));
    EXPECT_EQ(Split("", true), Lines{});
}

TEST(InputLineSplitter, LineModeKeepsControlCharactersForTheReader) {
    // The reader strips control characters and drops lines left empty.
    EXPECT_EQ(Split("go\r\n\nquit", false), (Lines{"go\r", "", "quit"}));
    EXPECT_EQ(Split("a\tb\n", false), (Lines{"a\tb"}));
}

TEST(InputLineSplitter, OverlongLinesAreCutWithoutLosingTheNextLine) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    InputLineSplitter splitter(fds[0]);
    std::string big(InputLineSplitter::MaxLineLength + 1000, 'x');
    big += "\nping 1\n";
    // A writer thread, since the text is larger than a pipe holds.
    std::thread writer([&] {
        size_t done = 0;
        while (done < big.size()) {
            ssize_t n = write(fds[1], big.data() + done, big.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        close(fds[1]);
    });
    std::string line;
    ASSERT_TRUE(splitter.Next(line, true));
    EXPECT_EQ(line.size(), InputLineSplitter::MaxLineLength);
    ASSERT_TRUE(splitter.Next(line, true));
    EXPECT_EQ(line, "ping 1");
    EXPECT_FALSE(splitter.Next(line, true));
    writer.join();
    close(fds[0]);
}

}  // namespace
