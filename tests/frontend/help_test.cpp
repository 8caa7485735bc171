/*
 * Checks HELP from three sides: the lines HelpLines returns for a keyword, the text CommandReply
 * gives back for a typed line, and what the board editor prints for its own HELP. A word without a
 * page gets the overview, and the first test uses this to tell whether a page exists. The VALUE
 * page is also held against the engine, by typing the defaults it quotes.
 */
#include "frontend/help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "board/board_editor.h"
#include "frontend/commands.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "shell/text.h"
#include "support/engine_folder.h"
#include "support/files.h"

namespace {

// The built-in engine in a fresh program folder, so that a test may open the log there.
class Help : public EngineInFolder {};

// An ending newline adds no element, but an empty line before it counts: "a\n\n" gives "a" and "".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The command a line of the overview or of HELP MORE names: the text of its command column
// without the arguments shown in brackets or quotes.
std::string NamedCommand(const std::string& line) {
    std::string column = TrimText(line.substr(0, 17));
    // When the command fills its column, the 17th character is already the dash before the
    // description; cutting to 16 drops it and the second trim takes the blank in front of it.
    if (column.size() > 2 && column.ends_with(" -")) column = TrimText(column.substr(0, 16));
    // find gives npos, the largest value, for a mark that is absent, so min picks the first mark
    // present, or keeps the whole column when there is neither.
    return column.substr(0, std::min(column.find(" ["), column.find(" \"")));
}

TEST_F(Help, EveryCommandHasAPageOrIsNamedOnTheOverview) {
    std::vector<std::string> named;
    for (const char* page : {"", "MORE"})
        for (const std::string& line : HelpLines(page)) named.push_back(NamedCommand(line));
    const std::vector<std::string> overview = HelpLines("");
    for (const CommandRow& row : CommandTable()) {
        const std::string command = TrimText(std::string(row.Keyword));
        // An unknown keyword returns the overview, so only lines that differ from it prove a page
        // of its own.
        const bool hasPage = HelpLines(command) != overview;
        const bool isNamed = std::find(named.begin(), named.end(), command) != named.end();
        EXPECT_TRUE(hasPage || isNamed) << command;
    }
}

TEST_F(Help, TheKeywordChoosesThePage) {
    struct Case {
        const char* Line;
        const char* SamePageAs;
    };
    const Case cases[] = {
        {"help log", "HELP LOG"},
        {"Help Log please", "HELP LOG"},
        {"help move", "help usermove"},
        {"help xyz", "help"},
        {"helpme", "help"},
        {"help", "help overview"},
        {"help save ini", "help save"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommandReply(c.Line), CommandReply(c.SamePageAs)) << c.Line;
    // The rows above would also pass if every HELP line gave the same page; these two checks rule
    // that out.
    EXPECT_NE(CommandReply("help more"), CommandReply("help"));
    EXPECT_NE(CommandReply("help usermove"), CommandReply("help"));
    const std::vector<std::string> overview = Lines(CommandReply("help"));
    // Guards the indexes below: size() is unsigned, so size() - 2 would wrap round on an empty
    // reply.
    ASSERT_GT(overview.size(), 3u);
    EXPECT_EQ(overview[2], "Winboard commands in Ravenmoor");
    EXPECT_EQ(overview[overview.size() - 2],
              "type \"HELP command\" to get help for a command that is marked with (*)");
}

TEST_F(Help, LogAndResignPagesReadAsQuoted) {
    const std::string doubleRule = RepeatChar('=', 79);
    EXPECT_EQ(CommandReply("help log"), "\n" + doubleRule + "\nLOG [ON|OFF|Max n|n]\n" +
                                            doubleRule +
                                            "\nLOG ON    - enables log file\n"
                                            "LOG OFF   - disables log file\n"
                                            "LOG MAX n - set the maximum log file number\n"
                                            "LOG n     - set the last log file number\n" +
                                            doubleRule + "\n\n");
    // RESIGN OFF clears the resign value, and the page says so.
    EXPECT_EQ(Lines(CommandReply("help resign")),
              (std::vector<std::string>{
                  "", doubleRule, "RESIGN [COUNT n|OFF|VALUE n]", doubleRule,
                  "RESIGN COUNT n - Ravenmoor resigns after [n] times the value is reached",
                  "RESIGN OFF     - disables resign (set resign value to 0)",
                  "RESIGN VALUE n - set the resign value (a pawn is 100)",
                  "  Excample where Ravenmoor resigns if he is a about a queen behind:",
                  "    RESIGN VALUE 900", doubleRule, ""}));
}

// Every "(default = n)" of the VALUE page is what VALUE DEFAULT sets: after it, setting the
// value to n reports n as the old value.
TEST_F(Help, ValueDefaultsAreThoseOfValueDefault) {
    int checked = 0;
    for (const std::string& line : HelpLines("VALUE")) {
        const size_t at = line.find("(default = ");
        if (!line.starts_with("VALUE ") || at == std::string::npos) continue;
        const std::string word = Word(line, 2);
        // The mark is 11 characters long, so at + 11 is the first digit. With the mark at 40 and
        // the closing bracket at 54 the count is 54 - 40 - 11 = 3, enough for "100".
        const std::string number = line.substr(at + 11, line.find(')', at) - at - 11);
        // Puts the defaults back before each row, so the old value in the reply is the default and
        // not a number typed earlier.
        CommandReply("value default");
        const std::string reply = CommandReply("value " + word + " " + number);
        EXPECT_NE(reply.find(" from " + number + " to " + number), std::string::npos)
            << line << "\n"
            << reply;
        ++checked;
    }
    // If the wording of the page changed and no line matched, the loop would check nothing and
    // still pass.
    EXPECT_GT(checked, 0);
}

TEST_F(Help, PagesReachTheScreenInXboardModeButNotTheLog) {
    OpenLog();
    ASSERT_TRUE(LogIsOpen());
    HandleCommand("xboard");
    const std::string shown = CommandReply("help log");
    EXPECT_NE(shown.find("LOG ON    - enables log file\n"), std::string::npos);
    CloseLog();
    const std::string log = ReadFile(folder / LogFileName());
    // Shows that the log was recording in xboard mode; without it the missing help text below
    // would prove nothing.
    EXPECT_NE(log.find("switched to xboard mode"), std::string::npos);
    EXPECT_EQ(log.find("enables log file"), std::string::npos);
}

TEST_F(Help, TheEditorsHelpShowsTheEditPage) {
    ::testing::internal::CaptureStdout();
    StartEdit();
    EditCommand("HELP", ShowEditHelp);
    FinishEdit();
    const std::string shown = ::testing::internal::GetCapturedStdout();
    // Searches instead of comparing, which leaves room for whatever else the editor prints between
    // start and finish.
    EXPECT_NE(shown.find(CommandReply("help edit")), std::string::npos);
}

}  // namespace
