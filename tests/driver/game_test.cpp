// The game layer: every set-up resets the same game state, and the kind of a game move decides
// what goes with it.

#include "driver/game.h"

#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "board/game_status.h"
#include "board/make_move.h"
#include "board/perft.h"
#include "board/position.h"
#include "book/book_probe.h"
#include "driver/game_control.h"
#include "driver/thinking.h"
#include "driver/time_control.h"
#include "eval/eval_state.h"
#include "search/statistics.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/reader.h"
#include "support/engine.h"

namespace {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        OutputEnabled = false;
    }
    void TearDown() override {
        if (CommandWaiting()) TakeCommand();
        OutputEnabled = true;
    }
    // Leaves traces of a game in everything a set-up must reset.
    static void PlaySomeGame() {
        SetUpGame(GameSetup::NewGame);
        ASSERT_TRUE(PlayUserMove("e4"));
        ASSERT_TRUE(PlayUserMove("e5"));
        PredictedReply = Move{35, 55, 0, 0, 0, 0, 0};
        StartFen = "some earlier position";
        ScoreHistory[1] = 55;
        GameOverFlag = true;
        GameStats.Nodes = 1234;
        WhiteClock = BlackClock = 777;
        HashTable[0].KeyLow = HashTable[0].KeyHigh = 42;
        BookUsable = false;
    }
};

TEST_F(GameTest, EverySetUpResetsWhatTheGameOwns) {
    struct Case {
        GameSetup How;
        const char* Fen;
        const char* Editor;  // the editor's lines
        int HalfMoves;       // of the position set up
        bool BookUsable;
    };
    const Case cases[] = {
        {GameSetup::NewGame, "", "", 0, true},
        {GameSetup::Fen, "4k3/8/8/8/8/8/4P3/4K3 b - - 0 30", "", 59, false},
        {GameSetup::Edit, "", ".", 0, false},
    };
    for (const Case& c : cases) {
        PlaySomeGame();
        if (*c.Editor != '\0') {
            CommandMailbox.Line = c.Editor;
            CommandMailbox.Waiting.store(true, std::memory_order_release);
        }
        ASSERT_TRUE(SetUpGame(c.How, c.Fen)) << c.Fen;
        EXPECT_EQ(HistoryLength, c.HalfMoves) << c.Fen;
        EXPECT_EQ(HistoryStart, HistoryLength) << c.Fen;
        EXPECT_EQ(ForwardLimit, c.How == GameSetup::Fen ? 0 : HistoryLength) << c.Fen;
        EXPECT_EQ(PredictedReply.From, 0) << c.Fen;
        EXPECT_EQ(StartFen.empty(), c.How == GameSetup::NewGame) << c.Fen;
        EXPECT_EQ(ScoreHistory[1], 0) << c.Fen;
        EXPECT_FALSE(GameOverFlag) << c.Fen;
        EXPECT_EQ(GameStats.Nodes, 0u) << c.Fen;
        EXPECT_EQ(WhiteClock, TimeControl.BaseTime) << c.Fen;
        EXPECT_EQ(HashTable[0].KeyLow, 0u) << c.Fen;  // emptied
        EXPECT_EQ(HashTable[0].KeyHigh, 0u) << c.Fen;
        EXPECT_EQ(BookUsable, c.BookUsable) << c.Fen;
        EXPECT_EQ(Key[0], HistoryKey[HistoryLength]) << "keys computed: " << c.Fen;
    }
}

TEST_F(GameTest, ARejectedFenLeavesAFreshGame) {
    PlaySomeGame();
    EXPECT_FALSE(SetUpGame(GameSetup::Fen, "8/8/8/8/8/8/8/8 w - - 0 1"));
    EXPECT_EQ(HistoryLength, 0);
    EXPECT_EQ(PositionToFen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(PredictedReply.From, 0);
}

// The set-up tells what it set up, or why it refused the text: as a message box to an xboard
// GUI, on the console in the text dialogue.
TEST_F(GameTest, AFenSetUpReportsInTextAndXboardMode) {
    OutputEnabled = true;
    XboardMode = true;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SetUpGame(GameSetup::Fen, "8/8/8/8/8/8/8/8 w - - 0 1"));
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(),
        "tellusererror Ravenmoor says \"illegal number of kings\"\n8/8/8/8/8/8/8/8 w - - 0 1\n");
    XboardMode = false;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SetUpGame(GameSetup::Fen, "8/8/8/8/8/8/8/8 w - - 0 1"));
    EXPECT_TRUE(SetUpGame(GameSetup::Fen, "4k3/8/8/8/8/8/8/4K3 w K - 0 1"));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("8/8/8/8/8/8/8/8 w - - 0 1\nERROR (illegal number of kings)\n"),
              std::string::npos);
    EXPECT_NE(output.find("4k3/8/8/8/8/8/8/4K3 w - - 0 1\n"
                          "WARNING: (white king side castling is not possible)\n"),
              std::string::npos);
}

TEST_F(GameTest, NewGameLetsTheEnginePlayBlack) {
    ComputerSide = 0;
    SideMovedLast = White;
    StartNewGame();
    EXPECT_EQ(ComputerSide, Black);
    EXPECT_EQ(SideMovedLast, 0);
    // The set-up alone leaves the engine without a side, as after FORCE.
    SetUpGame(GameSetup::NewGame);
    EXPECT_EQ(ComputerSide, 0);
}

TEST_F(GameTest, TheKindOfAMoveDecidesWhatGoesWithIt) {
    ASSERT_TRUE(PlayUserMove("e4"));
    ASSERT_TRUE(PlayUserMove("Nf6"));
    EXPECT_EQ(ForwardLimit, 2);
    EXPECT_STREQ(GameRecord[2].San, "Nf6");
    EXPECT_STREQ(GameRecord[2].Lan, "Ng8-f6");
    EXPECT_STREQ(GameRecord[2].Coordinate, "g8f6");
    // Replayed moves keep the moves still to replay; a new move drops them.
    UndoGameMove();
    UndoGameMove();
    ComputeKeys(0);
    ReplayGameMove();
    EXPECT_EQ(HistoryLength, 1);
    EXPECT_EQ(ForwardLimit, 2);
    UndoGameMove();
    ComputeKeys(0);
    ASSERT_TRUE(PlayUserMove("d4"));
    EXPECT_EQ(ForwardLimit, 1);
    EXPECT_STREQ(GameRecord[1].San, "d4");
    // A move that leaves the king attacked is refused and changes nothing.
    SetUpGame(GameSetup::Fen, "4k3/8/8/8/8/8/4r3/4K3 w - - 0 1");
    const std::string before = PositionToFen();
    EXPECT_FALSE(PlayUserMove("Kd2"));
    EXPECT_EQ(PositionToFen(), before);
    EXPECT_EQ(HistoryLength, HistoryStart);
}

// The engine's book move is announced in lower case, and the record keeps the same text.
TEST_F(GameTest, ABookMoveIsRecordedAsTheEngineAnnouncesIt) {
    ASSERT_TRUE(SetUpGame(GameSetup::Fen, "4k3/P7/8/8/8/8/8/4K3 w - - 0 1"));
    BuildMoveTexts(0);
    std::string coordinate;
    const int index = ParseMoveText("a8=Q", coordinate);
    ASSERT_GE(index, 0);
    PlayBookGameMove(index);
    EXPECT_STREQ(GameRecord[HistoryLength].Coordinate, "a7a8q");
    EXPECT_STREQ(GameRecord[HistoryLength].San, "a8=Q+");
    EXPECT_EQ(ForwardLimit, HistoryLength);
}

TEST_F(GameTest, TheGameEndTestAlsoTellsTheEvaluationAboutCheck) {
    SetUpGame(GameSetup::Fen, "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    ASSERT_TRUE(PlayUserMove("Ra8"));
    EXPECT_TRUE(GameOverFlag);
    EXPECT_TRUE(InCheckFlag);
}

TEST_F(GameTest, MovesTriedFromTheGamePositionLeaveItsEnPassantTargetAlone) {
    // The target comes from the set-up, or from a double step played as a game move.
    struct Case {
        const char* Fen;
        const char* Move;
        const char* Expected;
    };
    const Case cases[] = {
        {"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3", "",
         "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3"},
        {"rnbqkbnr/ppp1pppp/8/8/3p4/8/PPPPPPPP/RNBQKBNR w KQkq - 0 3", "e4",
         "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetUpGame(GameSetup::Fen, c.Fen));
        if (*c.Move != '\0') {
            ASSERT_TRUE(PlayUserMove(c.Move));
        }
        ASSERT_EQ(PositionToFen(), c.Expected);
        const HashKey key = Key[0];
        // What perft and divide do: every move made and taken back at the game position.
        Perft(2);
        ComputeKeys(0);
        EXPECT_EQ(PositionToFen(), c.Expected) << c.Fen;
        EXPECT_EQ(Key[0], key) << c.Fen;
    }
}

// A move of a game read from a file is set up, not played: a mate ends nothing and is not
// announced, and the board is back at ply 0 with its keys, ready for the next loaded move.
TEST_F(GameTest, ALoadedMoveIsRecordedWithoutTheGameEndTest) {
    SetUpGame(GameSetup::Fen, "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    const int index = UserMove("Ra8", MoveReplies::Quiet);
    ASSERT_GE(index, 0);
    PlayGameMove(index, TableMoveText(index), GameMoveKind::Loaded);
    EXPECT_FALSE(GameOverFlag);
    EXPECT_EQ(Ply, 0);
    EXPECT_EQ(HistoryLength, HistoryStart + 1);
    EXPECT_EQ(ForwardLimit, HistoryLength);
    EXPECT_EQ(std::string(GameRecord[HistoryLength].Coordinate), "a1a8");
    EXPECT_EQ(Key[0], HistoryKey[HistoryLength]);
}

}  // namespace
