#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/notation.h"
#include "board/score.h"
#include "driver/game.h"
#include "driver/time_control.h"
#include "eval/evaluate.h"
#include "search/search_test_support.h"
#include "shell/reader.h"
#include "shell/settings.h"

namespace {

// ---- Mate scores -------------------------------------------------------------------------------

struct MateCase {
    const char* Name;
    const char* Fen;
    int Depth;
    int Score;
};

// Mate in n for the side to move reads 32000 - 2n at the root; being mated by the opponent's
// n-th move reads -(32000 - (2n + 1)).
constexpr MateCase MateCases[] = {
    {"mate in one", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 3, 31998},
    {"mate in two", "k7/8/2K5/8/8/8/8/7R w - - 0 1", 5, 31996},
    {"mated in one", "k7/p1K5/P7/8/8/8/8/4R2n b - - 0 1", 3, -31997},
};

class MateScores : public SearchTest, public ::testing::WithParamInterface<MateCase> {};

TEST_P(MateScores, RootScoreCountsTheDistanceToMate) {
    const MateCase& c = GetParam();
    SetUpPosition(c.Fen);
    const RootResult result = SearchRoot(c.Depth);
    EXPECT_EQ(result.Score, c.Score);
    EXPECT_FALSE(AbortSearch);
}

INSTANTIATE_TEST_SUITE_P(Search, MateScores, ::testing::ValuesIn(MateCases), [](const auto& info) {
    std::string name = info.param.Name;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
});

TEST_F(SearchTest, MateInOneIsPlayedAndItsVariationEndsWithTheMate) {
    SetUpPosition("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    Notation = "SAN";
    const RootResult result = SearchRoot(4);
    EXPECT_EQ(SquareName(result.Best.From) + SquareName(result.Best.To), "a1a8");
    EXPECT_EQ(PrincipalVariationLine, "Ra8# ");
}

// A check whose first replies in the list leave the king en prise: those replies must not set
// the window of the legal ones, or the shallow search reports a mate that is not there.
TEST_F(SearchTest, IllegalRepliesToACheckDoNotMakeAMateScore) {
    SetUpPosition("r7/2p1k2p/8/1P4N1/p2b3P/1b1P1P2/2nK2P1/1R3B1R b - - 3 32");
    for (int depth = 1; depth <= 3; ++depth) {
        const RootResult result = SearchRoot(depth);
        EXPECT_LT(std::abs(result.Score), NearMateBound) << "depth " << depth;
    }
}

// ---- Draws -------------------------------------------------------------------------------------

TEST_F(SearchTest, StalemateScoresDrawValueFromWhitesSideWhoeverTheEnginePlays) {
    DrawValue = 30;
    SetUpPosition("k7/2Q5/1K6/8/8/8/8/8 b - - 0 1");
    for (int engine : {White, Black}) {
        ComputerSide = engine;
        ClearHashTables();
        EXPECT_EQ(Search(-MateScore, MateScore, 2, true), -30) << "engine plays " << engine;
        EXPECT_TRUE(DrawFound);
    }
}

TEST_F(SearchTest, RepetitionScoresDrawValueForTheEnginesSide) {
    DrawValue = 30;
    // Both knights out and back twice: the start position for the third time.
    for (const char* move : {"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1", "Ng8"})
        ASSERT_TRUE(PlayUserMove(move)) << move;
    ASSERT_EQ(SideToMove, White);
    for (int engine : {White, Black}) {
        ComputerSide = engine;
        ClearHashTables();
        EXPECT_EQ(Search(-MateScore, MateScore, 3, true), engine == White ? 30 : -30)
            << "engine plays " << engine;
    }
}

// ---- Null move ---------------------------------------------------------------------------------

TEST_F(SearchTest, NullMoveOnlyWhereItIsAllowed) {
    struct Case {
        const char* Fen;
        bool NullmoveOn;
        bool NullMovesTried;
    };
    const Case cases[] = {
        {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", true, true},
        {"r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4", false, false},
        // A pawn ending: zugzwang is the rule there, so passing proves nothing.
        {"8/5kp1/4p2p/3pP3/3P2P1/5K2/8/8 w - - 0 1", true, false},
    };
    for (const Case& c : cases) {
        ResetEngine();
        OutputEnabled = false;
        UseNullmove = c.NullmoveOn;
        SetUpPosition(c.Fen);
        SearchRoot(5);
        const SearchCounters counters = CurrentSearchCounters();
        EXPECT_EQ(counters.NullMoves > 0, c.NullMovesTried) << c.Fen;
        if (!c.NullmoveOn) {
            EXPECT_EQ(counters.MateThreatExtensions, 0u) << c.Fen;
        }
    }
}

TEST_F(SearchTest, NullMoveHandsOverTheMoveAndBack) {
    SetUpPosition("rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 3");
    ASSERT_NE(EpKeyIndex[0], 0);  // d4xe3 is possible, so the key holds the ep square
    const HashKey key = Key[0], pawnKey = PawnKey[0];
    MakeNullMove();
    EXPECT_EQ(Ply, 1);
    EXPECT_EQ(SideToMove, White);
    EXPECT_EQ(MaterialBalance[1], -MaterialBalance[0]);
    EXPECT_EQ(PieceMaterial[1], PieceMaterial[0]);
    EXPECT_EQ(EnPassantSquare[1], 0);
    EXPECT_EQ(EpKeyIndex[1], 0);
    EXPECT_EQ(FiftyCount[HistoryLength + 1], FiftyCount[HistoryLength] + 1);
    EXPECT_EQ(Key[1], key ^ ZobristTable[0] ^ ZobristTable[5 + EpKeyIndex[0]]);
    EXPECT_EQ(PawnKey[1], pawnKey ^ ZobristTable[0]);
    EXPECT_EQ(ListStart[1], ListStart[0] + 1);
    UnmakeNullMove();
    EXPECT_EQ(Ply, 0);
    EXPECT_EQ(SideToMove, Black);
    EXPECT_TRUE(BoardIsConsistent());
}

// ---- Principal variation -----------------------------------------------------------------------

TEST_F(SearchTest, UpdatePrincipalVariationPrependsTheMoveToTheNextRow) {
    SetUpPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    GenerateMoves(1);
    Ply = 1;
    PrincipalVariation[2][0] = Move{55, 65, 0, 0, 0, 0, 0};
    PrincipalVariation[2][1] = Move{};
    UpdatePrincipalVariation(ListStart[0] + 3);
    EXPECT_EQ(PrincipalVariation[1][0].From, MoveList[ListStart[0] + 3].From);
    EXPECT_EQ(PrincipalVariation[1][1].From, 55);
    EXPECT_EQ(PrincipalVariation[1][2].From, 0);
    Ply = 0;
}

// ---- Quiescence --------------------------------------------------------------------------------

TEST_F(SearchTest, QuiesceStandsPatAtBeta) {
    SetUpPosition("4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
    EXPECT_EQ(Quiesce(-50, 50, 0), 50);
}

TEST_F(SearchTest, QuiesceWithoutCapturesIsTheStaticEvaluation) {
    SetUpPosition("4k3/pppp4/8/8/8/8/4PPPP/4K3 w - - 0 1");
    EXPECT_EQ(Quiesce(-MateScore, MateScore, 0), EvaluateNoCheckFlag(-MateScore, MateScore, White));
}

TEST_F(SearchTest, QuiesceNeverTakesWithAPinnedPiece) {
    // Ne2xd4 would leave the king to the rook on e8.
    SetUpPosition("4r1k1/8/8/8/3p4/8/4N3/4K3 w - - 0 1");
    const int standPat = EvaluateNoCheckFlag(-MateScore, MateScore, White);
    EXPECT_EQ(Quiesce(-MateScore, MateScore, 0), standPat);
    // Searched as a move, the capture meets the king capture one ply deeper.
    GenerateMoves(0);
    int capture = -1;
    for (int i = ListStart[0]; i < ListStart[1]; ++i)
        if (MoveList[i].From == 35 && MoveList[i].To == 54) capture = i;
    ASSERT_GE(capture, 0);
    MakeMove(capture);
    EXPECT_EQ(-Quiesce(-MateScore, MateScore, -1), -(MateScore - 1));
    TakeBack(capture);
}

// ---- Depth limit -------------------------------------------------------------------------------

// Makes the game position look like ply `ply` of a line, so a search from there reaches the last
// per-ply slots.
void MoveRootToPly(int ply) {
    EnPassantSquare[ply] = EnPassantSquare[0];
    EpKeyIndex[ply] = EpKeyIndex[0];
    MaterialBalance[ply] = MaterialBalance[0];
    PieceMaterial[ply] = PieceMaterial[0];
    Key[ply] = Key[0];
    PawnKey[ply] = PawnKey[0];
    LastTo[ply] = 0;
    LastTo[ply - 1] = 1;
    ListStart[ply] = 0;
    FiftyCount[HistoryLength + ply] = 0;
    Ply = ply;
}

TEST_F(SearchTest, EveryExtensionAtTheDeepestPliesStaysInsideThePerPlyArrays) {
    for (std::int32_t* amount :
         {&CheckExtension, &PerpetualCheckExtension, &RecaptureExtension, &MateThreatExtension,
          &PawnPush7Extension, &PawnPush6Extension, &SingleMoveExtension})
        *amount = 16;
    MaxExtensions = 200;
    // Queens and checks everywhere, pawns one step from promotion.
    SetUpPosition("1k6/1P3PpP/2q5/8/8/5Q2/pPp3p1/1K6 w - - 0 1");
    for (int start : {56, 60, 64}) {
        ClearHashTables();
        ResetSearchState();
        MoveRootToPly(start);
        IterationDepth = 40;  // far enough that no cap stops the extensions
        ExtensionLimit = 1000;
        Search(-MateScore, MateScore, 10, true);
        // The search went as deep as it may, and running out of plies stopped it.
        EXPECT_EQ(SelectiveDepth, MaxPly);
        EXPECT_TRUE(AbortSearch);
        EXPECT_LE(QuiesceDepth, MaxPly + 1);
        Ply = 0;
        EXPECT_TRUE(BoardIsConsistent());
    }
}

// ---- Internal iterative deepening and the PV bonus
// -----------------------------------------------

// The shallow search of a principal-variation node without a hash move searches the node itself,
// with the node's own window: White takes a queen with the rook, worth about a rook, inside the
// window (300, 800), so the shallow search leaves an exact result and that capture behind. The
// search stops right after it, before the node stores its own result.
TEST_F(SearchTest, IterativeDeepeningOfANodeUsesItsOwnWindow) {
    SetUpPosition("4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1");
    ComputerSide = White;
    ResetSearchState();
    RootAlpha = 300;
    RootBeta = 800;
    IterationDepth = 4;
    ExtensionLimit = 4 + MaxExtensions;
    SearchPoll = [] {
        return Stats.IidHits > 0 ? PollVerdict{AbortMoveNow, true} : PollVerdict{AbortNone, false};
    };
    ShortenPollInterval(0);
    Search(RootAlpha, RootBeta, 4, true);
    SearchPoll = nullptr;
    ASSERT_EQ(Stats.IidRuns, 1u);
    ASSERT_EQ(Stats.IidHits, 1u);
    const HashProbeResult probe = ProbeHash();
    ASSERT_GE(probe.Index, 0);
    const HashEntry& entry = HashTable[probe.Index];
    EXPECT_EQ(entry.Depth, 1);
    EXPECT_EQ(entry.Bound & 127, HashExact);
    EXPECT_EQ(SquareName(entry.From) + SquareName(entry.To), "d1d5");
}

// Each iteration gives the moves of the previous iteration's principal variation the PV bonus at
// their plies, so the bonus changes how a search runs.
TEST_F(SearchTest, ThePvBonusFollowsTheLastIterationsVariation) {
    const char* const fen = "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";
    std::uint64_t nodes[2];
    for (int bonus : {0, 1}) {
        ResetEngine();
        OutputEnabled = false;
        BonusPV = bonus == 0 ? 0 : 500;
        SetUpPosition(fen);
        SearchRoot(6);
        nodes[bonus] = Stats.Nodes;
        // The hints of the last iteration: the variation the one before it found, from the root.
        EXPECT_NE(PvMove[0].From, 0);
        EXPECT_NE(PvMove[1].From, 0);
    }
    EXPECT_NE(nodes[0], nodes[1]);
}

}  // namespace
