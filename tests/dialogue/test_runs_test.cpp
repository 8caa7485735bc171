// The test runs as a user starts them: FANALYZE over an EPD suite with its report and sorted
// files, CHECK with every kind of faulty position, BATCH files (nesting, quoting, quit words)
// and BENCH with its report. Each dialogue runs in a fresh program folder and ends with the end
// of its input, so every file it wrote can be read afterwards.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench_positions.h"
#include "support/dialogue.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// Runs the lines in a fresh program folder holding `files`, closes the input and waits for the
// end of the program; the output.
std::string RunLines(Dialogue& engine, const std::vector<std::string>& lines,
                     int timeoutMs = DialogueTimeoutMs) {
    for (const std::string& line : lines) engine.Send(line);
    engine.CloseInput();
    EXPECT_EQ(engine.WaitForExit(timeoutMs), 0);
    return engine.Output();
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Every one of `parts` is in the text: a failure names each missing part, and the text once.
void ExpectAllIn(const std::string& text, const std::vector<std::string>& parts) {
    std::string missing;
    for (const std::string& part : parts)
        if (!Contains(text, part)) missing += "\"" + part + "\"\n";
    EXPECT_EQ(missing, "") << "missing in:\n" << text;
}

// None of `parts` is in the text.
void ExpectNoneIn(const std::string& text, const std::vector<std::string>& parts) {
    std::string found;
    for (const std::string& part : parts)
        if (Contains(text, part)) found += "\"" + part + "\"\n";
    EXPECT_EQ(found, "") << "found in:\n" << text;
}

int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::string TrimmedFen(const std::string& text) {
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? "" : text.substr(start);
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// A rook takes a free queen: the one move at any depth.
const std::string Capture = "4k3/8/8/3q4/8/8/3R4/4K3 w - -";

// One record of each kind FANALYZE judges, with a comment and an empty line between them
// (so position and line numbers differ).
const std::vector<std::string> SuiteLines = {
    Capture + " bm Rxd5; id \"best\";",                  // 1 solved
    Capture + " am Rd1 Rd3; id \"avoid\";",              // 2 solved: Rxd5 is no avoid move
    "; a comment line",                                  //
    Capture + " bm d2d5; id \"coordinate\";",            // 3 warning, solved by Rxd5
    "",                                                  //
    Capture + " am Rxd5; id \"avoided\";",               // 4 unsolved
    Capture + " bm Kf3; id \"illegal\";",                // 5 warning, no solution
    Capture + " id \"nothing\";",                        // 6 error, searched, no solution
    Capture + " bm Rxd5; am Kd1; id \"both\";",          // 7 warning, solved
    "4k3/8/8/8/8/8/8/K3K3 w - - bm Kb1; id \"kings\";",  // 8 error, not searched
};

std::string SuiteText() {
    std::string text;
    for (const std::string& line : SuiteLines) text += line + "\n";
    return text;
}

}  // namespace

TEST(TestRuns, FanalyzeJudgesEveryKindOfRecordAndSortsThePositions) {
    Dialogue engine({.Files = {{"suite.epd", SuiteText()}}});
    const std::string out = RunLines(engine, {"fanalyze epd \"suite.epd\" 2"});

    const std::string summary = std::string(63, '=') + "\n" +
                                "     4 positions solved\n"
                                "     1 positions unsolved\n"
                                "     3 positions with error or no solutions\n"
                                "     8 positions total\n" +
                                std::string(63, '=') + "\n";
    ExpectAllIn(out, {
                         "* solved: Rxd5",
                         "* NOT solved: Rxd5",
                         "WARNING: wrong SAN notation \"d2d5\" - the correct notation "
                         "should be: Rxd5",
                         "WARNING: illegal best move \"Kf3\"",
                         "ERROR: no best move (bm) or avoid move (am)",
                         "WARNING: solutions in best move (bm) AND avoid move (am)",
                         "4 of 8 positions solved",
                         "\n3 warnings\n2 errors\n",
                         "... see file \"analyze/error_suite.txt\"",
                         summary,
                     });

    const std::string result = engine.ReadHomeFile("analyze/result_suite.txt");
    const std::vector<std::string> lines = LinesOf(result);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("Date: ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("Ravenmoor ", 0), 0u);
    EXPECT_EQ(lines[2], std::string(68, '='));
    EXPECT_TRUE(Contains(result, SuiteLines[0] + "\n* solved: Rxd5\n\n"));
    // An unsolved record is named in the report, its verdict only on the console.
    EXPECT_TRUE(Contains(result, SuiteLines[5] + "\n\n"));
    EXPECT_FALSE(Contains(result, "NOT solved"));
    EXPECT_EQ(CountOf(result, "* solved: "), 4);
    EXPECT_TRUE(Contains(result, std::string(68, '=') + "\n     4 positions solved\n"));

    auto fileLines = [&](const std::string& name) {
        return LinesOf(engine.ReadHomeFile("analyze/" + name));
    };
    const auto& s = SuiteLines;
    EXPECT_EQ(fileLines("s_suite.epd"), (std::vector<std::string>{s[0], s[1], s[3], s[8]}));
    EXPECT_EQ(fileLines("u_suite.epd"), (std::vector<std::string>{s[5]}));
    EXPECT_EQ(fileLines("io_suite.epd"), (std::vector<std::string>{s[0], s[1], s[5]}));
    EXPECT_EQ(fileLines("nio_suite.epd"), (std::vector<std::string>{s[3], s[6], s[7], s[8], s[9]}));

    const std::string errors = engine.ReadHomeFile("analyze/error_suite.txt");
    EXPECT_TRUE(Contains(errors, s[9] + "\n; ERROR: illegal number of kings\n"
                                        "; in position 8 (line 10)\n\n"))
        << errors;
    EXPECT_TRUE(Contains(errors, s[6] + "\n; WARNING: illegal best move \"Kf3\"\n"
                                        "; in position 5 (line 7)\n\n"));
    EXPECT_TRUE(Contains(errors, "; 3 warnings\n; 2 errors\n\n"));
    // Nothing of the run is left under a temporary name.
    for (const auto& entry : fs::directory_iterator(engine.HomeFile("analyze")))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

TEST(TestRuns, FanalyzeOnePositionByTimeAndTheArgumentErrors) {
    Dialogue engine({.Files = {{"suite.epd", SuiteText()}, {"pos.fen", Capture + " 0 1\n"}}});
    const std::string out = RunLines(engine, {
                                                 "fanalyze epd suite 1s 4",
                                                 "fanalyze fen pos 1",
                                                 "fanalyze epd suite",
                                                 "fanalyze epd suite 0",
                                                 "fanalyze epd suite xs",
                                                 "fanalyze pgn suite 3",
                                                 "fanalyze epd nosuch 3",
                                                 "fanalyze epd suite 100 99",
                                             });
    ExpectAllIn(out, {
                         // Only the fourth position, searched for a second.
                         "* NOT solved: Rxd5",
                         "0 of 1 positions solved",
                         // FEN lines carry no solutions.
                         "     1 positions with error or no solutions\n",
                         "Error (missing level argument): fanalyze epd suite\n",
                         "Error (wrong level argument): fanalyze epd suite 0\n",
                         "Error (wrong level argument): fanalyze epd suite xs\n",
                         "Error (unknown command): fanalyze pgn suite 3\n",
                         "ERROR: 2 (Can't open \"nosuch.epd\"\n",
                         "     0 positions total\n",
                         // A depth above 64 plies is cut; a position beyond the end is reported.
                         "64 plys",
                         "end of file or position not found",
                     });
    EXPECT_FALSE(Contains(out, "* solved: "));
    for (const char* file : {"analyze/result_pos.fen.txt", "analyze/io_pos.fen", "analyze/s_pos.epd"})
        EXPECT_TRUE(fs::exists(engine.HomeFile(file))) << file;
}

// QUIT during a run ends it after the search it cuts short; that position played no move, so it
// is not judged, and the summary says the run was interrupted.
TEST(TestRuns, QuitDuringFanalyzeLeavesTheCutPositionUnjudged) {
    for (const char* number : {"", " 2"}) {
        Dialogue engine({.Files = {{"suite.epd", SuiteText()}}});
        engine.Send(std::string("fanalyze epd suite 30s") + number);
        engine.Send("quit");
        ASSERT_EQ(engine.WaitForExit(), 0);
        const std::string out = engine.Output();
        const std::string position = *number == 0 ? "1" : "2";
        const std::string notice =
            "run interrupted: position " + position + " was cut short and not judged" +
            (*number == 0 ? "; the positions after it were not analysed" : "");
        EXPECT_TRUE(Contains(out, notice + "\n")) << out;
        EXPECT_FALSE(Contains(out, "NOT solved"));
        EXPECT_TRUE(Contains(out,
                             "     0 positions unsolved\n     0 positions with error or no "
                             "solutions\n     0 positions total\n"));
        const std::string result = engine.ReadHomeFile("analyze/result_suite.txt");
        EXPECT_TRUE(Contains(result, notice + "\n")) << result;
        EXPECT_EQ(engine.ReadHomeFile("analyze/u_suite.epd"), "");
    }
}

TEST(TestRuns, AnAnalyzeFolderThatCannotBeWrittenStopsTheRunBeforeAnySearch) {
    // A file where the folder should be: nothing can be created in it.
    Dialogue engine({.Files = {{"suite.epd", SuiteText()}, {"analyze", "not a folder\n"}}});
    const std::string out = RunLines(engine, {"fanalyze epd suite 2", "check epd suite"});
    EXPECT_EQ(CountOf(out, "ERROR 20 (Can't open \"analyze/io_suite.epd\"\n"), 2) << out;
    ExpectNoneIn(out, {"positions solved", "warnings"});
    EXPECT_EQ(engine.ReadHomeFile("analyze"), "not a folder\n");
}

TEST(TestRuns, CheckReportsEveryFenFaultWithItsPositionAndLine) {
    struct Case {
        std::string Fen;
        std::string Entry;  // the second line of its entry in the error file
    };
    const std::vector<Case> cases = {
        {"4k3/8/8/8/8/8/8/K3K3 w - - 0 1", "; ERROR: illegal number of kings"},
        {"4k3/8/8/8/8/8/8/4K3 w - -", ""},
        {"4k3/8/8/8/8/8/4K3 w - - 0 1", "; ERROR: incomplete FEN string"},
        {"4k3/8/8/8/8/8/8/4K2X w - - 0 1", "; ERROR: illegal character in FEN string"},
        {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "; ERROR: wrong character for side to move"},
        {"4k3/8/8/8/8/8/8/4K3 w Z - 0 1", "; ERROR: wrong character in casteling rights"},
        {"4k3/8/8/8/8/8/8/4K3 w - e4 0 1", "; ERROR: illegal ep target"},
        {"4k3/8/8/8/8/8/P7/4K2P w - - 0 1", "; ERROR: pawn in row 1 or 8"},
        {"4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", "; ERROR: white to move but black king in check"},
        {"4k3/ppppppppp/8/8/8/8/8/4K3 w - - 0 1",
         "; ERROR: too much pieces or empty fields in a row"},
        {"4k3/8/8/8/8/8/8/4K3", "; ERROR: illegal FEN string: 4k3/8/8/8/8/8/8/4K3"},
        {std::string(1000, ' ') + "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
         "; WARNING: FEN/EPD string in file is longer than 1023 characters"},
    };
    std::string file = "; the faults CHECK knows\n\n";
    for (const Case& c : cases) file += c.Fen + "\n";
    Dialogue engine({.Files = {{"faults.fen", file}}});
    engine.Send("check fen faults");
    engine.Send("ping 1");
    std::vector<std::string> seen;
    ASSERT_TRUE(engine.WaitForLine("pong 1", &seen));
    const std::string out = engine.Output();
    ExpectAllIn(out, {"\n1 warnings\n10 errors\n", "... see file \"analyze/error_faults.fen.txt\""});
    // Small hash tables during the check, the old sizes afterwards.
    ASSERT_NE(out.find("10 errors"), std::string::npos);
    EXPECT_LT(out.find("1 MB for hash table allocated"), out.find("10 errors"));
    const std::string after = out.substr(out.find("10 errors"));
    ExpectAllIn(after, {"8 MB for hash table allocated", "2 MB for pawn hash table allocated"});

    const std::string errors = engine.ReadHomeFile("analyze/error_faults.fen.txt");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].Entry.empty()) continue;
        // Positions count from 1; the comment and the empty line count as lines.
        const std::string entry = TrimmedFen(cases[i].Fen) + "\n" + cases[i].Entry +
                                  "\n; in position " + std::to_string(i + 1) + " (line " +
                                  std::to_string(i + 3) + ")\n\n";
        EXPECT_TRUE(Contains(errors, entry)) << entry << "---\n" << errors;
    }
    EXPECT_TRUE(Contains(errors, "; 1 warnings\n; 10 errors\n\n"));
    EXPECT_EQ(engine.ReadHomeFile("analyze/io_faults.fen"), cases[1].Fen + "\n");
    EXPECT_EQ(LinesOf(engine.ReadHomeFile("analyze/nio_faults.fen")).size(), cases.size() - 1);
    EXPECT_FALSE(fs::exists(engine.HomeFile("analyze/result_faults.fen.txt")));

    // One position: the third, on the fifth line.
    engine.Send("check fen \"faults.fen\" 3");
    engine.Send("ping 2");
    ASSERT_TRUE(engine.WaitForLine("pong 2"));
    EXPECT_EQ(engine.ReadHomeFile("analyze/error_faults.fen.txt"),
              cases[2].Fen + "\n" + cases[2].Entry +
                  "\n; in position 3 (line 5)\n\n; 0 warnings\n; 1 errors\n\n");
    EXPECT_EQ(engine.ReadHomeFile("analyze/nio_faults.fen"), cases[2].Fen + "\n");

    const std::string rest = RunLines(engine, {"check pgn faults", "check fen faults 40"});
    EXPECT_TRUE(Contains(rest, "Error (unknown command): check pgn faults\n"));
    // A position beyond the end: the message, and no summary claims a result.
    EXPECT_TRUE(Contains(rest, "end of file or position not found"));
    EXPECT_FALSE(fs::exists(engine.HomeFile("analyze/error_faults.fen.txt")));
    EXPECT_EQ(engine.ReadHomeFile("analyze/nio_faults.fen"), "");
}

// Two position files of one name and different kinds keep their own error files: the check of
// t.fen no longer deletes what the check of t.epd found (both were error_t.txt).
TEST(TestRuns, ChecksOfFilesOfOneNameKeepTheirOwnErrorFiles) {
    Dialogue engine({.Files = {{"t.epd", Capture + " bm Kf3;\n"}, {"t.fen", "bad fen\n"}}});
    const std::string out = RunLines(engine, {"check epd t", "check fen t"});
    EXPECT_TRUE(Contains(out, "... see file \"analyze/error_t.txt\"")) << out;
    EXPECT_TRUE(Contains(out, "... see file \"analyze/error_t.fen.txt\""));
    EXPECT_TRUE(Contains(engine.ReadHomeFile("analyze/error_t.txt"),
                         "; WARNING: illegal best move \"Kf3\""));
    EXPECT_TRUE(Contains(engine.ReadHomeFile("analyze/error_t.fen.txt"),
                         "bad fen\n; ERROR: illegal character in FEN string\n"));
}

TEST(TestRuns, TheShippedSuitesAreFoundBesideTheEngineAndCheckClean) {
    Dialogue engine;
    // Some 3200 positions: a sanitizer build on a busy machine needs more than the usual wait.
    const std::string out = RunLines(engine,
                                     {"check epd wac", "check epd bk", "check epd ecm",
                                      "check epd sts_v3_original", "check epd sts_v4_sf15"},
                                     4 * DialogueTimeoutMs);
    // Every shipped suite reads cleanly: the STS records carry long comments (up to some 370
    // characters in v4), which the long-line warning leaves alone.
    EXPECT_EQ(CountOf(out, "\n0 warnings\n0 errors\n"), 5) << out;
    EXPECT_FALSE(Contains(out, "... see file")) << out;
    EXPECT_EQ(LinesOf(engine.ReadHomeFile("analyze/io_wac.epd")).size(), 300u);
    EXPECT_EQ(LinesOf(engine.ReadHomeFile("analyze/io_bk.epd")).size(), 24u);
    EXPECT_EQ(LinesOf(engine.ReadHomeFile("analyze/io_ecm.epd")).size(), 879u);
    EXPECT_EQ(LinesOf(engine.ReadHomeFile("analyze/io_sts_v3_original.epd")).size(), 1500u);
    EXPECT_EQ(LinesOf(engine.ReadHomeFile("analyze/io_sts_v4_sf15.epd")).size(), 1500u);
    EXPECT_EQ(engine.ReadHomeFile("analyze/nio_sts_v4_sf15.epd"), "");
}

TEST(TestRuns, BatchFilesRunTheirLinesAndNest) {
    Dialogue engine({.Files = {
                         {"moves.txt", "  new  \n\n; a comment\n\te2e4 \n"},
                         {"outer.txt", "batch inner.txt\nforce\n"},
                         {"inner.txt", "sd 3\n"},
                         {"with blank.txt", "sd 4\n"},
                         {"self.txt", "batch self.txt\nsd 5\n"},
                     }});
    const std::string out = RunLines(engine, {
                                                 "batch",
                                                 "batch nosuch.txt",
                                                 "batch moves.txt",
                                                 "batch \"outer.txt\"",
                                                 "batch \"outer.txt",
                                                 "batch \"with blank.txt\"",
                                                 "batch self.txt",
                                                 "show",
                                             });
    ExpectAllIn(
        out, {"Error (missing filename): BATCH\n", "Error (file not found): BATCH nosuch.txt\n"});
    // new (trimmed) and the move: two commands, no more.
    const std::size_t start = out.find("-- start batch file --");
    const std::string moves = out.substr(start, out.find("-- end batch file --") - start);
    EXPECT_TRUE(Contains(moves, "new game"));
    EXPECT_EQ(CountOf(moves, "e2e4"), 1) << moves;
    EXPECT_FALSE(Contains(moves, "Error"));
    // The inner file runs whole, between the outer file's lines; twice (the second time with
    // only the opening quote).
    EXPECT_EQ(CountOf(out,
                      "-- start batch file --\n-- start batch file --\n"
                      "new search depth is 3 plys\n-- end batch file --\nforce mode\n"
                      "-- end batch file --\n"),
              2)
        << out;
    EXPECT_TRUE(Contains(out, "new search depth is 4 plys"));
    // A file that calls itself stops at the nesting limit, with every file it opened.
    EXPECT_EQ(CountOf(out, "Error (batch files nested deeper than 16): BATCH self.txt\n"), 1);
    EXPECT_FALSE(Contains(out, "new search depth is 5 plys"));
    // The program goes on after every batch file.
    EXPECT_TRUE(Contains(out, "rnbqkbnr/pppp1ppp") || Contains(out, "rnbqkbnr/pppppppp"));
    EXPECT_EQ(CountOf(out, "-- start batch file --"), CountOf(out, "-- end batch file --"));
}

TEST(TestRuns, AQuitWordInABatchFileEndsTheProgramAtOnce) {
    for (const std::string word : {"quit", " Q ", "x", "Exit"}) {
        Dialogue engine({.Files = {{"end.txt", "sd 3\n" + word + "\nsd 4\n"}}});
        engine.Send("autosave pgn on");
        engine.Send("batch end.txt");
        engine.Send("sd 5");
        EXPECT_EQ(engine.WaitForExit(), 0) << word;
        SCOPED_TRACE(word);
        const std::string out = engine.Output();
        EXPECT_TRUE(Contains(out, "new search depth is 3 plys"));
        ExpectNoneIn(out, {"new search depth is 4 plys", "new search depth is 5 plys",
                           "-- end batch file --"});
        EXPECT_FALSE(fs::exists(engine.HomeFile("games")));
    }
}

namespace {

// Two pawn endings the benchmark searches to depth 10 quickly, even in a sanitizer build.
const std::string BenchA = "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1";
const std::string BenchB = "7k/8/6KP/8/8/8/8/8 w - - 0 1";

// BENCH over a bench.in in a fresh program folder: the contents of bench.out.
std::string RunBench(const std::string& benchIn, std::string* console = nullptr) {
    Dialogue engine({.Files = {{"bench.in", benchIn}}});
    engine.Send("xboard");
    engine.Send("bench");
    EXPECT_EQ(engine.WaitForExit(), 0);
    if (console != nullptr) *console = engine.Output();
    EXPECT_FALSE(fs::exists(engine.HomeFile("log/log10000.txt")));
    return engine.ReadHomeFile("bench.out");
}

// The number of a count line of bench.out ("nodes       : ").
long long BenchCount(const std::string& report, const std::string& label) {
    const std::size_t at = report.find("\n" + label);
    if (at == std::string::npos) return -1;
    return std::stoll(report.substr(at + 1 + label.size()));
}

}  // namespace

TEST(TestRuns, BenchSumsTheSearchesOfItsPositionsAndEndsTheProgram) {
    std::string console;
    const std::string both = RunBench("; two endgames\n" + BenchA + "\n\n" + BenchB +
                                          "\nnot a position\n8/8/8/8/8/8/8/8 w - - 0 1\n",
                                      &console);
    const std::vector<std::string> lines = LinesOf(both);
    ASSERT_GT(lines.size(), 30u) << both;
    EXPECT_EQ(lines[0].rfind("Date: ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("Ravenmoor ", 0), 0u);
    EXPECT_EQ(lines[2], std::string(68, '='));
    EXPECT_EQ(lines[3].rfind("benchmark   : ", 0), 0u);
    EXPECT_EQ(lines[5].rfind("uses time   : ", 0), 0u);
    EXPECT_EQ(lines[6].rfind("speed       : ", 0), 0u);
    EXPECT_EQ(lines[6].substr(lines[6].size() - 4), "kN/s");
    EXPECT_EQ(lines[9].substr(0, 14), "leaf nodes  : ");
    EXPECT_EQ(lines[9].size(), 23u);
    EXPECT_EQ(lines[17], "collisions  :         0");
    EXPECT_EQ(lines[23], "zugzwang    :         0");
    EXPECT_EQ(lines[26].rfind("Moveordering efficiency:", 0), 0u);
    EXPECT_EQ(lines[27], std::string(68, '='));
    EXPECT_EQ(lines.back(), std::string(68, '='));
    const long long nodes = BenchCount(both, "nodes       : ");
    EXPECT_GT(nodes, 0);
    EXPECT_EQ(nodes, BenchCount(both, "leaf nodes  : ") + BenchCount(both, "qnodes      : "));
    // The log of the run follows: both searches to depth 10, and the broken lines named.
    const std::string log = both.substr(both.find(lines[27]) + 69);
    EXPECT_EQ(CountOf(log, "new search depth is 10 plys"), 4) << log;
    ExpectAllIn(log, {"Error (bench.in line 5 skipped): illegal character in FEN string",
                      "Error (bench.in line 6 skipped): illegal number of kings"});
    // In text mode, whatever mode it was started in.
    EXPECT_TRUE(Contains(console, "nullmove enabled"));

    // Every position is searched from empty tables and hints: the total is the sum of the
    // positions' own totals, whatever their order, in every run.
    const long long a = BenchCount(RunBench(BenchA + "\n"), "nodes       : ");
    const long long b = BenchCount(RunBench(BenchB + "\n"), "nodes       : ");
    EXPECT_EQ(nodes, a + b);
    EXPECT_EQ(BenchCount(RunBench(BenchB + "\n" + BenchA + "\n"), "nodes       : "), nodes);
}

// BENCH is the search of the bench signature: over the same positions at the same depth it
// counts the nodes the signature's root search counts, and the bench.in the build puts beside
// the engine is the signature's list.
TEST(TestRuns, BenchCountsWhatTheSignatureSearchCounts) {
    const long long bench = BenchCount(RunBench(BenchA + "\n" + BenchB + "\n"), "nodes       : ");
    PrepareBenchEngine();
    std::uint64_t a = 0, b = 0;
    ASSERT_TRUE(SearchBenchPosition(BenchA, 10, a));
    ASSERT_TRUE(SearchBenchPosition(BenchB, 10, b));
    EXPECT_EQ(bench, static_cast<long long>(a + b));

    const fs::path beside = fs::path(RAVENMOOR_BINARY).parent_path() / "bench.in";
    ASSERT_TRUE(fs::exists(beside));
    EXPECT_EQ(ReadFile(beside), ReadFile(RAVENMOOR_BENCH_IN));
}

TEST(TestRuns, BenchWithoutBenchInOnlyAnswers) {
    // A copy of the engine in a folder of its own has no bench.in beside it either.
    char pattern[] = "/tmp/ravenmoor-bench-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path folder = pattern;
    fs::copy_file(RAVENMOOR_BINARY, folder / "ravenmoor");
    const std::string command = "cd " + folder.string() + " && printf 'bench\\nsd 7\\n' | " +
                                "RAVENMOOR_HOME=" + folder.string() +
                                "/home ./ravenmoor > out.txt 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    ExpectAllIn(ReadFile(folder / "out.txt"),
                {"file not found (\"bench.in\")\n\a", "new search depth is 7 plys"});
    EXPECT_FALSE(fs::exists(folder / "home" / "bench.out"));
    fs::remove_all(folder);
}
