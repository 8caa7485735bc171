#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "search/search_test_support.h"
#include "shell/settings.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// ---- Allocation
// ----------------------------------------------------------------------------------

struct SizeCase {
    bool Uci;
    int Hash, PawnHash;  // the settings before the allocation
    int HashAfter, PawnAfter;
    std::int64_t Slots, PawnEntries;
};

// A megabyte gives 32768 slots of two entries, or 65536 pawn entries: 8 MB makes 8 * 32768 =
// 262144 slots, and 5 MB of pawn hash makes 5 * 65536 = 327680 entries.
constexpr SizeCase SizeCases[] = {
    {false, 8, 2, 8, 2, 262144, 131072},
    {false, 0, -3, 1, 1, 32768, 65536},     // sizes of 0 and below are raised to 1 MB
    {true, 64, 2, 64, 2, 2097152, 131072},  // UCI keeps the pawn hash its option set
    {true, 8, 5, 8, 5, 262144, 327680},
};

TEST_F(SearchTest, AllocationSizesBothTablesFromTheSettings) {
    for (const SizeCase& c : SizeCases) {
        UciMode = c.Uci;
        Hash = c.Hash;
        PawnHash = c.PawnHash;
        AllocateHashTables();
        EXPECT_EQ(Hash, c.HashAfter);
        EXPECT_EQ(PawnHash, c.PawnAfter);
        EXPECT_EQ(HashSlots, c.Slots);
        EXPECT_EQ(static_cast<std::int64_t>(HashTable.size()), 2 * c.Slots);
        EXPECT_EQ(static_cast<std::int64_t>(PawnHashEntries()), c.PawnEntries);
    }
    UciMode = false;
}

TEST_F(SearchTest, AllocationReportsBothSizes) {
    OutputEnabled = true;
    Hash = 8;
    PawnHash = 2;
    testing::internal::CaptureStdout();
    AllocateHashTables();
    EXPECT_EQ(Lines(testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{"8 MB for hash table allocated (2 x 262144 entrys)",
                                        "2 MB for pawn hash table allocated (131072 entrys)"}));
}

// A refused allocation must change nothing, so a small table with one known entry is set up first;
// afterwards the sizes, the slot count and that entry are checked.
TEST_F(SearchTest, ASizeTheMachineCannotGiveKeepsTheTablesInForce) {
    Hash = 2;
    PawnHash = 1;
    AllocateHashTables();
    Key[0] = 12345;
    HashAge = 5;
    StoreHash(77, 0, 100, 35, 55, 0, false, 4);

    OutputEnabled = true;
    Hash = 1 << 30;  // a petabyte
    testing::internal::CaptureStdout();
    AllocateHashTables();
    const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "Error (not enough memory for the hash tables): 1073741824 MB hash table "
              "and 1 MB pawn hash table cannot be allocated; keeping 2 MB and 1 MB");
    EXPECT_EQ(Hash, 2);
    EXPECT_EQ(PawnHash, 1);
    EXPECT_EQ(HashSlots, 65536);
    const HashProbeResult probe = ProbeHash();
    ASSERT_GE(probe.Index, 0);
    EXPECT_EQ(HashTable[probe.Index].Score, 77);
}

// ---- Clearing ----------------------------------------------------------------------------------

TEST_F(SearchTest, ClearingEmptiesBothTablesUnlessTheyAreOutOfUse) {
    Key[0] = 4242;
    HashAge = 3;
    StoreHash(10, 0, 100, 35, 55, 0, false, 2);
    PawnHashTable[0].Key = 99;

    HashTablesInUse = false;  // book creation borrows the memory
    ClearHashTables();
    EXPECT_GE(ProbeHash().Index, 0);
    EXPECT_EQ(PawnHashTable[0].Key, 99u);

    HashTablesInUse = true;
    ClearHashTables();
    EXPECT_LT(ProbeHash().Index, 0);
    // An empty entry is all zero bytes.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(HashTable.data());
    for (std::size_t i : {std::size_t{0}, HashTable.size() * sizeof(HashEntry) - 1})
        EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(PawnHashTable[0].Key, 0u);
    EXPECT_EQ(PawnHashTable[0].Ply, 0);
}

TEST_F(SearchTest, NoKeyMatchesAnEmptyEntryNotEvenZeroAtAgeZero) {
    // Empty entries are zero bytes with age 0, which counts as current while HashAge is below
    // 2 (the pondering generation can be 0): the stored keys' top bit keeps key 0 from them.
    for (int age : {0, 1, 5}) {
        HashAge = static_cast<std::uint8_t>(age);
        for (HashKey key : {HashKey{0}, HashKey{1} << 32, HashKey{0x7FFFFFFFFFFFFFFFull}}) {
            Key[0] = key;
            EXPECT_LT(ProbeHash().Index, 0) << key;
            Move move{};
            EXPECT_FALSE(StoredMove(key, false, move)) << key;
            int score = 0;
            EXPECT_FALSE(ProbePawnHash(key, score)) << key;
        }
        EXPECT_EQ(HashFullPerMille(), 0) << age;
    }
    // A stored key is found again, and counts as filled.
    HashAge = 0;
    Key[0] = 0;
    StoreHash(12, 0, 100, 35, 55, 0, false, 3);
    const HashProbeResult probe = ProbeHash();
    ASSERT_GE(probe.Index, 0);
    EXPECT_EQ(HashTable[probe.Index].Score, 12);
    StorePawnHash(0, 34, 1);
    int score = 0;
    EXPECT_TRUE(ProbePawnHash(0, score));
    EXPECT_EQ(score, 34);
}

TEST_F(SearchTest, ALargeTableIsMadeAndEmptiedWithoutTouchingItsMemory) {
    // The tables come zeroed from the system, untouched, so a GUI waiting for "readyok"
    // behind a new size of gigabytes gets it at once: the resident size grows only by what
    // the program writes. (The sanitizers' shadow memory makes the sizes meaningless.)
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "resident sizes under the address sanitizer say nothing";
#endif
    const auto residentKb = [] {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
        return -1L;
    };
    Hash = 1024;
    PawnHash = 256;
    const long before = residentKb();
    AllocateHashTables();
    if (Hash != 1024) GTEST_SKIP() << "the machine has no gigabyte to spare";
    Key[0] = 4242;
    HashAge = 3;
    StoreHash(10, 0, 100, 35, 55, 0, false, 2);
    ClearHashTables();
    EXPECT_LT(ProbeHash().Index, 0);
    EXPECT_LT(residentKb() - before, 64 * 1024) << "kB resident after 1280 MB of tables";
    Hash = 8;
    PawnHash = 2;
    AllocateHashTables();
}

TEST_F(SearchTest, ClearingWithMessageSaysSo) {
    OutputEnabled = true;
    testing::internal::CaptureStdout();
    ClearHashTablesWithMessage();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "hash tables cleared\n");
}

// ---- Probe and store
// -----------------------------------------------------------------------------

class HashTableTest : public SearchTest {
protected:
    // The base SetUp comes first because KeyB needs HashSlots. Adding the slot count leaves the
    // remainder unchanged, so two different keys fall into one bucket. Age 10 leaves room for
    // older searches (8 and 7) and a newer one (11).
    void SetUp() override {
        SearchTest::SetUp();
        Ply = 0;
        HashAge = 10;
        KeyB = KeyA + static_cast<HashKey>(HashSlots);
        Key[0] = KeyA;
    }
    // Two keys that share a bucket (the table exists once SetUp has run).
    HashKey KeyA = 1000003;
    HashKey KeyB = 0;
    // With 262144 slots, for example, 1000003 % 262144 = 213571, so the bucket's two entries are
    // 427142 and 427143.
    std::int64_t First() const { return 2 * static_cast<std::int64_t>(KeyA % HashSlots); }
    const HashEntry& Always() const { return HashTable[First()]; }
    const HashEntry& Deep() const { return HashTable[First() + 1]; }
    // A store of a bound type: exact inside (0, 100), lower at or above 100, upper at or below 0.
    static void Store(int bound, int depth, Square from = 35, Square to = 55) {
        const int score = bound == HashExact ? 50 : bound == HashLower ? 100 : 0;
        StoreHash(score, 0, 100, from, to, 0, false, depth);
    }
};

// The second store brings no move, so the entry keeps 35 to 55 from the same key while its bound
// changes. Under KeyB the old move belongs to another position and must not be passed on.
TEST_F(HashTableTest, AStoreWithoutMoveKeepsTheMoveOfTheSamePositionOnly) {
    Store(HashExact, 3, 35, 55);
    Store(HashUpper, 1, NoMoveSquare, 0);
    EXPECT_EQ(Always().From, 35);
    EXPECT_EQ(Always().To, 55);
    EXPECT_EQ(Always().Bound, HashUpper);

    Key[0] = KeyB;
    Store(HashUpper, 1, NoMoveSquare, 0);
    EXPECT_EQ(Always().From, NoMoveSquare);
}

// HashStored counts writes to the second entry: one in the first three stores, then three for
// KeyB, which makes 4. HashOverwritten counts those that displaced a result of the same search;
// filling the empty entry or replacing one of an older search does not raise it.
TEST_F(HashTableTest, TheSecondEntryKeepsTheDeeperOrBetterBoundedResult) {
    Store(HashExact, 5);
    EXPECT_EQ(Deep().Bound, HashExact);
    Store(HashLower, 5);  // same depth, weaker bound: only the first entry takes it
    EXPECT_EQ(Always().Bound, HashLower);
    EXPECT_EQ(Deep().Bound, HashExact);
    Store(HashUpper, 4);  // shallower
    EXPECT_EQ(Deep().Bound, HashExact);
    EXPECT_EQ(Stats.HashStored, 1u);

    Key[0] = KeyB;  // another position, deeper
    Store(HashUpper, 6);
    EXPECT_EQ(Deep().Depth, 6);
    Store(HashLower, 6);  // lower beats upper at equal depth
    EXPECT_EQ(Deep().Bound, HashLower);
    Store(HashExact, 6);  // exact beats lower
    EXPECT_EQ(Deep().Bound, HashExact);
    EXPECT_EQ(Stats.HashStored, 4u);
    EXPECT_EQ(Stats.HashOverwritten, 3u);

    HashAge = 11;  // a new search replaces whatever is there
    Store(HashUpper, 1);
    EXPECT_EQ(Deep().Depth, 1);
    EXPECT_EQ(Stats.HashOverwritten, 3u);
    EXPECT_EQ(Stats.StoredExact + Stats.StoredLower + Stats.StoredUpper, 7u);
}

TEST_F(HashTableTest, HashFullCountsTheEntriesOfThisSearchPerMille) {
    EXPECT_EQ(HashFullPerMille(), 0);
    // Every entry of the sample written once by this search, and many times over: 1000.
    for (int pass = 0; pass < 3; ++pass) {
        for (std::int64_t bucket = 0; bucket < 600; ++bucket) {
            // Adding pass * HashSlots puts a new position into the same bucket, and the rising
            // depth lets it take the second entry too. The count must stay at 1000 and not grow
            // with rewrites.
            Key[0] = static_cast<HashKey>(bucket + pass * HashSlots);
            Store(HashExact, 3 + pass);
        }
        EXPECT_EQ(HashFullPerMille(), 1000) << pass;
    }
    // Entries of an earlier search are free for this one.
    HashAge = 11;
    for (std::int64_t bucket = 0; bucket < 125; ++bucket) {
        Key[0] = static_cast<HashKey>(bucket);
        // Depth 1 is shallower than what is held, but the older age gives way, so both entries of
        // a bucket are taken: 125 * 2 = 250.
        Store(HashExact, 1);
    }
    EXPECT_EQ(HashFullPerMille(), 250);
}

TEST_F(HashTableTest, EntriesOfTheLastTwoSearchesStayValid) {
    for (int age : {8, 7}) {
        ClearHashTables();
        HashAge = static_cast<std::uint8_t>(age);
        Store(HashExact, 2);
        HashAge = 10;
        EXPECT_EQ(ProbeHash().Index >= 0, age == 8) << "age " << age;
    }
    // Below a generation of 2 every age counts, the empty entries' key never matches.
    ClearHashTables();
    // An empty entry has age 0, which passes the age check here, so it is the all-ones key that
    // prevents a hit.
    HashAge = 1;
    EXPECT_LT(ProbeHash().Index, 0);
    EXPECT_EQ(Stats.HashProbes, 3u);
}

// Partner is the offset from the returned entry to the other one with the same key, or 0 when
// there is none.
TEST_F(HashTableTest, TheProbeLeadsWithTheDeeperEntryAndNamesItsPartner) {
    Store(HashExact, 5);  // both entries
    HashProbeResult probe = ProbeHash();
    EXPECT_EQ(probe.Index, First());
    EXPECT_EQ(probe.Partner, +1);

    Store(HashLower, 3);  // the first entry is now shallower
    probe = ProbeHash();
    EXPECT_EQ(probe.Index, First() + 1);
    EXPECT_EQ(probe.Partner, -1);

    Key[0] = KeyB;  // a shallow store of another position takes the first entry only
    Store(HashUpper, 1);
    probe = ProbeHash();
    EXPECT_EQ(probe.Index, First());
    EXPECT_EQ(probe.Partner, 0);
    Key[0] = KeyA;
    probe = ProbeHash();
    EXPECT_EQ(probe.Index, First() + 1);
    EXPECT_EQ(probe.Partner, 0);
}

TEST_F(HashTableTest, EqualDepthsLeadWithTheWeakerBound) {
    Store(HashLower, 5);  // both entries lower bounds
    Store(HashExact, 5);  // exact replaces both
    Store(HashUpper, 5);  // the first entry only: now upper, the second exact
    const HashProbeResult probe = ProbeHash();
    EXPECT_EQ(probe.Index, First());
    EXPECT_EQ(probe.Partner, +1);
}

// The adjustment is Ply - 1: at ply 5, 31990 is stored as 31990 + 4 = 31994, and read at ply 3 it
// becomes 31994 - 2 = 31992. Negative mate scores mirror this.
TEST_F(HashTableTest, MateScoresTravelRelativeToTheNode) {
    Ply = 5;
    // StoreHash takes the key of the current ply, so the Key[0] from SetUp would not serve here.
    Key[5] = KeyA;
    StoreHash(31990, -MateScore, MateScore, 35, 55, 0, false, 3);
    EXPECT_EQ(Always().Score, 31994);
    EXPECT_EQ(ScoreFromHash(Always().Score, 3), 31992);
    StoreHash(-31990, -MateScore, MateScore, 35, 55, 0, false, 3);
    EXPECT_EQ(Always().Score, -31994);
    EXPECT_EQ(ScoreFromHash(Always().Score, 3), -31992);
    StoreHash(250, -MateScore, MateScore, 35, 55, 0, false, 3);  // no mate: unchanged
    EXPECT_EQ(Always().Score, 250);
    Ply = 0;
}

// Scores on the edge of the window are not exact: 100 counts as lower and 0 as upper, while 1 is
// inside. The threat mark is added to the bound value.
TEST_F(HashTableTest, BoundAndMateThreatMark) {
    StoreHash(100, 0, 100, 35, 55, 0, true, 2);
    EXPECT_EQ(Always().Bound, HashLower + HashMateThreat);
    StoreHash(0, 0, 100, 35, 55, 0, false, 2);
    EXPECT_EQ(Always().Bound, HashUpper);
    StoreHash(1, 0, 100, 35, 55, 0, false, 2);
    EXPECT_EQ(Always().Bound, HashExact);
}

TEST_F(HashTableTest, NothingIsStoredWhileTheSearchIsAborted) {
    AbortSearch = true;
    Store(HashExact, 4);
    AbortSearch = false;
    EXPECT_LT(ProbeHash().Index, 0);
    EXPECT_EQ(Stats.StoredExact, 0u);
}

}  // namespace
