// Attack detection, the order and scores of generated moves, the tactical list and picking.

#include "board/move_gen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/make_move.h"
#include "board/notation.h"
#include "board/position.h"
#include "params/parameters.h"
#include "shell/channels.h"
#include "support/engine.h"
#include "support/fen_setup.h"

namespace {

class MoveGenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        OutputEnabled = false;
        ClearOrderingHints();
    }
    void TearDown() override {
        ClearOrderingHints();
        OutputEnabled = true;
    }
    // The current ply's list in coordinate notation.
    static std::vector<std::string> ListTexts() {
        std::vector<std::string> texts;
        for (int i = ListStart[Ply]; i < ListStart[Ply + 1]; ++i)
            texts.push_back(MoveToCoordinate(i));
        return texts;
    }
    static const Move* Find(const std::string& coordinate) {
        for (int i = ListStart[Ply]; i < ListStart[Ply + 1]; ++i)
            if (MoveToCoordinate(i) == coordinate) return &MoveList[i];
        return nullptr;
    }
};

}  // namespace

TEST_F(MoveGenTest, InitialPositionOrderFollowsPieceListsAndDirections) {
    GenerateMoves(1);
    const std::vector<std::string> expected = {
        "h2h3", "h2h4", "g2g3", "g2g4", "f2f3", "f2f4", "e2e3", "e2e4", "d2d3", "d2d4",
        "c2c3", "c2c4", "b2b3", "b2b4", "a2a3", "a2a4", "g1f3", "g1h3", "b1a3", "b1c3"};
    EXPECT_EQ(ListTexts(), expected);
    EXPECT_EQ(Find("e2e4")->Ep, 45);
}

TEST_F(MoveGenTest, PromotionsComeAsQueenKnightBishopRook) {
    SetUpFen("1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    GenerateMoves(1);
    const std::vector<std::string> texts = ListTexts();
    const std::vector<std::string> promotions(texts.begin(), texts.begin() + 8);
    EXPECT_EQ(promotions, (std::vector<std::string>{"a7a8Q", "a7a8N", "a7a8B", "a7a8R", "a7b8Q",
                                                    "a7b8N", "a7b8B", "a7b8R"}));
    const Move* capture = Find("a7b8N");
    EXPECT_EQ(capture->Captured, Rook);
    EXPECT_EQ(capture->Score, KnightValue + RookValue - PawnValue / CaptureOrder);
    EXPECT_EQ(Find("a7a8Q")->Score, QueenValue - PawnValue / CaptureOrder);
    // The tactical list keeps only the queen promotions.
    GenerateMoves(0);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"a7a8Q", "a7b8Q"}));
}

TEST_F(MoveGenTest, KingsAreNeverCapturedButCountAsAttacked) {
    SetUpFen("R3k3/8/8/8/8/8/8/4K3 b - - 0 1");
    EXPECT_TRUE(IsAttacked(E8, White));
    SideToMove = White;  // as if White were to move in this position
    GenerateMoves(1);
    EXPECT_EQ(Find("a8e8"), nullptr);
    EXPECT_NE(Find("a8d8"), nullptr);
    SideToMove = Black;
}

TEST_F(MoveGenTest, AttacksOfEveryKind) {
    SetUpFen("4k3/8/8/3p4/8/2N5/8/R3K2B w - - 0 1");
    EXPECT_TRUE(IsAttacked(53, Black));   // the d5 pawn attacks c4
    EXPECT_TRUE(IsAttacked(55, Black));   // and e4
    EXPECT_FALSE(IsAttacked(54, Black));  // but not d4 in front of it
    EXPECT_TRUE(IsAttacked(51, White));   // the c3 knight attacks a4
    EXPECT_TRUE(IsAttacked(91, White));   // the a1 rook attacks a8 up the open file
    EXPECT_TRUE(IsAttacked(46, White));   // the h1 bishop attacks f3
    EXPECT_FALSE(IsAttacked(75, White));  // nothing attacks e6 ...
    EXPECT_FALSE(IsAttacked(73, White));  // ... nor c6, behind the d5 pawn on the bishop's line
    EXPECT_TRUE(IsAttacked(34, White));   // the e1 king attacks d2
    EXPECT_FALSE(IsAttacked(45, White));  // but not e3, two steps away
}

TEST_F(MoveGenTest, CastlingNeedsUntouchedSquaresAndSafePassage) {
    SetUpFen("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    GenerateMoves(1);
    EXPECT_EQ(Find("e1g1")->Castle, 1);
    EXPECT_EQ(Find("e1c1")->Castle, 2);
    EXPECT_EQ(Find("e1g1")->Score, BonusCasteling);
    // A rook on f8 covers f1: no king-side castling, queen side still fine.
    SetUpFen("4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    GenerateMoves(1);
    EXPECT_EQ(Find("e1g1"), nullptr);
    EXPECT_NE(Find("e1c1"), nullptr);
    // b1 attacked does not matter, b1 occupied does.
    SetUpFen("1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    GenerateMoves(1);
    EXPECT_NE(Find("e1c1"), nullptr);
    SetUpFen("4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1");
    GenerateMoves(1);
    EXPECT_EQ(Find("e1c1"), nullptr);
}

// The classic tactical list (the search's QuiescenceNoCastling addition leaves castling out).
TEST_F(MoveGenTest, TacticalListKeepsCapturesCastlingAndEnPassant) {
    QuiescenceNoCastling = false;
    SetUpFen("4k3/8/8/3pP3/8/8/8/R3K2R w KQ d6 0 2");
    GenerateMoves(0);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"e5d6", "e1g1", "e1c1"}));
    const Move* enPassant = Find("e5d6");
    EXPECT_EQ(enPassant->Captured, Pawn);
    EXPECT_EQ(enPassant->Ep, 64);
    EXPECT_GT(enPassant->Score, -32000);
}

TEST_F(MoveGenTest, TacticalListIsTheFullListsCapturesQueenPromotionsAndCastlingInOrder) {
    // Pawns on the edge files with men beside them across the board's edge, promotions of both
    // sides with and without captures, and both sides to move. The classic list, with castling.
    QuiescenceNoCastling = false;
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
        "n1n4k/1P5P/p6P/P5pp/pp5P/7p/P1p5/1N2K1N1 w - - 0 1",
        "n1n4k/1P5P/p6P/P5pp/pp5P/7p/P1p5/1N2K1N1 b - - 0 1",
        "4k3/8/8/3pP3/8/8/8/R3K2R w KQ d6 0 2",
    };
    for (const char* fen : fens) {
        SetUpFen(fen);
        GenerateMoves(1);
        std::vector<std::string> expected;
        for (int i = ListStart[Ply]; i < ListStart[Ply + 1]; ++i) {
            const Move& m = MoveList[i];
            if (m.Promotion == Queen || (m.Promotion == 0 && (m.Captured != 0 || m.Castle != 0)))
                expected.push_back(MoveToCoordinate(i));
        }
        GenerateMoves(0);
        EXPECT_EQ(ListTexts(), expected) << fen;
    }
}

TEST_F(MoveGenTest, ScoresCarryCaptureValueAndOrderingBonuses) {
    SetUpFen("4k3/8/8/3q4/8/2N5/8/4K3 w - - 0 1");
    Killer1[0] = {E1, 26};  // Ke1-f1
    Killer2[0] = {E1, 24};  // Ke1-d1
    PvMove[0] = {43, 51};   // Nc3-a4
    GenerateMoves(1);
    EXPECT_EQ(Find("c3d5")->Score, QueenValue - KnightValue / CaptureOrder);
    EXPECT_EQ(Find("e1f1")->Score, BonusKiller1);
    EXPECT_EQ(Find("e1d1")->Score, BonusKiller2);
    EXPECT_EQ(Find("c3a4")->Score, BonusPV);
    EXPECT_EQ(Find("c3b1")->Score, 0);
    // Knight to e4, queen takes it, and the pawn that takes back gets the recapture bonus.
    SetUpFen("4k3/8/8/3q4/8/2N2P2/8/4K3 w - - 0 1");
    for (const char* move : {"c3e4", "d5e4"}) {
        GenerateMoves(1);
        ASSERT_NE(Find(move), nullptr) << move;
        MakeMove(static_cast<int>(Find(move) - MoveList.data()));
    }
    GenerateMoves(1);
    EXPECT_EQ(Find("f3e4")->Score, QueenValue - PawnValue / CaptureOrder + BonusLastCapture);
    EXPECT_EQ(Find("e1e2")->Score, 0);
}

TEST_F(MoveGenTest, PickBestMoveTakesHighestFirstAndMarksIt) {
    SetUpFen("4k3/8/8/3q4/8/2N5/8/4K3 w - - 0 1");
    GenerateMoves(1);
    const int best = PickBestMove();
    EXPECT_EQ(MoveToCoordinate(best), "c3d5");
    EXPECT_EQ(MoveList[best].Score, -32000);
    // Equal scores: the first in list order wins.
    const int next = PickBestMove();
    for (int i = ListStart[0]; i < next; ++i) EXPECT_LE(MoveList[i].Score, 0);
    for (int i = ListStart[0]; i < ListStart[1]; ++i) MoveList[i].Score = -32000;
    EXPECT_EQ(PickBestMove(), -1);
}

TEST_F(MoveGenTest, PickBestMoveGivesTheFirstHighestThroughRunsOfEqualScores) {
    // Scores with long runs of ties, as the quiet moves have, and a raised score before the first
    // pick: every pick must be the first unpicked move of the highest score, as a full scan finds.
    SetUpFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    const std::vector<std::vector<int>> patterns = {
        {0}, {5, 0, 0, 7, 0}, {0, 3, 3, 0, 3, 9, 0}, {-4, 0, 2, 2, -4, 0}, {1, 2, 3}};
    for (const auto& pattern : patterns) {
        GenerateMoves(1);
        const int start = ListStart[Ply], end = ListStart[Ply + 1];
        for (int i = start; i < end; ++i) MoveList[i].Score = pattern[(i - start) % pattern.size()];
        MoveList[end - 1].Score = 100;
        std::vector<int> scores;
        for (int i = start; i < end; ++i) scores.push_back(MoveList[i].Score);
        for (int picks = 0; picks < end - start; ++picks) {
            int expected = -1;
            for (int i = 0; i < end - start; ++i)
                if (scores[i] > -32000 && (expected < 0 || scores[i] > scores[expected]))
                    expected = i;
            ASSERT_EQ(PickBestMove(), start + expected) << "pick " << picks;
            scores[expected] = -32000;
        }
        EXPECT_EQ(PickBestMove(), -1);
    }
}

TEST_F(MoveGenTest, RemoveIllegalMovesKeepsOrderAndDropsPinnedMoves) {
    SetUpFen("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1");
    GenerateMoves(1);
    RemoveIllegalMoves(0);
    for (int i = ListStart[0]; i < ListStart[1]; ++i) EXPECT_NE(MoveList[i].From, 35);
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"e1d2", "e1f2", "e1d1", "e1f1"}));
}

TEST_F(MoveGenTest, AMoveSaidNotToExposeTheKingNeverDoes) {
    // Out of check, positions with pins, discovered lines and an en-passant capture that opens a
    // diagonal through the victim's square (e5xd6 uncovers b7-g2, though e5 is on no line to g2).
    const char* fens[] = {
        "4k3/1b6/8/3pP3/8/8/6K1/8 w - d6 0 2",
        "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    };
    for (const char* fen : fens) {
        SetUpFen(fen);
        const int mover = SideToMove;
        const Square king = PieceList[SideIndex(mover)][1];
        ASSERT_FALSE(InCheck(mover)) << fen;
        GenerateMoves(1);
        for (int i = ListStart[0]; i < ListStart[1]; ++i) {
            const std::string text = MoveToCoordinate(i);
            const bool mayExpose = MayExposeKing(MoveList[i], king);
            MakeMove(i);
            const bool attacked = InCheck(mover);
            TakeBack(i);
            EXPECT_TRUE(mayExpose || !attacked) << fen << " " << text;
            if (text == "e5d6") {
                EXPECT_TRUE(attacked && mayExpose);
            }
        }
    }
}

TEST_F(MoveGenTest, NullMoveStandsFirstInItsPly) {
    const int index = AddNullMove();
    EXPECT_EQ(index, ListStart[0]);
    EXPECT_EQ(ListStart[1], index + 1);
    EXPECT_EQ(MoveList[index].From, E1);
    EXPECT_EQ(MoveList[index].To, E1);
}
