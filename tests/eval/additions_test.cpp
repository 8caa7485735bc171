// The evaluation's additions of [EVAL ADDITIONS]: the reach each piece kind counts for its
// mobility (the same from the square control's walk and from the endgame's own count), the
// attack units on a king and their penalty, the passed-pawn additions and the tempo, each
// worked out by hand from the built-in weights.

#include "eval/additions.h"

#include <gtest/gtest.h>

#include "eval/eval_state.h"
#include "eval/pawns.h"
#include "eval_test_support.h"

namespace {

using EvalAdditions = EvalTest;

struct MobilityCase {
    const char* Name;
    const char* Fen;
    int White[4];  // knights, bishops, rooks, queens
    int Black[4];
};

// clang-format off
constexpr MobilityCase MobilityCases[] = {
    // Knight d4: e2 holds its own pawn, b5 the c6 pawn attacks; c6 itself may be taken.
    {"knight", "4k3/8/2p5/8/3N4/8/4P3/4K3 w - - 0 1", {6, 0, 0, 0}, {0, 0, 0, 0}},
    // Bishop c1: b2-a3 and d2-h6 (7). Rook a1: a2 up to the pawn it may take on a7 (6), and b1
    // before its own bishop (1).
    {"bishop and rook", "4k3/p7/8/8/8/8/8/R1B1K3 w - - 0 1", {0, 7, 7, 0}, {0, 0, 0, 0}},
    // Black queen d5: 27 squares on an empty board less d4, which the pawn e3 guards (the
    // ray goes on past it).
    {"black queen", "4k3/8/8/3q4/8/4P3/8/4K3 b - - 0 1", {0, 0, 0, 0}, {0, 0, 0, 26}},
};
// clang-format on

TEST_F(EvalAdditions, MobilityCountsTheSquaresEachKindReaches) {
    PieceMobility = true;
    constexpr int Kinds[4] = {Knight, Bishop, Rook, Queen};
    for (const MobilityCase& c : MobilityCases) {
        SetUpPosition(c.Fen);
        BuildEvaluationMaps(true);
        const auto fromControl = MobilityCount;
        MobilityCount = {};
        CountMobility();
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(fromControl[0][Kinds[k]], c.White[k]) << c.Name << " kind " << Kinds[k];
            EXPECT_EQ(fromControl[1][Kinds[k]], c.Black[k]) << c.Name << " kind " << Kinds[k];
            EXPECT_EQ(MobilityCount[0][Kinds[k]], c.White[k]) << c.Name << " (endgame count)";
            EXPECT_EQ(MobilityCount[1][Kinds[k]], c.Black[k]) << c.Name << " (endgame count)";
        }
    }
}

TEST_F(EvalAdditions, KingAttackNeedsTwoPiecesAndGrowsWithTheSquare) {
    KingAttack = true;
    // Queen h5 hits h7 and f7 (5 units each), knight g5 the same two (2 each): 14 units.
    SetUpPosition("6k1/5ppp/8/6NQ/8/8/8/4K3 w - - 0 1");
    BuildEvaluationMaps(true);
    EXPECT_EQ(KingAttackUnits[0], 14);
    EXPECT_EQ(KingAttackers[0], 2);
    EXPECT_EQ(KingAttackers[1], 0);
    EXPECT_EQ(KingAttackPenalty(14, 2), 8 * 14 * 14 / 64);
    EXPECT_EQ(MiddlegameAdditions(), 24);
    // One piece alone is no attack; beyond 60 units the penalty stays.
    EXPECT_EQ(KingAttackPenalty(40, 1), 0);
    EXPECT_EQ(KingAttackPenalty(200, 3), KingAttackPenalty(60, 3));
    KingAttack = false;
    EXPECT_EQ(MiddlegameAdditions(), 0);
}

TEST_F(EvalAdditions, PassedPawnGainsByRankKingsAndAFreePath) {
    // White pawn e6 in an endgame with a knight on h1: rank share 10 x 5; its own king e1 is
    // six steps from e7 (five count), the black king a8 four: (4 - 5) x (6 - 2) x 3.
    const char* fen = "k7/8/4P3/8/8/8/8/4K2n w - - 0 1";
    SetUpPosition(fen);
    BuildEvaluationMaps(false);
    const int plainPawn = EgPawnScore<White>(E1 + 50);
    const int plainPiece = EgPawnPieceTerms<White>(E1 + 50);
    PassedPawnAdditions = true;
    EXPECT_EQ(EgPawnScore<White>(E1 + 50) - plainPawn, 50 - 12);
    // Nothing on e7 and e8: 4 x (6 - 2). A man on e8 closes the path.
    EXPECT_EQ(EgPawnPieceTerms<White>(E1 + 50) - plainPiece, 16);
    SetUpPosition("k3n3/8/4P3/8/8/8/8/4K3 w - - 0 1");
    BuildEvaluationMaps(false);
    const int closed = EgPawnPieceTerms<White>(E1 + 50);
    PassedPawnAdditions = false;
    EXPECT_EQ(closed, EgPawnPieceTerms<White>(E1 + 50));
    // Middlegame: rank share 10 x 3 on top of the classic pawn score.
    SetUpPosition("6k1/8/4P3/8/8/8/8/6K1 w - - 0 1");
    BuildEvaluationMaps(true);
    const int classic = MgPawnScore<White>(E1 + 50);
    PassedPawnAdditions = true;
    EXPECT_EQ(MgPawnScore<White>(E1 + 50) - classic, 30);
}

struct TermCase {
    const char* Name;
    const char* Fen;
    bool* Switch;
    int Expected;  // MiddlegameAdditions, White's point of view
};

// clang-format off
const TermCase TermCases[] = {
    // Pawn e4 attacks the knight d5, which nothing guards: 30 + 15.
    {"pawn on knight", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", &Threats, 45},
    // Knight e3 attacks the rook d5: 20, and 15 while nothing guards it.
    {"knight on rook", "4k3/8/8/3r4/8/4N3/8/4K3 w - - 0 1", &Threats, 35},
    {"knight on guarded rook", "4k3/8/2p5/3r4/8/4N3/8/4K3 w - - 0 1", &Threats, 20},
    // Rook a1 checks from a8 unguarded: 20.
    {"rook check", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", &SafeChecks, 20},
    // The queen d8 guards a8 and blocks the eighth rank; it checks from h4 or e7 itself (15,
    // once for its kind), not from d1 or a5, which White guards.
    {"guarded check squares", "3qk3/8/8/8/8/8/8/R3K3 w - - 0 1", &SafeChecks, -15},
    // Knight d5 guarded by the pawn e4, no black pawn on the c- or e-file to drive it away.
    {"knight outpost", "4k3/8/8/3N4/4P3/8/8/4K3 w - - 0 1", &Outposts, 15},
    {"pawn can drive it away", "4k3/2p5/8/3N4/4P3/8/8/4K3 w - - 0 1", &Outposts, 0},
    {"bishop outpost, unguarded knight", "4k3/8/8/3B4/4P1N1/8/8/4K3 w - - 0 1", &Outposts, 8},
};
// clang-format on

TEST_F(EvalAdditions, ThreatsChecksAndOutposts) {
    ThreatHanging = 15;  // 0 by default; the cases show what it counts
    for (const TermCase& c : TermCases) {
        SetUpPosition(c.Fen);
        BuildEvaluationMaps(true);
        EXPECT_EQ(MiddlegameAdditions(), 0) << c.Name << " (switched off)";
        *c.Switch = true;
        BuildEvaluationMaps(true);
        EXPECT_EQ(MiddlegameAdditions(), c.Expected) << c.Name;
        *c.Switch = false;
    }
}

TEST_F(EvalAdditions, WhatHangsCountsForTheSideToMove) {
    Threats = true;
    ThreatHanging = 0;
    ThreatHangingOnMove = 15;
    // The knight e3 attacks the unguarded rook d5 (20); White to move takes it (15 more).
    SetUpPosition("4k3/8/8/3r4/8/4N3/8/4K3 w - - 0 1");
    BuildEvaluationMaps(true);
    EXPECT_EQ(MiddlegameAdditions(), 35);
    SetUpPosition("4k3/8/8/3r4/8/4N3/8/4K3 b - - 0 1");
    BuildEvaluationMaps(true);
    EXPECT_EQ(MiddlegameAdditions(), 20);
    Threats = false;
}

TEST_F(EvalAdditions, KingAttackWithoutAQueenCanBeLeftOut) {
    KingAttack = true;
    // Two knights and a rook at the king: counted, but not with KingAttackNeedsQueen.
    SetUpPosition("6k1/5ppp/4N3/6N1/8/8/8/6RK w - - 0 1");
    BuildEvaluationMaps(true);
    const int attack = MiddlegameAdditions();
    EXPECT_GT(attack, 0);
    KingAttackNeedsQueen = true;
    EXPECT_EQ(MiddlegameAdditions(), 0);
    // With the queen it counts again.
    SetUpPosition("6k1/5ppp/8/6NQ/8/8/8/4K3 w - - 0 1");
    BuildEvaluationMaps(true);
    EXPECT_EQ(MiddlegameAdditions(), 24);
    KingAttack = KingAttackNeedsQueen = false;
}

TEST_F(EvalAdditions, EndingsHardToWinScoreNearerToADraw) {
    struct ScaleCase {
        const char* Name;
        const char* Fen;
        int Scale;
    };
    const ScaleCase cases[] = {
        {"opposite bishops", "4k3/5p2/8/2b5/8/3B4/4PP2/4K3 w - - 0 1", 32},
        {"bishops of one colour", "4k3/5p2/2b5/8/8/3B4/4PP2/4K3 w - - 0 1", 64},
        {"opposite bishops and a knight", "4k3/5p2/8/2b5/8/3B4/4PP2/4K1N1 w - - 0 1", 64},
        {"rook against knight", "4k3/8/8/8/8/8/3n4/R3K3 w - - 0 1", 16},
        {"knight against pawn", "4k3/8/8/8/8/3p4/8/N3K3 b - - 0 1", 16},
        {"rook against nothing", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 64},
        {"rook and pawn against knight", "4k3/8/8/8/8/8/3nP3/R3K3 w - - 0 1", 64},
    };
    for (const ScaleCase& c : cases) {
        SetUpPosition(c.Fen);
        EXPECT_EQ(EndgameScale(), 64) << c.Name << " (switched off)";
        const int plain = Evaluate(-32000, 32000, SideToMove);
        EndgameScaling = true;
        EXPECT_EQ(EndgameScale(), c.Scale) << c.Name;
        ClearPawnHash();
        EXPECT_EQ(Evaluate(-32000, 32000, SideToMove), plain * c.Scale / 64) << c.Name;
        EndgameScaling = false;
    }
}

TEST_F(EvalAdditions, PawnsStormingTheKingCostItsSide) {
    // Black pawns g4 (rank 4 from White's side: 12) and h3 (rank 3: 20) before the king g1; the
    // pawn a3 is on no file of the king's.
    const char* fen = "6k1/8/8/8/6p1/p6p/5P2/6K1 w - - 0 1";
    SetUpPosition(fen);
    const int classic = MgKingPawnScore<White>(G1);
    PawnStorm = true;
    EXPECT_EQ(MgKingPawnScore<White>(G1), classic - 32);
    // The same seen from Black's king.
    SetUpPosition(MirrorFen(fen));
    EXPECT_EQ(MgKingPawnScore<Black>(G8), classic - 32);
    PawnStorm = false;
}

TEST_F(EvalAdditions, TheSideToMoveGetsTheTempo) {
    SetUpPosition("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    const int classicToMove = Evaluate(-32000, 32000, Black);
    const int classicOther = Evaluate(-32000, 32000, White);
    SideToMoveBonus = true;
    ClearPawnHash();
    EXPECT_EQ(Evaluate(-32000, 32000, Black), classicToMove + TempoBonus);
    EXPECT_EQ(Evaluate(-32000, 32000, White), classicOther - TempoBonus);
}

}  // namespace
