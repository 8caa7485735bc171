// The game-end test after game moves and its result lines.

#include "board/game_end.h"

#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "board/notation.h"
#include "board/position.h"
#include "driver/game.h"
#include "shell/channels.h"
#include "support/engine.h"

namespace {

// Plays short games through PlayUserMove and checks the result line, the game-over flag and the
// stored result text. Play loads a FEN, computes its keys and captures only what the moves print.
// The table tests run in xboard mode, one test switches to UCI mode, and the last calls the
// material test directly without any move.
class GameEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        OutputEnabled = false;
        XboardMode = true;  // only the GUI lines reach standard output
    }
    void TearDown() override {
        XboardMode = false;
        UciMode = false;
        OutputEnabled = true;
    }
    // Plays the moves from the FEN and returns what reached standard output.
    static std::string Play(const std::string& fen, std::initializer_list<const char*> moves) {
        // Set-up runs while output is still off, so its messages stay out of the returned text. A
        // function that returns a value cannot use ASSERT_TRUE, so a refused FEN is recorded and
        // the run goes on.
        EXPECT_TRUE(SetupFromFen(fen)) << fen;
        ComputeKeys(0);
        OutputEnabled = true;
        testing::internal::CaptureStdout();
        for (const char* move : moves) EXPECT_TRUE(PlayUserMove(move)) << move;
        OutputEnabled = false;
        return testing::internal::GetCapturedStdout();
    }
};

constexpr const char* Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct EndCase {
    const char* Name;
    const char* Fen;
    // The list only refers to its array, which lives as long as the table it initialises, so an
    // EndCase must not be kept beyond that table.
    std::initializer_list<const char*> Moves;
    const char* Output;  // the result line, or "" when the game goes on
};

}  // namespace

TEST_F(GameEndTest, ResultLinesAfterTheDecidingMove) {
    // Ra2 raises the clock from 99 to 100 half-moves, which is a draw; from 98 it reaches 99 and
    // play goes on. In the repetition case the initial position stands after 0, 4 and 8
    // half-moves, three times in all. In the captures on d2 the king takes the last queen, so the
    // outcome depends on the men left.
    const EndCase cases[] = {
        {"fool's mate", Start, {"f3", "e5", "g4", "Qh4"}, "0-1 {Ravenmoor says black mates}\n"},
        {"back-rank mate",
         "6k1/5ppp/8/8/8/8/8/R3K3 w - - 0 1",
         {"Ra8"},
         "1-0 {Ravenmoor says white mates}\n"},
        {"stalemate",
         "k7/8/1Q6/8/8/8/8/4K3 w - - 0 1",
         {"Qc7"},
         "1/2-1/2 {Ravenmoor says stalemate}\n"},
        {"knight alone",
         "4k3/8/8/8/8/8/3p4/4KN2 w - - 0 1",
         {"Kxd2"},
         "1/2-1/2 {Ravenmoor says draw by insufficient mating material}\n"},
        {"bare kings",
         "4k3/8/8/8/8/8/3q4/4K3 w - - 0 1",
         {"Kxd2"},
         "1/2-1/2 {Ravenmoor says draw by insufficient mating material}\n"},
        {"fifty moves",
         "4k3/8/8/8/8/8/8/R3K3 w - - 99 80",
         {"Ra2"},
         "1/2-1/2 {Ravenmoor says draw by 50 moves rule}\n"},
        {"one short of fifty", "4k3/8/8/8/8/8/8/R3K3 w - - 98 80", {"Ra2"}, ""},
        {"repetition",
         Start,
         {"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1", "Ng8"},
         "1/2-1/2 {Ravenmoor says draw by repetition}\n"},
        {"king and pawn", "4k3/8/8/8/8/8/3qP3/4K3 w - - 0 1", {"Kxd2"}, ""},
        {"bishop against bishop", "4kb2/8/8/8/8/8/3q4/4KB2 w - - 0 1", {"Kxd2"}, ""},
    };
    for (const EndCase& c : cases) {
        EXPECT_EQ(Play(c.Fen, c.Moves), c.Output) << c.Name;
        // The flag must be cleared between games: "one short of fifty" follows a drawn game and
        // expects it to be false.
        EXPECT_EQ(GameOverFlag, *c.Output != '\0') << c.Name;
        // A move of the game must leave the ply at 0, unlike a move made within a search.
        EXPECT_EQ(Ply, 0) << c.Name;
    }
}

TEST_F(GameEndTest, UciModeKeepsTheResultWithoutALine) {
    XboardMode = false;
    UciMode = true;
    EXPECT_EQ(Play(Start, {"f3", "e5", "g4", "Qh4"}), "");
    EXPECT_TRUE(GameOverFlag);
    // The stored text has neither the score nor the braces of the printed line.
    EXPECT_EQ(ResultText, "Ravenmoor says black mates");
}

TEST_F(GameEndTest, InsufficientMaterialTable) {
    const struct {
        const char* Fen;
        bool Insufficient;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},    {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", true},
        {"4kb2/8/8/8/8/8/8/4K3 w - - 0 1", true},   {"4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", false},
        {"4kn2/8/8/8/8/8/8/4KN2 w - - 0 1", false}, {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/4KR2 w - - 0 1", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetupFromFen(c.Fen));
        EXPECT_EQ(InsufficientMaterial(), c.Insufficient) << c.Fen;
    }
}
