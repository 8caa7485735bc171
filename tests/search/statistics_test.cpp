/*
 * Checks the text and arithmetic of the search and game reports, and how the counters of one
 * search are added into the game totals. The tests write known values straight into the global
 * counters instead of running a search, so the expected figures can be worked out by hand.
 * ReportOf turns what a report function prints into lines, which are then compared whole or by
 * their beginnings. Because the counters are global, the fixture's reset has to run before a test
 * fills them.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/move_gen.h"
#include "board/position.h"
#include "eval/pawn_hash.h"
#include "search/search_test_support.h"
#include "shell/settings.h"

namespace {

// The fixture keeps output off, so it is switched on just for the call and off again afterwards.
// Blank lines in the report come back as empty strings, without their line feeds.
std::vector<std::string> ReportOf(void (*report)()) {
    OutputEnabled = true;
    testing::internal::CaptureStdout();
    report();
    OutputEnabled = false;
    std::vector<std::string> lines;
    std::istringstream in(testing::internal::GetCapturedStdout());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Searching backwards from position 0 can only match at the very start of a line, so text further
// in does not count.
bool HasLineStartingWith(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

// One searched move's worth of counters, every one of them distinct from the others.
void FillCounters() {
    // These four counters live outside Stats, so they have to be set separately.
    FullGenerations = 30;
    TacticalGenerations = 70;
    PawnHashHits = 500;
    PawnHashStores = 100;
    SearchCounters& c = Stats;
    // Leaf nodes are derived: 1000 nodes less 400 quiescence nodes give 600, the base of several
    // percentages, such as 60 null moves = 10%.
    c.Nodes = 1000;
    c.QuiesceNodes = 400;
    c.NullMoves = 60;
    c.NullCutoffs = 45;
    // A counter of its own, not a sum: the report prints this 5 in front of the kinds in brackets.
    c.PlyExtensions = 5;
    c.CheckExtensions = 7;
    c.PerpetualCheckExtensions = 1;
    c.RecaptureExtensions = 2;
    c.PawnPush7Extensions = 3;
    c.PawnPush6Extensions = 4;
    c.MateThreatExtensions = 1;
    c.ReSearches = 9;
    c.IidRuns = 2;
    c.IidHits = 1;
    c.HashProbes = 300;
    c.HashHits = 120;
    c.ExactCutoffs = 10;
    c.UpperCutoffs = 20;
    c.LowerCutoffs = 30;
    c.HashMovesFound = 40;
    // Stored less overwritten gives the filled entries: 200 - 50 = 150.
    c.HashStored = 200;
    c.HashOverwritten = 50;
    c.StoredExact = 60;
    c.StoredUpper = 70;
    c.StoredLower = 80;
    c.FirstMoveCutoffs = 90;
    c.LaterMoveCutoffs = 10;
    c.MovesPlayed = 1;
    // Counted in tenths of a ply: 60 over one searched move is reported as 6.000.
    c.DepthSum = 60;
    // Running totals, oldest first. The report takes differences: (1000 - 300) / 300 = 2.333 and
    // (300 - 100) / 100 = 2.000, averaging 2.167.
    c.IterationNodes = {100, 300, 1000};
}

// Fixes the table sizes, since the report gives fill levels relative to them: 150 of 262144
// entries is 0.057%, 100 of 131072 pawn entries is 0.076%.
class StatisticsTest : public SearchTest {
protected:
    void SetUp() override {
        // Must come first: it turns output off before the allocation below prints its messages.
        SearchTest::SetUp();
        Hash = 8;
        PawnHash = 2;
        AllocateHashTables();
    }
};

TEST_F(StatisticsTest, SearchReportShowsEveryCounter) {
    FillCounters();
    const std::vector<std::string> expected = {
        "search statistic:",
        "=================",
        "gen moves  :               100 [leaf=30,quience=70,hash=0]",
        "nodes      :              1000",
        "qnodes     :               400      40.000% from nodes",
        "leaf nodes :               600      60.000% from nodes",
        "nullmoves  :                60      10.000% from leaf nodes",
        "null cuts  :                45      75.000% from nullmoves",
        "extensions :                 5 [chk=7,ppc=1,rcp=2,pp7=3,pp6=4,mat=1,sgl=0]",
        "repsearches:                 9",
        "no_hashmove:                 2",
        "iidhashmove:                 1",
        "tb hits    :                 0       0.000% from nodes",
        "",
        "hash probes:               300      50.000% from leaf nodes",
        "hash hits  :               120      40.000% from hash probes",
        "exact vals :                10       8.333% from hash hits",
        "upper vals :                20      16.667% from hash hits",
        "lower vals :                30      25.000% from hash hits",
        "sum cutoffs:                60      50.000% from hash hits",
        "unusuable  :                60      50.000% from hash hits",
        "moves found:                40     100.000% from moves found + collisions",
        "",
        "hash stored:               200      33.333% from leaf nodes",
        "exact vals :                60      30.000% from hash stored",
        "upper vals :                70      35.000% from hash stored",
        "lower vals :                80      40.000% from hash stored",
        "overwritten:                50      25.000% from hash stored",
        "hash filled:               150       0.057% from max. 262144 hash entrys",
        "",
        "phash pr.  :               500      50.000% from nodes",
        "phash st.  :               100       0.076% from max. 131072 pawn hash entrys",
        "",
        "total moves = 1 | book moves = 0 | ponder hits = 0",
        "average depth = 6.000 | last depth = 6.0",
        "",
        "branching factor: 2.167 = (2.333 + 2.000) / 2 = (((700 / 300) + (200 / 100)) / 2)",
        "nodes of the last three full searched plys ( 1000 | 300 | 100 )",
        "Moveordering efficiency:  90.000% (90/100)",
        "",
    };
    // Compares the whole list, so order, column spacing and blank lines all matter.
    EXPECT_EQ(ReportOf(SearchReport), expected);
}

TEST_F(StatisticsTest, ShortSearchesLeaveOutTheBranchingFactorAndDepths) {
    Stats.Nodes = 50;
    Stats.IterationNodes = {0, 20, 50};  // two complete iterations only
    Stats.BookMoves = 1;
    Stats.MovesPlayed = 1;  // a book move: nothing was searched
    const std::vector<std::string> lines = ReportOf(SearchReport);
    EXPECT_FALSE(HasLineStartingWith(lines, "branching factor"));
    EXPECT_FALSE(HasLineStartingWith(lines, "average depth"));
    EXPECT_TRUE(HasLineStartingWith(lines, "total moves = 1 | book moves = 1 | ponder hits = 0"));
    // With no cutoffs at all the ratio is 0/0, which has to print as zero.
    EXPECT_TRUE(HasLineStartingWith(lines, "Moveordering efficiency:   0.000% (0/0)"));
}

TEST_F(StatisticsTest, GameTotalsSumEverySearchUntilTheFullReset) {
    FillCounters();
    AccumulateStatistics(false);
    // The per-search counters are zero again, the ones kept by board and pawn hash included.
    EXPECT_EQ(CurrentSearchCounters().Nodes, 0u);
    // Checked here because FillCounters assigns rather than adds: the doubled totals below would
    // look the same if these had never been cleared.
    EXPECT_EQ(FullGenerations + TacticalGenerations + PawnHashHits + PawnHashStores, 0u);
    FillCounters();
    AccumulateStatistics(false);
    EXPECT_EQ(GameStats.Nodes, 2000u);
    EXPECT_EQ(GameStats.FullGenerations, 60u);
    EXPECT_EQ(GameStats.PawnHashStores, 200u);

    const std::vector<std::string> lines = ReportOf(GameReport);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "total game statistic:");
    EXPECT_EQ(lines[1], "=====================");
    EXPECT_EQ(lines[3], "nodes      :              2000");
    // The game has no last depth of its own.
    EXPECT_TRUE(HasLineStartingWith(lines, "average depth = 6.000"));
    // Together with the check above, this shows that the line is present but lacks the last-depth
    // part.
    EXPECT_FALSE(HasLineStartingWith(lines, "average depth = 6.000 | last depth"));

    // Passing true clears the game totals too, where false added to them.
    AccumulateStatistics(true);
    EXPECT_EQ(GameStats.Nodes, 0u);
}

TEST_F(StatisticsTest, IterationNodesKeepTheLastThree) {
    // The fourth value pushes out the oldest, 10, and the rest move down, leaving the newest at
    // the end.
    for (std::uint64_t nodes : {10u, 20u, 30u, 40u}) RecordIterationNodes(nodes);
    EXPECT_EQ(Stats.IterationNodes, (std::array<std::uint64_t, 3>{20, 30, 40}));
}

}  // namespace
