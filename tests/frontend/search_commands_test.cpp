/*
 * Calls the text-command handlers for the hash tables and statistics directly and checks both the
 * exact console text and the globals they change. A shared helper builds the command line, opens
 * console output for one call and hands back the captured text. The cases set engine globals by
 * hand first, and a refused value must leave the earlier size standing.
 */
#include "frontend/search_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/commands.h"
#include "search/search_test_support.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace {

// Runs a handler on a line as received and returns what it printed.
std::string RunCommand(void (*handler)(const CommandLine&), const std::string& received) {
    // The handler's text is expected only while this switch is on; it is left off afterwards,
    // whatever it was before.
    OutputEnabled = true;
    testing::internal::CaptureStdout();
    handler(CommandLine{received, UpperCase(received)});
    OutputEnabled = false;
    return testing::internal::GetCapturedStdout();
}

TEST_F(SearchTest, HashTakesANewSizeOrRefusesTheLine) {
    Hash = 8;
    struct Case {
        const char* Line;
        int HashAfter;
        const char* Output;
    };
    // Rows run in order on the same global: "hash 0" is raised to 1 MB, and each refused line
    // after it must still find 1. Sizes follow from 16 bytes an entry: 16 MB is 2 x 524288 x 16.
    const Case cases[] = {
        {"hash 16", 16,
         "16 MB for hash table allocated (2 x 524288 entrys)\n"
         "2 MB for pawn hash table allocated (131072 entrys)\n"},
        {"hash 0", 1,
         "1 MB for hash table allocated (2 x 32768 entrys)\n"
         "2 MB for pawn hash table allocated (131072 entrys)\n"},
        {"hash -4", 1, "Error (wrong hash size): hash -4\n"},
        {"hash", 1, "Error (wrong hash size): hash\n"},
        {"hash lots", 1, "Error (wrong hash size): hash lots\n"},
        // Beyond the largest size any setting takes (the UCI option offers the same range).
        {"hash 1048577", 1, "Error (wrong hash size): hash 1048577\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunCommand(CmdHash, c.Line), c.Output) << c.Line;
        EXPECT_EQ(Hash, c.HashAfter) << c.Line;
    }
}

TEST_F(SearchTest, PawnHashNeedsAtLeastOneMegabyte) {
    Hash = 1;
    EXPECT_EQ(RunCommand(CmdPawnHash, "pawnhash 4"),
              "1 MB for hash table allocated (2 x 32768 entrys)\n"
              "4 MB for pawn hash table allocated (262144 entrys)\n");
    EXPECT_EQ(PawnHash, 4);
    // Unlike "hash 0", zero is refused here, and the error repeats the line in upper case.
    EXPECT_EQ(RunCommand(CmdPawnHash, "pawnhash 0"), "Error (wrong pawn hash size): PAWNHASH 0\n");
    EXPECT_EQ(RunCommand(CmdPawnHash, "pawnhash"), "Error (wrong pawn hash size): PAWNHASH\n");
    EXPECT_EQ(RunCommand(CmdPawnHash, "pawnhash 1048577"),
              "Error (wrong pawn hash size): PAWNHASH 1048577\n");
    EXPECT_EQ(PawnHash, 4);
}

TEST_F(SearchTest, ClearHashEmptiesTheTablesAndSaysSo) {
    Key[0] = 777;
    HashAge = 2;
    StoreHash(5, 0, 10, 35, 55, 0, false, 1);
    EXPECT_EQ(RunCommand(CmdClearHash, "clrhash"), "hash tables cleared\n");
    EXPECT_LT(ProbeHash().Index, 0);
}

TEST_F(SearchTest, StatShowsTheGameTotals) {
    Stats.Nodes = 1234;
    AccumulateStatistics(false);
    const std::string output = RunCommand(CmdStat, "stat");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(output.rfind("total game statistic:\n=====================\n", 0), 0u);
    EXPECT_NE(output.find("nodes      :              1234\n"), std::string::npos);
}

}  // namespace
