/*
 * Starts the engine with chosen arguments, files and home folder and checks how it comes up, by
 * what it prints, its exit code and what it leaves on disk. A test builds a Dialogue, waits for
 * lines in the order the engine should print them, sends commands and then waits for the exit.
 * Output() is searched only after WaitForExit, because a text can be called absent only once the
 * program can print no more. Log and settings files are likewise read after the exit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/dialogue.h"

namespace {

// Lines that may come before "feature done=0": the settings and profile reading's own.
bool IsReadingMessage(const std::string& line) {
    // rfind with position 0 is a prefix test. The blank line must be exactly one space, so an
    // empty line is not accepted.
    return line == " " || line.rfind("> Engine profile ", 0) == 0 ||
           line.rfind("Error (settings file", 0) == 0;
}

TEST(StartUp, TextModeShowsBannerMemoryLinesAndPrompt) {
    Dialogue engine;
    std::vector<std::string> seen;
    ASSERT_TRUE(engine.WaitForLine("feature done=0", &seen));
    // The last entry is the awaited "feature done=0", which IsReadingMessage would reject, so the
    // loop stops one short. Written as i + 1 < size(), the bound also holds for an empty vector,
    // where size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < seen.size(); ++i)
        EXPECT_TRUE(IsReadingMessage(seen[i])) << "before feature done=0: " << seen[i];
    EXPECT_EQ(engine.WaitForLineContaining("Welcome to ... "),
              "Welcome to ... Ravenmoor 1.0 (Winboard and UCI chess engine)");
    std::string before = engine.WaitForLineContaining(" MB are free before allocating");
    // Also fails if the line never came, as a search in an empty string finds nothing.
    EXPECT_NE(before.find(" of "), std::string::npos);
    EXPECT_NE(engine.WaitForLineContaining(" MB are free after allocating hash tables and "
                                           "table bases"),
              "");
    EXPECT_TRUE(engine.WaitForLine("type \"help\" for a command list ...."));
    // Awaited as text and not as a line: the engine stops here for input, so no newline need
    // follow the prompt.
    EXPECT_TRUE(engine.WaitForText("white(1): "));
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

// The short settings report comes before the invitation to type "info" and "help"; both work.
TEST(StartUp, ShortReportThenHelpAndInfoAsTheBannerSays) {
    Dialogue engine;
    std::vector<std::string> seen;
    ASSERT_TRUE(engine.WaitForLine("memory and settings"));
    ASSERT_TRUE(engine.WaitForLine("type \"help\" for a command list ....", &seen));
    // seen holds what was read between the two awaited lines, so finding an entry in it proves its
    // place as well as its presence.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "> autosave list : enabled"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(),
                        "type \"info\" for a more detailed settings output ...."),
              seen.end());
    // The "> level" line belongs to the detailed report, which must come only after "info" below.
    for (const std::string& line : seen) EXPECT_FALSE(line.starts_with("> level")) << line;
    engine.Send("help");
    EXPECT_TRUE(engine.WaitForLine("Winboard commands in Ravenmoor"));
    engine.Send("info");
    EXPECT_TRUE(engine.WaitForLine("> level         : search depth 7"));
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(StartUp, XboardArgumentSwitchesModeBeforeTheFirstLine) {
    Dialogue engine({.Arguments = {"xboard"}});
    EXPECT_TRUE(engine.WaitForLine(
        "type \"textmode\" for a bit more output, if you want to play in console mode"));
    engine.Send("ping 3");
    EXPECT_TRUE(engine.WaitForLine("pong 3"));
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
    // Console lines are not shown in xboard mode, and the argument also ran as a command.
    EXPECT_EQ(engine.Output().find("type \"info\""), std::string::npos);
    EXPECT_EQ(engine.Output().find("white(1)"), std::string::npos);
    std::string log = engine.ReadHomeFile("log/log00001.txt");
    // The log has to begin with this line, so the mode was already switched when logging started.
    EXPECT_EQ(log.rfind("xboard-Mode\n", 0), 0u);
    EXPECT_NE(log.find("\nswitched to xboard mode\n"), std::string::npos);
}

// The argument (or the setting) "xboard" keeps the banner and the settings box out of the GUI's
// console: standard output carries the protocol lines alone, and the log keeps the rest.
TEST(StartUp, XboardModeFromTheStartKeepsTheBannerAndTheSettingsOffStandardOutput) {
    // The same checks run for both ways into the mode, the command line argument and the settings
    // file.
    for (const DialogueSetup& setup :
         {DialogueSetup{.Arguments = {"xboard"}},
          DialogueSetup{.Files = {{"ravenmoor.ini", "[VARIOUS]\nxboard=1\n"}}}}) {
        Dialogue engine(setup);
        engine.Send("quit");
        ASSERT_EQ(engine.WaitForExit(), 0);
        const std::string& out = engine.Output();
        // Stricter than in text mode: not even a reading message may come before this line.
        EXPECT_EQ(out.rfind("feature done=0\n", 0), 0u) << out;
        for (const char* part : {"Welcome to", "[_______]", "MB are free before",
                                 "memory and settings", "> hash size", "=========="})
            EXPECT_EQ(out.find(part), std::string::npos) << part << "\n" << out;
        const std::string log = engine.ReadHomeFile("log/log00001.txt");
        // Finding the banner in the log shows that it was diverted, not dropped.
        EXPECT_NE(log.find("\nWelcome to ... Ravenmoor"), std::string::npos) << log;
        EXPECT_NE(log.find("\nmemory and settings\n"), std::string::npos);
    }
    // INFO asked for in xboard mode still answers.
    Dialogue engine({.Arguments = {"xboard"}});
    engine.Send("info");
    EXPECT_TRUE(engine.WaitForLine("memory and settings"));
    EXPECT_FALSE(engine.WaitForLineContaining("> level         : ").empty());
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(StartUp, HashOptionIsSetBeforeCommandsRun) {
    // "save ini" is one argument with a blank in it and runs as one command. The file it writes
    // shows which hash size was in force at that moment.
    Dialogue engine({.Arguments = {"-H", "64", "save ini"}});
    EXPECT_TRUE(engine.WaitForLine("configuration saved to the ini file"));
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
    EXPECT_NE(engine.ReadHomeFile("ravenmoor.ini").find("\nHash=64\n"), std::string::npos);
    // The option and its number are no commands.
    EXPECT_EQ(engine.Output().find("Error ("), std::string::npos);

    // A size beyond the largest any setting takes leaves the size as it was.
    Dialogue beyond({.Arguments = {"-H", "1048577", "save ini"}});
    EXPECT_TRUE(beyond.WaitForLine("configuration saved to the ini file"));
    beyond.Send("quit");
    EXPECT_EQ(beyond.WaitForExit(), 0);
    // No settings file was supplied, so 8 is the size the engine has without the option.
    EXPECT_NE(beyond.ReadHomeFile("ravenmoor.ini").find("\nHash=8\n"), std::string::npos);
}

TEST(StartUp, QuitArgumentEndsBeforeTheSettingsReport) {
    // No input is sent, so the argument alone must end the program, in whatever case it is
    // written.
    for (const char* word : {"Quit", "x", "EXIT"}) {
        Dialogue engine({.Arguments = {word}});
        EXPECT_EQ(engine.WaitForExit(), 0) << word;
        // Places the exit after the tables are allocated, and shows there was output for the two
        // absence checks below to search.
        EXPECT_NE(engine.Output().find("MB are free after allocating"), std::string::npos);
        EXPECT_EQ(engine.Output().find("type \"info\""), std::string::npos) << word;
        EXPECT_EQ(engine.Output().find("memory and settings"), std::string::npos) << word;
    }
}

TEST(StartUp, HelpAndVersionArgumentsAnswerAndEndAtOnce) {
    struct Case {
        std::vector<std::string> Arguments;
        // The output only has to begin with this, so the rest of the line may vary.
        const char* FirstLine;
    };
    const Case cases[] = {
        {{"--help"}, "Usage: ravenmoor [xboard] [-H <MB>] [command ...]"},
        {{"--version"}, "Ravenmoor 1.0 (P) "},
        {{"xboard", "--VERSION", "--help"}, "Ravenmoor 1.0 (P) "},  // the first of them counts
    };
    for (const Case& c : cases) {
        // The folder "home" does not exist beforehand. An ordinary start would create it, so its
        // absence afterwards proves the early exit.
        Dialogue engine({.Arguments = c.Arguments, .HomeInside = "home"});
        // Without a line of input: the program ends by itself.
        EXPECT_EQ(engine.WaitForExit(), 0) << c.Arguments[0];
        const std::string& out = engine.Output();
        EXPECT_EQ(out.rfind(c.FirstLine, 0), 0u) << out;
        EXPECT_EQ(out.find("feature done=0"), std::string::npos) << out;
        EXPECT_EQ(out.find("Welcome"), std::string::npos) << out;
        // No program folder made, so no settings, profile or log written.
        EXPECT_FALSE(std::filesystem::exists(engine.HomeFile("home"))) << out;
    }
    Dialogue help({.Arguments = {"--help"}});
    ASSERT_EQ(help.WaitForExit(), 0);
    // The newline and indent in front pin each option to the start of its own help line, so a
    // mention in the usage line does not count.
    for (const char* part : {"\n  --help ", "\n  --version ", "\n  -H <MB> ", "\n  xboard "})
        EXPECT_NE(help.Output().find(part), std::string::npos) << part;
    Dialogue version({.Arguments = {"--version"}});
    ASSERT_EQ(version.WaitForExit(), 0);
    EXPECT_NE(version.Output().find("\nby the Ravenmoor authors, "), std::string::npos)
        << version.Output();
}

TEST(StartUp, TooLittleFreeMemoryEndsTheProgram) {
    // The minimum is set so high that the check for free memory must fail. The program then ends
    // without a "quit" and still returns 0.
    Dialogue engine({.Files = {{"ravenmoor.ini", "[VARIOUS]\nMinMem=2000000000\n"}}});
    // Three BEL characters go straight to the screen in front of the line.
    EXPECT_TRUE(engine.WaitForLine("\a\a\aerror (NOT enough free physical memory)"));
    EXPECT_EQ(engine.WaitForExit(), 0);
    EXPECT_EQ(engine.Output().find("white(1)"), std::string::npos);
}

}  // namespace

namespace {

TEST(ProgramFolder, MissingFolderIsCreatedAndHoldsTheFiles) {
    // Neither "new" nor "home" exists, so both levels have to be created.
    Dialogue engine({.HomeInside = "new/home"});
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
    EXPECT_TRUE(std::filesystem::exists(engine.HomeFile("new/home/log/log00001.txt")));
    // The test supplied no settings file, so the engine wrote this one itself.
    EXPECT_TRUE(std::filesystem::exists(engine.HomeFile("new/home/ravenmoor.ini")));
}

TEST(ProgramFolder, UnusableFolderIsReportedAndTheStartFolderServes) {
    // The name is taken by an ordinary file, so no folder can be made or opened there.
    Dialogue engine({.Files = {{"plainfile", "x"}}, .HomeInside = "plainfile"});
    EXPECT_NE(engine.WaitForLineContaining("Error (program folder not usable): "), "");
    engine.Send("ping 1");
    EXPECT_TRUE(engine.WaitForLine("pong 1"));
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
    // The log lies directly in the start folder, which has taken the place of the unusable one.
    EXPECT_TRUE(std::filesystem::exists(engine.HomeFile("log/log00001.txt")));
}

}  // namespace
