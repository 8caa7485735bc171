// The pieces of the test runs that need no engine dialogue: the names of the files of a run and
// the verdict on the move played.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/time_control.h"
#include "records/analyze_files.h"
#include "records/suite_analysis.h"

TEST(TestRunFiles, NamesFollowTheInputFile) {
    struct Case {
        FileKind Kind;
        std::string Input, Result, Sound, Solved;
    };
    const Case cases[] = {
        {FileKind::Epd, "wac", "analyze/result_wac.txt", "analyze/io_wac.epd", "analyze/s_wac.epd"},
        {FileKind::Epd, "wac.epd", "analyze/result_wac.txt", "analyze/io_wac.epd",
         "analyze/s_wac.epd"},
        {FileKind::Fen, "pos", "analyze/result_pos.fen.txt", "analyze/io_pos.fen",
         "analyze/s_pos.epd"},
        {FileKind::Fen, "sub/pos.fen", "analyze/result_pos.fen.txt", "analyze/io_pos.fen",
         "analyze/s_pos.fen"},
        {FileKind::Epd, "/abs/a.b.epd", "analyze/result_a.b.txt", "analyze/io_a.b.epd",
         "analyze/s_a.b.epd"},
        {FileKind::Epd, "t.txt", "analyze/result_t.txt.txt", "analyze/io_t.txt", "analyze/s_t.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnalyzeFileName(AnalyzeFile::Result, c.Kind, c.Input), c.Result) << c.Input;
        EXPECT_EQ(AnalyzeFileName(AnalyzeFile::Sound, c.Kind, c.Input), c.Sound) << c.Input;
        EXPECT_EQ(AnalyzeFileName(AnalyzeFile::Solved, c.Kind, c.Input), c.Solved) << c.Input;
    }
    EXPECT_EQ(AnalyzeFileName(AnalyzeFile::Error, FileKind::Epd, "wac"), "analyze/error_wac.txt");
    EXPECT_EQ(AnalyzeFileName(AnalyzeFile::Faulty, FileKind::Epd, "wac"), "analyze/nio_wac.epd");
    EXPECT_EQ(AnalyzeFileName(AnalyzeFile::Unsolved, FileKind::Fen, "p"), "analyze/u_p.epd");

    // Two input files never share a report or an error file: a check of t.fen left the error
    // file of t.epd's check (both error_t.txt) deleted.
    const struct {
        FileKind Kind;
        const char* Input;
    } inputs[] = {{FileKind::Epd, "t"},       {FileKind::Fen, "t"},       {FileKind::Epd, "t.fen"},
                  {FileKind::Epd, "a.b.epd"}, {FileKind::Epd, "a.c.epd"}, {FileKind::Epd, "t.txt"}};
    for (const auto& a : inputs)
        for (const auto& b : inputs) {
            const std::string fileA =
                WithDefaultExtension(a.Input, a.Kind == FileKind::Fen ? "fen" : "epd");
            const std::string fileB =
                WithDefaultExtension(b.Input, b.Kind == FileKind::Fen ? "fen" : "epd");
            if (fileA == fileB) continue;  // the same input file, whatever the kind
            for (AnalyzeFile which : {AnalyzeFile::Result, AnalyzeFile::Error})
                EXPECT_NE(AnalyzeFileName(which, a.Kind, a.Input),
                          AnalyzeFileName(which, b.Kind, b.Input))
                    << a.Input << " / " << b.Input;
        }
}

TEST(TestRunVerdict, BestMovesSolveAndAvoidMovesDoNot) {
    struct Case {
        std::string Best, Avoid, Played;
        bool Solved;
    };
    // With an avoid list, a move outside it solves even if it is not the best move: Kd2 passes
    // against Rxd5 and Kd1. With both lists empty, e4 does not solve.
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
        // IsSolved receives only the move played and reads both lists from globals, so each row
        // sets both, empty ones included.
        BestMoveList = c.Best;
        AvoidMoveList = c.Avoid;
        EXPECT_EQ(IsSolved(c.Played), c.Solved) << c.Best << " / " << c.Avoid << ": " << c.Played;
    }
    // The globals outlive the test, so the last row must not stay behind.
    BestMoveList.clear();
    AvoidMoveList.clear();
}

// A FANALYZE that cannot run is refused before anything changes: the level too. A time a move
// beyond what the clock takes was refused by the clock alone, and the run went on at the old
// level.
TEST(TestRunCommand, ARefusedRunChangesNothing) {
    struct Case {
        const char* Command;
        const char* Error;
    };
    const Case cases[] = {
        {"fanalyze pgn wac 5", "Error (unknown command): "},
        {"fanalyze pgn wac 3s", "Error (unknown command): "},
        {"FANALYZE xyz a 7 2", "Error (unknown command): "},
        {"fanalyze epd wac", "Error (missing level argument): "},
        {"fanalyze epd wac 0", "Error (wrong level argument): "},
        {"fanalyze epd wac 20000001s", "Error (wrong level argument): "},
    };
    SetFixedDepth(7);
    const Level before = TimeControl;
    for (const Case& c : cases) {
        ::testing::internal::CaptureStdout();
        FanalyzeCommand(c.Command);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, c.Error + std::string(c.Command) + "\n");
        EXPECT_EQ(TimeControl.Type, before.Type) << c.Command;
        EXPECT_EQ(TimeControl.SearchDepth, before.SearchDepth) << c.Command;
        EXPECT_EQ(TimeControl.BaseTime, before.BaseTime) << c.Command;
    }
}
