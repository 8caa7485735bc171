#include "shell/channels.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "shell/settings.h"
#include "support/engine.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

TEST(Channels, TextModeWhenNoProtocolFlag) {
    XboardMode = false;
    UciMode = false;
    EXPECT_TRUE(TextMode());
    XboardMode = true;
    EXPECT_FALSE(TextMode());
    XboardMode = false;
}

// Each test gets a fresh program folder and an open log.
class LogChannels : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        folder = fs::temp_directory_path() / ("rm_channels_" + std::to_string(getpid()));
        fs::remove_all(folder);
        ASSERT_TRUE(SetProgramFolder(folder.string()));
    }
    void TearDown() override {
        CloseLog();
        ResetEngine();
        fs::remove_all(folder);
    }
    std::string LogText() const { return ReadFile(folder / LogFileName()); }
    // What `write` puts on the screen.
    template <typename Write>
    static std::string Screen(Write write) {
        ::testing::internal::CaptureStdout();
        write();
        return ::testing::internal::GetCapturedStdout();
    }
    fs::path folder;
};

TEST_F(LogChannels, LogNameHasAtLeastFiveDigits) {
    NextLogNumber = 7;
    EXPECT_EQ(LogFileName(), "log/log00007.txt");
    NextLogNumber = 123456;
    EXPECT_EQ(LogFileName(), "log/log123456.txt");
    NextLogNumber = 7;
    OpenLog();
    ASSERT_TRUE(LogIsOpen());
    EXPECT_TRUE(fs::exists(folder / "log/log00007.txt"));
    EXPECT_EQ(fs::current_path(), folder);
}

TEST_F(LogChannels, EachChannelReachesScreenAndLogByMode) {
    OpenLog();
    EXPECT_EQ(Screen([] { ConsoleLine("console"); }), "console\n");
    EXPECT_EQ(Screen([] { GuiLine("gui\tline"); }), "guiline\n");
    EXPECT_EQ(Screen([] { PartialLine("part"); }), "part");
    EXPECT_EQ(Screen([] { PartialLine("\r\n"); }), "");
    XboardMode = true;  // console lines are only logged; protocol lines end in one line feed
    EXPECT_EQ(Screen([] { ConsoleLine("hidden"); }), "");
    EXPECT_EQ(Screen([] { GuiLine("pong 1"); }), "pong 1\n");
    EXPECT_EQ(Screen([] { Beep(2); }), "");  // a GUI would misread a BEL
    XboardMode = false;
    OutputEnabled = false;  // nothing on the screen, no ">" lines, console lines still logged
    EXPECT_EQ(Screen([] {
                  ConsoleLine("quiet console");
                  GuiLine("quiet gui");
                  PartialLine("quiet part");
              }),
              "");
    OutputEnabled = true;
    LogLine("from input: x");
    EXPECT_EQ(LogText(), "console\n>guiline\nparthidden\n>pong 1\nquiet console\nfrom input: x\n");
    UseLogfile = false;  // the engine's own lines follow the setting; input lines do not
    ConsoleLine("unlogged");
    LogLine("from input: y");
    EXPECT_EQ(LogText().substr(LogText().size() - 14), "from input: y\n");
}

}  // namespace
