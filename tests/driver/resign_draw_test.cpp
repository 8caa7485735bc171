/*
 * Checks when the engine resigns, offers a draw and answers an offer, without running a search. A
 * fixed position is set up with the engine to move, scores are handed in as if its own moves had
 * just been found, and the captured output shows what it decided. The board stands still while
 * HistoryLength advances, so the material stays as the position gives it and the run of scores is
 * what changes. Settings, clocks and counters are shared globals, so the fixture resets the engine
 * before a test and the table loops reset it again before each case.
 */
#include "driver/resign_draw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/game_status.h"
#include "board/position.h"
#include "driver/game_control.h"
#include "driver/thinking.h"
#include "driver/time_control.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "support/engine.h"
#include "support/fen_setup.h"

namespace {

// White (the engine) is a queen and a rook down, with pawns: a position worth resigning.
constexpr const char* LostForWhite = "r2qk3/ppp2ppp/8/8/8/8/PPP2PPP/4K3 w - - 0 1";
// Move number 30 with White to move means that both sides have already made 29 moves. Under the
// level of two moves per period used with it, the first period is long over, while the board is
// the same as above.
constexpr const char* LostForWhiteLater = "r2qk3/ppp2ppp/8/8/8/8/PPP2PPP/4K3 w - - 0 30";
constexpr const char* LostForBlack = "4k3/ppp2ppp/8/8/8/8/PPP2PPP/R2QK3 b - - 0 1";
// The same for White with its queen kept, and with only seven men.
constexpr const char* LostWithQueen = "r2qk3/ppp2ppp/8/8/8/8/PPP2PPP/3QK3 w - - 0 1";
constexpr const char* LostFewMen = "r2qk3/p7/8/8/8/8/PP6/4K3 w - - 0 1";

class ResignDrawTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }

    // The position with the engine to move, under `level`.
    void Position(const std::string& fen, const std::string& level) {
        // What the set-up prints is captured and dropped, so it cannot mix with the GUI lines the
        // tests compare. ComputerSide has to be set after the FEN, whose side to move decides
        // which colour the engine plays.
        testing::internal::CaptureStdout();
        SetUpFen(fen);
        SetLevel(level);
        ComputerSide = SideToMove;
        testing::internal::GetCapturedStdout();
    }

    // The GUI lines AfterOwnMove sends for each score in turn; each call is one more own move
    // (two half-moves later than the one before).
    std::string AfterMoves(const std::vector<int>& scores) {
        testing::internal::CaptureStdout();
        for (int score : scores) {
            HistoryLength += 2;
            AfterOwnMove(score);
            // After a resignation the remaining scores are not handed in, so the returned text
            // holds the result once.
            if (GameOverFlag) break;
        }
        return testing::internal::GetCapturedStdout();
    }
};

// With ResignValue at 500, scores of -600 and -700 count and -400 does not. In the row with the
// better score the run goes 1, 2, back to 0, then 1, 2, and stays under the ResignCount of 3. The
// rows silenced by another condition carry four scores of -900, one more than needed, so the
// scores cannot be what holds the resignation back.
TEST_F(ResignDrawTest, ResignsOnlyWhenEveryConditionHolds) {
    struct Case {
        const char* Name;
        const char* Fen;
        // An xboard level command: moves per period (0 for the whole game), base time in minutes,
        // increment in seconds. "level 2 2 0" thus allows a minute a move, slow enough to resign
        // with ResignInBlitz off.
        std::string Level;
        bool Blitz;   // ResignInBlitz
        bool Ponder;  // PonderSwitch
        bool Uci;
        int Value;  // ResignValue
        std::vector<int> Scores;
        std::string Expected;  // the GUI output
    };
    const std::string white = "0-1 {Ravenmoor resigns with white}\n";
    const std::string black = "1-0 {Ravenmoor resigns with black}\n";
    const std::vector<Case> cases = {
        {"three low scores, white",
         LostForWhite,
         "level 0 5 0",
         true,
         false,
         false,
         500,
         {-600, -700, -800},
         white},
        {"three low scores, black",
         LostForBlack,
         "level 0 5 0",
         true,
         false,
         false,
         500,
         {-900, -900, -900},
         black},
        {"two are not enough",
         LostForWhite,
         "level 0 5 0",
         true,
         false,
         false,
         500,
         {-600, -700},
         ""},
        {"a better score starts the count again",
         LostForWhite,
         "level 0 5 0",
         true,
         false,
         false,
         500,
         {-600, -700, -400, -600, -600},
         ""},
        {"still a queen",
         LostWithQueen,
         "level 0 5 0",
         true,
         false,
         false,
         500,
         {-900, -900, -900, -900},
         ""},
        {"seven men",
         LostFewMen,
         "level 0 5 0",
         true,
         false,
         false,
         500,
         {-900, -900, -900, -900},
         ""},
        {"blitz without ResignInBlitz",
         LostForWhite,
         "level 0 5 0",
         false,
         false,
         false,
         500,
         {-900, -900, -900, -900},
         ""},
        {"a slow moves-per-time level",
         LostForWhiteLater,
         "level 2 2 0",
         false,
         false,
         false,
         500,
         {-900, -900, -900},
         white},
        {"its first period",
         LostForWhite,
         "level 40 120 0",
         false,
         false,
         false,
         500,
         {-900, -900, -900, -900},
         ""},
        {"pondering",
         LostForWhite,
         "level 0 5 0",
         true,
         true,
         false,
         500,
         {-900, -900, -900, -900},
         ""},
        {"UCI", LostForWhite, "level 0 5 0", true, false, true, 500, {-900, -900, -900, -900}, ""},
        {"resigning off",
         LostForWhite,
         "level 0 5 0",
         true,
         false,
         false,
         0,
         {-900, -900, -900, -900},
         ""},
    };
    for (const Case& c : cases) {
        // A case that resigns leaves GameOverFlag set, which would stop the next AfterMoves after
        // its first score.
        ResetEngine();
        Position(c.Fen, c.Level);
        ResignInBlitz = c.Blitz;
        PonderSwitch = c.Ponder;
        UciMode = c.Uci;
        ResignValue = c.Value;
        ResignCount = 3;
        EXPECT_EQ(AfterMoves(c.Scores), c.Expected) << c.Name;
        EXPECT_EQ(GameOverFlag, !c.Expected.empty()) << c.Name;
        // The resignation is the game's result comment too.
        if (!c.Expected.empty()) {
            // ResultComment holds just the text between the braces, without the 0-1 or 1-0 in
            // front of it.
            EXPECT_NE(c.Expected.find("{" + ResultComment + "}"), std::string::npos) << c.Name;
        }
        // The next case runs its set-up before it assigns UciMode, so the switch must be off again
        // by then.
        UciMode = false;
    }
}

TEST_F(ResignDrawTest, AMoveTheEngineDidNotSearchBreaksItsCount) {
    Position(LostForWhite, "level 0 5 0");
    ResignInBlitz = true;
    ResignValue = 500;
    AfterMoves({-900, -900});
    // A book or typed move for White: the run of lost-looking scores is broken.
    ResetResignCounter(White);
    // Without the reset, the first of these scores would be the third in a row and bring the
    // resignation. They count as one and two instead, and the single score below completes the new
    // run.
    EXPECT_EQ(AfterMoves({-900, -900}), "");
    EXPECT_EQ(AfterMoves({-900}), "0-1 {Ravenmoor resigns with white}\n");
}

TEST_F(ResignDrawTest, FifteenDrawishMovesOfferOneDrawThenTheCountStartsAgain) {
    Position("4k3/8/1p1p1p1p/pPpPpPpP/P1P1P1P1/8/8/4K3 w - - 0 1", "level 0 5 0");
    OfferDraw = true;
    // 1100 is exactly 1.1 times 1000, the smallest lead on the clock that still allows an offer.
    WhiteClock = 1100;
    BlackClock = 1000;
    const std::vector<int> drawish(14, 3);
    // Fourteen scores are one short of an offer. Then -10, the lowest score that still counts as
    // drawish, is the fifteenth. The offer empties the count, so fourteen more stay silent until
    // 5, the highest drawish score, brings the second offer.
    EXPECT_EQ(AfterMoves(drawish), "");
    EXPECT_EQ(AfterMoves({-10}), "offer draw\n");
    EXPECT_EQ(AfterMoves(drawish), "");
    EXPECT_EQ(AfterMoves({5}), "offer draw\n");
    // A score outside [-10, 5] starts again from nothing; so does a clock behind the other's.
    EXPECT_EQ(AfterMoves(std::vector<int>(10, 0)), "");
    EXPECT_EQ(AfterMoves({6}), "");
    EXPECT_EQ(AfterMoves(std::vector<int>(15, 0)), "offer draw\n");
    WhiteClock = 1000;
    BlackClock = 1000;
    EXPECT_EQ(AfterMoves(std::vector<int>(16, 0)), "");  // 1000 < 1100: no offer
    // The clock is far ahead again and twenty scores are more than enough, so the switch alone
    // keeps the engine silent.
    OfferDraw = false;
    WhiteClock = 5000;
    EXPECT_EQ(AfterMoves(std::vector<int>(20, 0)), "");
}

// Each refusing row changes one value of the first row, so the condition it names is the one that
// decides. A clock of 1400 against 1000 is enough and 1399 is not. Under the xboard protocol a
// draw is accepted by offering one in return, hence "offer draw" as the positive answer.
TEST_F(ResignDrawTest, DrawOffersAreAnsweredByTheSettingTheClocksAndTheLastOwnScore) {
    struct Case {
        const char* Name;
        bool Accept;    // AcceptDraw
        int OwnClock;   // the engine plays White
        int Score;      // of its last move
        int OutOfBook;  // its moves since the book
        bool OpponentMovedSince;
        const char* Expected;
    };
    const std::vector<Case> cases = {
        {"everything holds", true, 1400, 0, 20, false, "offer draw"},
        {"the opponent moved since", true, 1400, 0, 20, true, "offer draw"},
        {"AcceptDraw off", false, 1400, 0, 20, false, "i want to play on"},
        {"clock not 1.4 times the other", true, 1399, 0, 20, false, "i want to play on"},
        {"the engine stands better", true, 1400, 6, 20, false, "i want to play on"},
        {"just out of the book", true, 1400, 0, 10, false, "i want to play on"},
    };
    for (const Case& c : cases) {
        ResetEngine();
        Position("4k3/8/1p1p1p1p/pPpPpPpP/P1P1P1P1/8/8/4K3 w - - 0 1", "level 0 5 0");
        AcceptDraw = c.Accept;
        WhiteClock = c.OwnClock;
        BlackClock = 1000;
        OutOfBookMoves[0] = c.OutOfBook;
        // Hands in the score of the engine's last move. The returned text is ignored, so the
        // comparison below sees the answer alone.
        AfterMoves({c.Score});
        // If the opponent has replied, the history is one half-move longer and White is to move,
        // so the engine's own score belongs to the half-move before the last. Otherwise its own
        // move is the latest and Black is to move.
        if (c.OpponentMovedSince) {
            ++HistoryLength;
            SideToMove = White;
        } else {
            SideToMove = Black;
        }
        testing::internal::CaptureStdout();
        AnswerDrawOffer();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(c.Expected) + "\n") << c.Name;
    }
}

}  // namespace
