// FEN set-up: accepted texts with their warnings, rejected texts with their messages, and the
// FEN written back.

#include "board/fen.h"

#include <gtest/gtest.h>

#include <string>

#include "board/board_editor.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/position.h"
#include "shell/channels.h"
#include "support/engine.h"

namespace {

// Feeds FEN texts to SetupFromFen and checks the return value, the error or warning text and the
// state that results. Tables cover the rejected and accepted texts, and PositionToFen turns the
// board back into text for comparison. Accepted positions get their keys from ComputeKeys before
// they are written back or played from. Output is off by default, so only the message test, which
// captures it, switches it on.
class FenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        OutputEnabled = false;
    }
    void TearDown() override {
        OutputEnabled = true;
        XboardMode = false;
    }
};

// The initial position serves both as an accepted text and as the state expected after every
// rejection.
constexpr const char* Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

struct RejectedFen {
    const char* Fen;
    const char* Error;
};

// Accepted texts: the FEN the engine writes back and the warning raised (the last one).
struct AcceptedFen {
    const char* Fen;
    // This differs from Fen where set-up drops a castling right or en-passant target, or adjusts
    // the counters.
    const char* WrittenBack;
    const char* Warning;
};

}  // namespace

TEST_F(FenTest, RejectedTextsGiveTheirReasonAndLeaveTheInitialPosition) {
    const RejectedFen cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
         "illegal FEN string: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"},
        {"8/8/8/8/8/8/8/8 w - - 0 1", "illegal number of kings"},
        {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "illegal number of kings"},
        {"4k3/8/8/8/8/8/PPPPPPPP/P3K3 w - - 0 1", "pawn in row 1 or 8"},
        {"4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1", "too much white pawns"},
        {"4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1", "too much black pawns"},
        {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "pawn in row 1 or 8"},
        {"4k3/8/8/8/8/8/8/4K3/8 w - - 0 1", "too much \"/\" characters"},
        {"4k3/8/8/8/8/8/8/4K4 w - - 0 1", "too much pieces or empty fields in a row"},
        {"4k3/8/8/8/8/8/8/4K2 w - - 0 1", "incomplete FEN string"},
        {"4k3/8/8/8/8/8/8 w - - 0 1", "incomplete FEN string"},
        {"4k3/8/8/8/8/8/8/4K2X w - - 0 1", "illegal character in FEN string"},
        {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "wrong character for side to move"},
        {"4k3/8/8/8/8/8/8/4K3 w", "incomplete FEN string"},
        {"4k3/8/8/8/8/8/8/4K3 w X - 0 1", "wrong character in casteling rights"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e4 0 1", "illegal ep target"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq e3 0 1", "illegal ep target"},
        {"4k3/8/8/8/8/8/8/4K3 w - z9 0 1", "illegal ep target"},
        {"R3k3/8/8/8/8/8/8/4K3 w - - 0 1", "white to move but black king in check"},
        {"4k3/8/8/8/8/8/8/r3K3 b - - 0 1", "black to move but white king in check"},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 502", "move number too high"},
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 501", "move number too high"},
        // Move numbers far beyond the game history must not overflow on the way.
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 2147483647", "move number too high"},
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 1073741825", "move number too high"},
        {"QQQQkQQQ/QQQQQQQQ/Q7/8/8/8/8/4K3 w - - 0 1", "too much white pieces"},
        // Every kind of piece giving the check of the side not to move.
        {"4k3/3P4/8/8/8/8/8/4K3 w - - 0 1", "white to move but black king in check"},
        {"4k3/8/8/8/8/8/5p2/4K3 b - - 0 1", "black to move but white king in check"},
        {"4k3/8/3N4/8/8/8/8/4K3 w - - 0 1", "white to move but black king in check"},
        {"4k3/8/8/8/B7/8/8/4K3 w - - 0 1", "white to move but black king in check"},
        {"4k3/8/8/8/4q3/8/8/4K3 b - - 0 1", "black to move but white king in check"},
        {"4k3/8/8/8/8/8/8/q3K3 b - - 0 1", "black to move but white king in check"},
        {"8/8/8/8/8/8/3k4/4K3 w - - 0 1", "white to move but black king in check"},
        {"4k3/8/8/8/8/NNN5/PPPPPPPP/4K3 w - - 0 1", "illegal number of white pawns or knights"},
        {"4k3/8/8/8/8/QQ6/PPPPPPPP/4K3 w - - 0 1", "illegal number of white pawns or queens"},
    };
    for (const RejectedFen& c : cases) {
        // The check alone gives the same reason and leaves the position alone.
        ASSERT_TRUE(SetupFromFen("4k3/8/8/8/8/8/8/4K3 b - - 3 40"));
        EXPECT_EQ(FenRefusal(c.Fen), c.Error) << c.Fen;
        EXPECT_EQ(PositionToFen(), "4k3/8/8/8/8/8/8/4K3 b - - 3 40");
        EXPECT_EQ(HistoryLength, 79);

        EXPECT_FALSE(SetupFromFen(c.Fen)) << c.Fen;
        EXPECT_EQ(FenError, c.Error) << c.Fen;
        EXPECT_EQ(PositionToFen(), Start) << c.Fen;
        EXPECT_EQ(HistoryLength, 0);
        // The initial position whole: its queens counted (the evaluation's endgame test).
        EXPECT_EQ(QueenCount[0] + QueenCount[1], 2) << c.Fen;
        EXPECT_TRUE(BoardIsConsistent());
    }
}

TEST_F(FenTest, AcceptedTextsWithTheirWarnings) {
    const AcceptedFen cases[] = {
        {Start, Start, ""},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
         "ep capture is not possible"},
        {"rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3",
         "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3", ""},
        // Castling letters are checked against the pieces; the last warning is shown.
        {"r2k3r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "r2k3r/8/8/8/8/8/8/R3K2R w KQ - 0 1",
         "black queen side castling is not possible"},
        {"4k3/8/8/8/8/8/8/4K3 w qkQK - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
         "white king side castling is not possible"},
        // A target behind the side to move cannot come from the opponent's double step.
        {"4k3/8/8/8/3pP3/8/8/4K3 w - e3 0 1", "4k3/8/8/8/3pP3/8/8/4K3 w - - 0 1",
         "ep capture is not possible"},
        // Half-move number 4 minus the clock 5 is below 1: the number becomes 0.
        {"4k3/8/8/8/8/8/8/4K3 w - - 5 3", "4k3/8/8/8/8/8/8/4K3 w - - 5 1", ""},
        {"4k3/8/8/8/8/8/8/4K3 b - - 3 40", "4k3/8/8/8/8/8/8/4K3 b - - 3 40", ""},
        {"4k3/8/8/8/8/8/8/4K3 w - -", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", ""},
        {"4k3/8/8/8/8/8/8/4K3 w - - x 9", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", ""},
        {"  4k3/8/8/8/8/8/8/4K3 W - - 0 7  ", "4k3/8/8/8/8/8/8/4K3 w - - 0 7", ""},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 501", "4k3/8/8/8/8/8/8/4K3 w - - 0 501", ""},
        // A half-move clock beyond any game's length is held at the length of the longest game.
        {"4k3/8/8/8/8/8/8/4K3 w - - 2147483647 2", "4k3/8/8/8/8/8/8/4K3 w - - 1000 1", ""},
        {"4k3/8/8/8/8/8/8/4K3 w - - 1000 2", "4k3/8/8/8/8/8/8/4K3 w - - 1000 1", ""},
        // The side to move may stand in check; a blocked line gives none.
        {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", "4k3/8/8/8/8/8/8/r3K3 w - - 0 1", ""},
        {"4k3/8/8/8/8/8/8/r1N1K3 b - - 0 1", "4k3/8/8/8/8/8/8/r1N1K3 b - - 0 1", ""},
        {"4k3/8/8/1b6/8/3P4/8/5K2 b - - 0 1", "4k3/8/8/1b6/8/3P4/8/5K2 b - - 0 1", ""},
    };
    for (const AcceptedFen& c : cases) {
        EXPECT_EQ(FenRefusal(c.Fen), "") << c.Fen;
        ASSERT_TRUE(SetupFromFen(c.Fen)) << c.Fen << ": " << FenError;
        ComputeKeys(0);
        EXPECT_EQ(PositionToFen(), c.WrittenBack) << c.Fen;
        EXPECT_EQ(FenWarning, c.Warning) << c.Fen;
        EXPECT_EQ(StartFen, c.WrittenBack);
        EXPECT_TRUE(BoardIsConsistent());
    }
    ASSERT_TRUE(SetupFromFen("4k3/8/8/8/8/8/8/4K3 b - - 3 40"));
    EXPECT_EQ(HistoryLength, 79);
    EXPECT_EQ(HistoryStart, 79);
    EXPECT_EQ(HalfMoveCount, 79);
    EXPECT_EQ(FiftyCount[79], 3);
    // The held clock goes on counting without overflow when moves are made from it.
    ASSERT_TRUE(SetupFromFen("4k3/8/8/8/8/8/8/4K3 w - - 2147483647 2"));
    ComputeKeys(0);
    GenerateMoves(1);
    MakeMove(ListStart[0]);
    EXPECT_EQ(FiftyCount[HistoryLength + 1], MaxHistoryLength + 1);
    TakeBack(ListStart[0]);
}

TEST_F(FenTest, SetUpStateFollowsTheText) {
    ASSERT_TRUE(SetupFromFen("r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1"));
    EXPECT_EQ(SideToMove, Black);
    // Castling rights are kept as touch counts, where 0 means the king or rook counts as unmoved.
    // A missing right is marked on its rook: Q and k are absent, so a1 and h8 get 1 while the
    // kings stay at 0 for their other side.
    EXPECT_EQ(TouchCount[E1], 0);
    EXPECT_EQ(TouchCount[H1], 0);
    EXPECT_EQ(TouchCount[A1], 1);
    EXPECT_EQ(TouchCount[H8], 1);
    EXPECT_EQ(TouchCount[A8], 0);
    // Each side's king stands in slot 1 of its piece list; move generation tests elsewhere read
    // the king's square from there.
    EXPECT_EQ(PieceList[0][1], E1);
    EXPECT_EQ(PieceList[1][1], E8);
    EXPECT_EQ(MaterialBalance[0], 0);
    // This total adds both sides, hence four rooks, whereas the balance above is a difference and
    // comes to 0.
    EXPECT_EQ(PieceMaterial[0], 4 * PieceValue[Rook]);
    ASSERT_TRUE(SetupFromFen("Q3k3/8/8/8/8/8/8/4K3 b - - 0 1"));
    // The balance is seen from the side to move. Black is to move and White has the extra queen,
    // so the value is negative.
    EXPECT_EQ(MaterialBalance[0], -PieceValue[Queen]);
    EXPECT_EQ(QueenCount[0], 1);
    // The a8 queen attacks e8 along the empty row, so the side to move starts in check.
    EXPECT_EQ(CheckFlag[HistoryLength], 1);
}
