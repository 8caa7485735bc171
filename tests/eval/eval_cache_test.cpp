// The evaluation cache: a cached evaluation is the fresh one (score and the queen count it leaves
// for the phase test), what the position key leaves out (castling done, development) keeps
// positions apart, and a new search or an emptied pawn hash forgets every entry.

#include "eval/eval_cache.h"

#include <gtest/gtest.h>

#include "eval_test_support.h"
#include "search/search.h"

namespace {

using EvalCache = EvalTest;

// Middlegames, both sides to move; the last one has no queen left on one side.
const char* const Middlegames[] = {
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R b KQ - 0 8",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - - 0 1",
    "r4rk1/1pp2ppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
};

// Evaluation of the current position without any cached entry.
int FreshEvaluation() {
    ClearPawnHash();
    return Evaluate(-32000, 32000, SideToMove);
}

TEST_F(EvalCache, ACachedEvaluationIsTheFreshOne) {
    for (const char* fen : Middlegames) {
        SetUpPosition(fen);
        const int fresh = FreshEvaluation();
        const std::array<int, 2> queens = QueenCount;
        const std::uint64_t hits = EvalCacheHits;
        QueenCount = {7, 7};  // as a deeper evaluation may have left it
        EXPECT_EQ(Evaluate(-32000, 32000, SideToMove), fresh) << fen;
        EXPECT_EQ(EvalCacheHits, hits + 1) << fen;
        EXPECT_EQ(QueenCount, queens) << fen;
    }
}

TEST_F(EvalCache, CastlingAndDevelopmentKeepPositionsApart) {
    // The same placement (and key) with other development marks or with the king castled scores
    // differently; each must get its own score, not the first one cached.
    const char* fen = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8";
    SetUpPosition(fen);
    const int plain = FreshEvaluation();
    const auto changes = {+[] { MarkDeveloped(White); }, +[] { MarkDeveloped(Black); },
                          +[] { CastleDone[1] = 1; }};
    for (auto change : changes) {
        Evaluate(-32000, 32000, SideToMove);  // the placement is cached now
        change();
        const std::uint64_t hits = EvalCacheHits;
        const int cached = Evaluate(-32000, 32000, SideToMove);
        EXPECT_EQ(EvalCacheHits, hits);
        EXPECT_EQ(cached, FreshEvaluation());
    }
    EXPECT_NE(FreshEvaluation(), plain);
}

TEST_F(EvalCache, ANewSearchOrAnEmptiedPawnHashForgetsEveryEntry) {
    SetUpPosition(Middlegames[3]);
    const HashKey key = EvalCacheKey(0);
    CachedEvaluation found{};
    StoreEvalCache(key, 123, {1, 0});
    ASSERT_TRUE(ProbeEvalCache(key, found));
    EXPECT_EQ(found.Positional, 123);
    EXPECT_EQ(found.Queens, (std::array<int, 2>{1, 0}));
    EXPECT_FALSE(ProbeEvalCache(key ^ 1, found));

    ResetSearchState();
    EXPECT_FALSE(ProbeEvalCache(key, found));
    StoreEvalCache(key, 123, {1, 0});
    ClearPawnHash();
    EXPECT_FALSE(ProbeEvalCache(key, found));

    // New weights take effect at the next evaluation: the tuner empties the pawn hash.
    const int before = FreshEvaluation();
    Evaluate(-32000, 32000, SideToMove);
    EarlyQueenMoveMalus += 50;  // White's queen has left its square, Black's has not
    EXPECT_NE(FreshEvaluation(), before);
}

TEST_F(EvalCache, SixtyFiveThousandGenerationsLaterNothingOldCounts) {
    SetUpPosition(Middlegames[2]);
    const HashKey key = EvalCacheKey(0);
    StoreEvalCache(key, 55, {1, 1});
    CachedEvaluation found{};
    for (int i = 0; i < 65536; ++i) ClearEvalCache();  // the counter comes round again
    EXPECT_FALSE(ProbeEvalCache(key, found));
}

}  // namespace
