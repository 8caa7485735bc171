// The pawn hash: probe and store rules, clearing, and that a cached pawn score gives the same
// evaluation as a fresh computation.

#include <gtest/gtest.h>

#include "eval_test_support.h"

namespace {

using PawnHash = EvalTest;

constexpr HashKey SomeKey = 0x1234567890ABCDEFull;

// A miss comes back as -99999, which no score kept in sixteen bits can equal, so one comparison
// tells a hit from a miss.
int Probe(HashKey key) {
    int score = 0;
    return ProbePawnHash(key, score) ? score : -99999;
}

TEST_F(PawnHash, EntriesAreSixteenBytesAndAllocationClears) {
    // Asking for zero entries still yields one, so the modulo by PawnHashEntries() that picks a
    // slot never divides by zero.
    AllocatePawnHash(0);
    EXPECT_EQ(PawnHashEntries(), 1u);  // never empty
    AllocatePawnHash(131072);
    EXPECT_EQ(PawnHashEntries(), 131072u);
    const PawnHashEntry& entry = PawnHashTable[SomeKey % PawnHashEntries()];
    EXPECT_EQ(entry.Key, 0u);  // an empty entry is all zero bytes
    EXPECT_EQ(entry.Score, 0);
    EXPECT_EQ(entry.Age, 0);
    EXPECT_EQ(entry.Ply, 0);
}

TEST_F(PawnHash, AHitNeedsTheKeyAndTheCurrentAge) {
    HashAge = 7;
    EXPECT_EQ(Probe(SomeKey), -99999);
    StorePawnHash(SomeKey, -321, 2);
    EXPECT_EQ(PawnHashStores, 1u);
    EXPECT_EQ(Probe(SomeKey), -321);
    EXPECT_EQ(PawnHashHits, 1u);
    EXPECT_EQ(Probe(SomeKey + PawnHashEntries()), -99999);  // same slot, other key
    HashAge = 8;
    EXPECT_EQ(Probe(SomeKey), -99999);
    EXPECT_EQ(PawnHashHits, 1u);
    ClearPawnHash();
    // Returns to the age of the store: at age 8 the probe would miss anyway, so only age 7 shows
    // that clearing removed the entry.
    HashAge = 7;
    EXPECT_EQ(Probe(SomeKey), -99999);
}

// Under SomeKey the stores at ply 5 and 3 are written, those at ply 7 and 3 again are refused.
// Refused stores are not counted, hence 2.
TEST_F(PawnHash, AShallowerStoreReplacesTheSameKeyADeeperOneDoesNot) {
    StorePawnHash(SomeKey, 100, 5);
    StorePawnHash(SomeKey, 200, 3);
    EXPECT_EQ(Probe(SomeKey), 200);
    StorePawnHash(SomeKey, 300, 7);
    EXPECT_EQ(Probe(SomeKey), 200);
    StorePawnHash(SomeKey, 400, 3);  // equal ply: kept as well
    EXPECT_EQ(Probe(SomeKey), 200);
    EXPECT_EQ(PawnHashStores, 2u);

    // Another key or another search always takes the slot.
    const HashKey other = SomeKey + PawnHashEntries();
    StorePawnHash(other, 500, 9);
    EXPECT_EQ(Probe(other), 500);
    HashAge = 1;
    // Ply 60 is deeper than the 9 held for this key, so only the changed age lets it in.
    StorePawnHash(other, 600, 60);
    EXPECT_EQ(Probe(other), 600);
}

TEST_F(PawnHash, ScoresAreKeptInSixteenBits) {
    StorePawnHash(SomeKey, 40000, 0);
    EXPECT_EQ(Probe(SomeKey), 40000 - 65536);
}

TEST_F(PawnHash, CachedPawnScoreGivesTheSameEvaluation) {
    const char* fens[] = {
        "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8",
        "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R b KQ - 0 8",
        "8/5pk1/6p1/3P4/2K5/8/6PP/8 w - - 0 40",
        "8/5pk1/6p1/3P4/2K5/8/6PP/8 b - - 0 40",
        "4r1k1/1p3ppp/p7/3n4/8/1B3P2/PP4PP/4R1K1 w - - 0 25",
    };
    for (const char* fen : fens) {
        SetUpPosition(fen);
        // The checks compare against counts taken per position, so earlier positions do not
        // matter. Positions that differ only in the side to move must each miss first.
        const std::uint64_t hits = PawnHashHits, stores = PawnHashStores;
        const int fresh = Evaluate(-32000, 32000, SideToMove);
        EXPECT_EQ(PawnHashHits, hits) << fen;
        EXPECT_EQ(PawnHashStores, stores + 1) << fen;
        const int cached = Evaluate(-32000, 32000, SideToMove);
        EXPECT_EQ(PawnHashHits, hits + 1) << fen;
        EXPECT_EQ(PawnHashStores, stores + 1) << fen;
        EXPECT_EQ(cached, fresh) << fen;
    }
}

}  // namespace
