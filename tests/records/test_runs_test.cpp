// The pieces of the test runs that need no engine dialogue: the names of the files of a run and
// the verdict on the move played.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/analyze_files.h"
#include "records/test_suite.h"

TEST(TestRunFiles, NamesFollowTheInputFile) {
    struct Case {
        FileKind Kind;
        std::string Input, Result, Sound, Solved;
    };
    const Case cases[] = {
        {FileKind::Epd, "wac", "analyze/result_wac.txt", "analyze/io_wac.epd", "analyze/s_wac.epd"},
        {FileKind::Fen, "pos", "analyze/result_pos.txt", "analyze/io_pos.fen", "analyze/s_pos.epd"},
        {FileKind::Fen, "sub/pos.fen", "analyze/result_pos.txt", "analyze/io_pos.fen",
         "analyze/s_pos.fen"},
        {FileKind::Epd, "/abs/a.b.epd", "analyze/result_a.txt", "analyze/io_a.b.epd",
         "analyze/s_a.b.epd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnalyzeFileName(AnalyzeFile::Result, c.Kind, c.Input), c.Result) << c.Input;
        EXPECT_EQ(AnalyzeFileName(AnalyzeFile::Sound, c.Kind, c.Input), c.Sound) << c.Input;
        EXPECT_EQ(AnalyzeFileName(AnalyzeFile::Solved, c.Kind, c.Input), c.Solved) << c.Input;
    }
    EXPECT_EQ(AnalyzeFileName(AnalyzeFile::Error, FileKind::Epd, "wac"), "analyze/error_wac.txt");
    EXPECT_EQ(AnalyzeFileName(AnalyzeFile::Faulty, FileKind::Epd, "wac"), "analyze/nio_wac.epd");
    EXPECT_EQ(AnalyzeFileName(AnalyzeFile::Unsolved, FileKind::Fen, "p"), "analyze/u_p.epd");
}

TEST(TestRunVerdict, BestMovesSolveAndAvoidMovesDoNot) {
    struct Case {
        std::string Best, Avoid, Played;
        bool Solved;
    };
    const Case cases[] =
        {
            {"Qg6", "", "Qg6", true},      {"Qg6", "", "Qg5", false},
            {"Nd5 a4", "", "a4", true},    {"Nd5 a4", "", "a3", false},
            {"", "e4 d4", "c4", true},     {"", "e4 d4", "d4", false},
            {"Rxd5", "Kd1", "Rxd5", true}, {"Rxd5", "Kd1", "Kd2", true},
            {"Rxd5", "Kd1", "Kd1", false}, {"", "", "e4", false},
            {"Qxh7+", "", "Qxh7", false},  // the standard texts are compared as they are
        };
    for (const Case& c : cases) {
        BestMoveList = c.Best;
        AvoidMoveList = c.Avoid;
        EXPECT_EQ(IsSolved(c.Played), c.Solved) << c.Best << " / " << c.Avoid << ": " << c.Played;
    }
    BestMoveList.clear();
    AvoidMoveList.clear();
}

namespace {
std::vector<std::string> issued;  // the commands a FANALYZE line issued
void Issue(const std::string& line) { issued.push_back(line); }
}  // namespace

// A FANALYZE of a type it cannot run is refused before anything changes: the level too.
TEST(TestRunCommand, AnUnknownTypeChangesNothing) {
    for (const char* command : {"fanalyze pgn wac 5", "fanalyze pgn wac 3s", "FANALYZE xyz a 7 2"}) {
        issued.clear();
        ::testing::internal::CaptureStdout();
        FanalyzeCommand(command, Issue);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, "Error (unknown command): " + std::string(command) + "\n");
        EXPECT_TRUE(issued.empty()) << command << ": " << issued.front();
    }
}
