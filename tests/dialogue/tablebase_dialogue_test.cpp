#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/dialogue.h"
#include "tablebase/tablebase_test_support.h"

namespace {

// Every line up to and including the first that begins with `start`.
std::vector<std::string> LinesUpTo(Dialogue& engine, const std::string& start) {
    std::vector<std::string> seen;
    std::string line;
    // The loop also ends when no further line can be read. The result then lacks the awaited line
    // or is empty, so callers must check its last entry.
    while (engine.ReadLine(line)) {
        seen.push_back(line);
        if (line.rfind(start, 0) == 0) break;
    }
    return seen;
}

bool AnyLineHas(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

TEST(TablebaseDialogue, StartUpWithoutAPathSaysSoAndPlaysOn) {
    Dialogue engine;
    // A BEL comes first.
    ASSERT_EQ(engine.WaitForLineContaining("Missing table base path!"),
              "\aMissing table base path!");
    EXPECT_TRUE(engine.WaitForLineContaining("MB are free after allocating") != "");
    // King and rook against king: without tables the search must still produce a move.
    engine.Send("setboard 8/8/8/8/8/2k5/1R6/K7 w - - 0 1");
    engine.Send("sd 3");
    engine.Send("go");
    EXPECT_NE(engine.WaitForLineContaining("move "), "");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

// A folder without tables: the messages, and the search goes on without them. Then the
// Debian tables: the thinking line shows the mate distance and the tablebase hits.
TEST(TablebaseDialogue, TextModeTbPathAndTheThinkingLine) {
    REQUIRE_TABLEBASES();
    Dialogue engine({.Files = {{"empty/readme.txt", "no tables"}}});
    engine.Send("tb path empty");
    EXPECT_TRUE(engine.WaitForLine("new table base path: \"empty\""));
    EXPECT_TRUE(engine.WaitForLine("no Tablebase files found in empty"));
    EXPECT_TRUE(engine.WaitForLine("Tablebase access disabled"));
    engine.Send("setboard 8/8/8/8/8/2k5/1R6/K7 w - - 0 1");
    engine.Send("sd 4");
    engine.Send("go");
    EXPECT_NE(engine.WaitForLineContaining("move "), "");

    engine.Send(std::string("tb path ") + DebianTables);
    EXPECT_TRUE(engine.WaitForLine("Max. 3 piece Tablebase found."));
    EXPECT_TRUE(engine.WaitForLine("Tablebase access enabled (1 MB cache)"));
    engine.Send("info");
    EXPECT_TRUE(engine.WaitForLine("> table bases   : enabled"));
    EXPECT_TRUE(engine.WaitForLine(std::string("> tb path       : ") + DebianTables));
    engine.Send("output mate on");
    engine.Send("output tb on");
    // The first "go" played a move on the board, so the position is set again; the depth of 4 from
    // above still applies.
    engine.Send("setboard 8/8/8/8/8/2k5/1R6/K7 w - - 0 1");
    engine.Send("go");
    // The checks below look at this one line, so the mate distance, the value 31968 and the hit
    // count have to appear together.
    const std::string thinking = engine.WaitForLineContaining("{mate16 ");
    EXPECT_NE(thinking, "");
    EXPECT_NE(thinking.find("31968"), std::string::npos) << thinking;
    EXPECT_NE(thinking.find("t}"), std::string::npos) << thinking;  // the hits
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

// UCI: the mate distance from either side, also with the colours exchanged.
TEST(TablebaseDialogue, UciInfoLinesCountTheMovesToMate) {
    REQUIRE_TABLEBASES();
    Dialogue engine;
    engine.Send("uci");
    ASSERT_TRUE(engine.WaitForLine("uciok"));
    engine.Send(std::string("setoption name NalimovPath value ") + DebianTablesCp4);
    // UCI answers isready after the commands before it are processed, so the tables are set up
    // before the first position is searched.
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok"));
    // UCI counts mate from the side to move: with White's rook on the board, White to move gives
    // 16 and Black to move gives -16. The last two cases do the same for a black queen. The blanks
    // around each text keep 16 from matching -16 or 160.
    const struct {
        const char* Fen;
        const char* Score;
    } cases[] = {
        {"8/8/8/8/8/2k5/1R6/K7 w - - 0 1", " score mate 16 "},
        {"8/8/8/8/8/8/1Rk5/K7 b - - 0 1", " score mate -16 "},
        {"k7/1q6/8/8/5K2/8/8/8 b - - 0 1", " score mate 10 "},
        {"k7/1q6/8/8/5K2/8/8/8 w - - 0 1", " score mate -10 "},
    };
    for (const auto& c : cases) {
        engine.Send(std::string("position fen ") + c.Fen);
        engine.Send("go depth 5");
        const std::vector<std::string> lines = LinesUpTo(engine, "bestmove ");
        // Calling back() on an empty vector is undefined, so this has to stop the test first. The
        // next check then catches an engine that ended before its bestmove.
        ASSERT_FALSE(lines.empty());
        ASSERT_EQ(lines.back().rfind("bestmove ", 0), 0u) << c.Fen;
        EXPECT_TRUE(AnyLineHas(lines, c.Score)) << c.Fen << ": " << lines.back();
        EXPECT_TRUE(AnyLineHas(lines, " tbhits ")) << c.Fen;
    }
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

// The settings file names a folder with a blank in it, relative to the program folder. Under
// xboard the set-up's lines go to the log only, and the GUI's ping is answered after it.
TEST(TablebaseDialogue, SettingsFileFolderWithBlanksUnderXboard) {
    REQUIRE_TABLEBASES();
    DialogueSetup setup{.Arguments = {"xboard"}};
    for (const char* name : {"kqk", "krk"})
        setup.Files[std::string("my tables/") + name + ".gtb.cp4"] =
            ReadFile(std::string(DebianTablesCp4) + "/" + name + ".gtb.cp4");
    setup.Files["ravenmoor.ini"] = "[VARIOUS]\nTBPath=my tables\n";
    Dialogue engine(setup);
    engine.Send("protover 2");
    EXPECT_TRUE(engine.WaitForLine("feature done=1"));
    engine.Send("ping 7");
    EXPECT_TRUE(engine.WaitForLine("pong 7"));
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
    // The set-up reports are console lines (the feature list names a tablebase option).
    for (const char* report : {"Searching for Tablebases", "Tablebase found", "Tablebase access"})
        EXPECT_EQ(engine.Output().find(report), std::string::npos) << report;
    // Each on a line of its own: the reader thread logs the GUI's lines between them as they come.
    const std::string log = engine.ReadHomeFile("log/log00001.txt");
    for (const char* report : {"\nSearching for Tablebases ...\n", "\nMax. 3 piece Tablebase found.\n",
                               "\nTablebase access enabled (1 MB cache)\n"})
        EXPECT_NE(log.find(report), std::string::npos) << report << log;
}

}  // namespace
