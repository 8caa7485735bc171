/*
 * Runs the engine with a short list of commands, waits until it has exited, and then looks at what
 * it left in its home folder: the numbered log and the settings file. The number stored under
 * [LOG] links the two, since it names the log of this run and is moved on for the next. Some tests
 * write the settings file before the start to choose that number or to switch the log off. The
 * files are read only after the exit, when the engine has finished with them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/dialogue.h"

namespace {

TEST(LogFile, RecordsInputAndOutputUnderTheRunNumber) {
    Dialogue engine;
    // Sent so that the check further down can show that an empty line leaves no trace in the log.
    engine.Send("");
    engine.Send("ping 1");
    engine.Send("textmode");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
    std::string log = engine.ReadHomeFile("log/log00001.txt");
    EXPECT_EQ(log.rfind("No xboard-Mode\n", 0), 0u) << log;
    EXPECT_NE(log.find("\n>feature done=0\n"), std::string::npos);
    EXPECT_NE(log.find("\nfrom input: ping 1\n"), std::string::npos);
    EXPECT_NE(log.find("\n>pong 1\n"), std::string::npos);
    EXPECT_NE(log.find("\nswitched to text mode\n"), std::string::npos);  // console: no ">"
    EXPECT_EQ(log.find("from input: \n"), std::string::npos);             // empty lines are not
    EXPECT_EQ(log.find("white(1)"), std::string::npos);                   // nor is the prompt
    EXPECT_NE(engine.ReadHomeFile("ravenmoor.ini").find("[LOG]\nNextLogNumber=2"),
              std::string::npos);
}

TEST(LogFile, NumberingFollowsTheSettings) {
    struct Case {
        const char* Ini;
        const char* LogName;
        const char* Stored;
    };
    // The second case starts at the highest number allowed, so the count wraps from 100 to 1. The
    // third shows that five digits are a minimum width: 123456 is written in full.
    const Case cases[] = {
        {"[LOG]\nNextLogNumber=7\n", "log/log00007.txt", "NextLogNumber=8"},
        {"[LOG]\nNextLogNumber=100\nMaxLogNumber=100\n", "log/log00100.txt", "NextLogNumber=1"},
        {"[LOG]\nNextLogNumber=123456\nMaxLogNumber=999999\n", "log/log123456.txt",
         "NextLogNumber=123457"},
    };
    for (const Case& c : cases) {
        Dialogue engine({.Files = {{"ravenmoor.ini", c.Ini}}});
        engine.Send("quit");
        EXPECT_EQ(engine.WaitForExit(), 0);
        EXPECT_TRUE(std::filesystem::exists(engine.HomeFile(c.LogName))) << c.LogName;
        EXPECT_NE(engine.ReadHomeFile("ravenmoor.ini").find(c.Stored), std::string::npos)
            << c.Stored;
    }
}

TEST(LogFile, NoLogWhenSwitchedOff) {
    Dialogue engine({.Files = {{"ravenmoor.ini", "[LOG]\nUseLogfile=0\nNextLogNumber=4\n"}}});
    engine.Send("ping 1");
    EXPECT_TRUE(engine.WaitForLine("pong 1"));
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
    // Not even the folder is made, and the stored number stays at 4 because no log used it up.
    EXPECT_FALSE(std::filesystem::exists(engine.HomeFile("log")));
    EXPECT_NE(engine.ReadHomeFile("ravenmoor.ini").find("NextLogNumber=4"), std::string::npos);
}

TEST(LogFile, XboardInputIsMarkedAsComingFromTheGui) {
    Dialogue engine;
    engine.Send("xboard");
    // The reader marks a line by the mode in force when it reads it: "ping" must come after the
    // switch has been made, not merely after "xboard" was sent.
    engine.Send("protover 2");
    ASSERT_TRUE(engine.WaitForLine("feature done=1"));
    engine.Send("ping 2");
    EXPECT_TRUE(engine.WaitForLine("pong 2"));
    // The end of the input closes the engine just as "quit" does, with exit code 0.
    engine.CloseInput();
    EXPECT_EQ(engine.WaitForExit(), 0);
    std::string log = engine.ReadHomeFile("log/log00001.txt");
    // The line that switches the mode is still marked as ordinary input, because it was read
    // before the switch.
    EXPECT_NE(log.find("\nfrom input: xboard\n"), std::string::npos);
    EXPECT_NE(log.find("\nfrom GUI: ping 2\n>pong 2\n"), std::string::npos) << log;
}

}  // namespace
