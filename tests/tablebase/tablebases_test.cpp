#include "tablebase/tablebases.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/commands.h"
#include "frontend/uci.h"
#include "search/search_test_support.h"
#include "shell/identity.h"
#include "shell/settings.h"
#include "tablebase/tablebase_test_support.h"

namespace {

class Tablebases : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        DrawValue = 0;
    }
    void TearDown() override {
        ResetEngine();
        OutputEnabled = true;
        AbortSearch = false;
    }

    // Sets the tables of `folder` up; its console output.
    static std::string SetUpFrom(const std::string& folder) {
        TBPath = folder;
        return ConsoleOf(SetupTablebases);
    }
    static void LoadDebianTables() {
        SetUpFrom(DebianTablesCp4);
        ASSERT_TRUE(TablebasesAvailable);
    }
    // A position with its keys, empty tables and zero counters; silent.
    static void Position(const std::string& fen) {
        OutputEnabled = false;
        const bool set = SetupFromFen(fen);
        OutputEnabled = true;
        ASSERT_TRUE(set) << fen << ": " << FenError;
        ComputeKeys(0);
        ClearHashTables();
        AccumulateStatistics(true);
    }
    // The root score of a search of `fen` to `depth`.
    static int RootScore(const std::string& fen, int depth) {
        Position(fen);
        return SearchRoot(depth).Score;
    }
};

// ---- Set-up ----------------------------------------------------------------------------------

TEST_F(Tablebases, SetUpReportsWhatItFoundAndSetsTheReadyFlag) {
    ScratchFolder scratch;
    std::filesystem::create_directories(scratch / "empty");
    const std::string missing = scratch / "missing";
    const std::string empty = scratch / "empty";
    struct Case {
        std::string Path;
        bool NeedsTables;
        bool Available;
        std::string Console;
    };
    const std::string none = HaveTablebaseLibrary
                                 ? ""
                                 : "Error (built without a tablebase library): tablebases "
                                   "cannot be used\n";
    const Case cases[] = {
        {"", false, false, "\aMissing table base path!\n"},
        {missing, false, false,
         "Searching for Tablebases ...\n" +
             (HaveTablebaseLibrary ? "Error (table base folder not found): " + missing + "\n"
                                   : none) +
             "no Tablebase files found in " + missing + "\nTablebase access disabled\n\a"},
        {empty, false, false,
         "Searching for Tablebases ...\n" + none + "no Tablebase files found in " + empty +
             "\nTablebase access disabled\n\a"},
        {DebianTablesCp4, true, true,
         "Searching for Tablebases ...\nMax. 3 piece Tablebase found.\n"
         "Tablebase access enabled (1 MB cache)\n"},
        // The folder of Debian's scheme folders: its best scheme is used.
        {DebianTables, true, true,
         "Searching for Tablebases ...\nTablebase files in /usr/share/gaviotatb/gtb4\n"
         "Max. 3 piece Tablebase found.\nTablebase access enabled (1 MB cache)\n"},
    };
    for (const Case& c : cases) {
        if (c.NeedsTables && (!HaveTablebaseLibrary || !std::filesystem::exists(c.Path))) continue;
        ReadyFlag = false;
        EXPECT_EQ(SetUpFrom(c.Path), c.Console) << c.Path;
        EXPECT_EQ(TablebasesAvailable, c.Available) << c.Path;
        EXPECT_EQ(TablebaseMaxMen, c.Available ? 3 : 0) << c.Path;
        EXPECT_TRUE(ReadyFlag) << c.Path;
    }
}

// Damaged files are named, no table is used, and the search goes on without them.
TEST_F(Tablebases, DamagedTablesAreNotUsedAndTheSearchGoesOn) {
    REQUIRE_TABLEBASES();
    ScratchFolder scratch;
    const std::string folder = scratch.CopyOfTables("tables");
    WriteFile(folder + "/krk.gtb.cp4", std::string(5000, 'x'));
    const std::string console = SetUpFrom(folder);
    EXPECT_NE(console.find("Error (damaged table base file): " + folder + "/krk.gtb.cp4\n"),
              std::string::npos)
        << console;
    EXPECT_NE(console.find("no Tablebase files found in " + folder), std::string::npos);
    EXPECT_FALSE(TablebasesAvailable);
    EXPECT_GT(RootScore("8/8/8/8/8/2k5/1R6/K7 w - - 0 1", 4), 0);
    EXPECT_EQ(Stats.TablebaseHits, 0u);
}

// Loaded tables are dropped when the path changes to a folder without any.
TEST_F(Tablebases, ANewPathWithoutTablesSwitchesThemOff) {
    REQUIRE_TABLEBASES();
    LoadDebianTables();
    ScratchFolder scratch;
    std::filesystem::create_directories(scratch / "empty");
    const std::string console = ConsoleOf([&] { HandleCommand("tb path " + (scratch / "empty")); });
    EXPECT_EQ(console, "new table base path: \"" + (scratch / "empty") +
                           "\"\nSearching for Tablebases ...\nno Tablebase files found in " +
                           (scratch / "empty") + "\nTablebase access disabled\n\a");
    EXPECT_FALSE(TablebasesAvailable);
    RootScore("8/8/8/8/8/2k5/1R6/K7 w - - 0 1", 4);
    EXPECT_EQ(Stats.TablebaseHits, 0u);
}

// TB PATH takes one word: a path with blanks is cut at the first, and the cut path is named.
// The settings file takes the whole text.
TEST_F(Tablebases, PathsWithBlanks) {
    REQUIRE_TABLEBASES();
    ScratchFolder scratch;
    const std::string folder = scratch.CopyOfTables("my tables");
    const std::string cut = scratch / "my";
    const std::string console = ConsoleOf([&] { HandleCommand("tb path " + folder); });
    EXPECT_EQ(console, "new table base path: \"" + cut +
                           "\"\nSearching for Tablebases ...\n"
                           "Error (table base folder not found): " +
                           cut + "\nno Tablebase files found in " + cut +
                           "\nTablebase access disabled\n\a");
    EXPECT_FALSE(TablebasesAvailable);
    SetUpFrom(folder);
    EXPECT_TRUE(TablebasesAvailable);
}

// ---- Cache -----------------------------------------------------------------------------------

TEST_F(Tablebases, TbCacheGivesLoadedTablesANewCache) {
    REQUIRE_TABLEBASES();
    LoadDebianTables();
    EXPECT_EQ(TablebaseCacheBytes(), 1u << 20);
    EXPECT_EQ(ConsoleOf([] { HandleCommand("tb cache 4"); }),
              "table base cache size changed from 1 to 4\n");
    EXPECT_EQ(TablebaseCacheBytes(), 4u << 20);
    EXPECT_EQ(RootScore("8/8/8/8/8/2k5/1R6/K7 w - - 0 1", 4), 31968);
    // A refused number hands the cache in force over again.
    EXPECT_EQ(ConsoleOf([] { HandleCommand("tb cache 0"); }),
              "Error (unknown command or wrong value): tb cache 0\n");
    EXPECT_EQ(TBCacheSize, 4);
    EXPECT_EQ(TablebaseCacheBytes(), 4u << 20);
}

// Without loaded tables TB CACHE sets them up.
TEST_F(Tablebases, TbCacheWithoutTablesSetsThemUp) {
    REQUIRE_TABLEBASES();
    TBPath = DebianTablesCp4;
    EXPECT_EQ(ConsoleOf([] { HandleCommand("tb cache 2"); }),
              "table base cache size changed from 1 to 2\nSearching for Tablebases ...\n"
              "Max. 3 piece Tablebase found.\nTablebase access enabled (2 MB cache)\n");
    EXPECT_TRUE(TablebasesAvailable);
    EXPECT_EQ(TablebaseCacheBytes(), 2u << 20);
}

// Sizes from the settings file or a UCI GUI that cannot be: at least 1 MB; one that is too
// large is refused, and the tables stay in use with the cache the library had.
TEST_F(Tablebases, CacheSizesOutOfRange) {
    REQUIRE_TABLEBASES();
    struct Case {
        int Size;
        int Kept;
        std::string Lines;
    };
    const Case cases[] = {
        {0, 1, "Tablebase access enabled (1 MB cache)\n"},
        {-5, 1, "Tablebase access enabled (1 MB cache)\n"},
        {2000, 2000,
         "illegal Tablebase cache size: 2000\nTablebase access enabled (2000 MB cache)\n"},
        {2000000000, 2000000000,
         "illegal Tablebase cache size: 2000000000\n"
         "Tablebase access enabled (2000000000 MB cache)\n"},
    };
    for (const Case& c : cases) {
        TBCacheSize = c.Size;
        const std::string console = SetUpFrom(DebianTablesCp4);
        EXPECT_EQ(console,
                  "Searching for Tablebases ...\nMax. 3 piece Tablebase found.\n" + c.Lines)
            << c.Size;
        EXPECT_EQ(TBCacheSize, c.Kept);
        EXPECT_TRUE(TablebasesAvailable);
        EXPECT_EQ(RootScore("8/8/8/8/8/2k5/1R6/K7 w - - 0 1", 4), 31968) << c.Size;
    }
}

TEST_F(Tablebases, UciOptionsSetTheTablesUp) {
    REQUIRE_TABLEBASES();
    UciMode = true;
    HandleUciCommand(std::string("setoption name NalimovPath value ") + DebianTablesCp4);
    EXPECT_EQ(TBPath, DebianTablesCp4);
    EXPECT_TRUE(TablebasesAvailable);
    HandleUciCommand("setoption name NalimovCache value 8");
    EXPECT_EQ(TablebaseCacheBytes(), 8u << 20);
    // The same path again leaves loaded tables alone; after a failed set-up it tries again.
    TablebasesAvailable = false;
    HandleUciCommand(std::string("setoption name NalimovPath value ") + DebianTablesCp4);
    EXPECT_TRUE(TablebasesAvailable);
    UciMode = false;
}

// ---- Probe -----------------------------------------------------------------------------------

// Scores at the probed node: mate with the n-th move reads 32000 - 2n + 1, mated by the
// opponent's n-th move -(32000 - 2n - 2); the search makes them relative to the root.
TEST_F(Tablebases, ProbeScoresCountTheMovesToMate) {
    REQUIRE_TABLEBASES();
    LoadDebianTables();
    struct Case {
        const char* Fen;
        int Score;
    };
    const Case cases[] = {
        {"8/8/8/8/8/8/8/k1KR4 w - - 0 1", 31993},   // mate in 3
        {"8/8/8/8/8/8/8/k1KR4 b - - 0 1", -31994},  // mated by White's 2nd move
        {"K1kr4/8/8/8/8/8/8/8 b - - 0 1", 31993},   // the same with the colours exchanged
        {"K1kr4/8/8/8/8/8/8/8 w - - 0 1", -31994},
        {"1k5R/8/1K6/8/8/8/8/8 b - - 0 1", -31998},  // checkmated: the opponent's 0th move
        {"8/8/8/8/8/2k5/1R6/K7 w - - 0 1", 31967},   // mate in 16, the longest of KRK
    };
    for (const Case& c : cases) {
        Position(c.Fen);
        ASSERT_TRUE(TablebaseQualifies()) << c.Fen;
        int score = 0;
        ASSERT_TRUE(ProbeTablebase(SideToMove, White, score)) << c.Fen;
        EXPECT_EQ(score, c.Score) << c.Fen;
    }
}

// A drawn position scores 1 - the men of the engine's side, whichever side is to move: -1 for
// an engine with a minor piece, 0 for a bare king (the search's draw score then).
TEST_F(Tablebases, DrawnPositionsScoreByTheEnginesMen) {
    REQUIRE_TABLEBASES();
    LoadDebianTables();
    for (const char* fen : {"8/8/8/8/8/2k5/8/KB6 w - - 0 1", "8/8/8/8/8/2k5/8/KB6 b - - 0 1",
                            "8/8/8/8/8/2k5/1N6/K7 w - - 0 1", "k7/1n6/2K5/8/8/8/8/8 w - - 0 1"}) {
        Position(fen);
        const int minorSide = fen[0] == 'k' ? Black : White;
        for (int engine : {White, Black, 0}) {
            int score = 99;
            ASSERT_TRUE(ProbeTablebase(SideToMove, engine, score)) << fen;
            EXPECT_EQ(score, engine == minorSide ? -1 : 0) << fen << " engine " << engine;
        }
    }
}

// Not in the tables: more men than the library's tables, or a material without a table.
TEST_F(Tablebases, PositionsWithoutATableAreNotProbed) {
    REQUIRE_TABLEBASES();
    LoadDebianTables();
    Position("4k3/ppp5/8/8/8/8/PPP5/4K3 w - - 0 1");  // four men a side
    TablebaseMaxMen = 8;
    EXPECT_FALSE(TablebaseQualifies());
    Position("4k3/pp6/8/8/8/8/PP6/4K3 w - - 0 1");  // three a side
    TablebaseMaxMen = 6;
    EXPECT_TRUE(TablebaseQualifies());
    TablebaseMaxMen = 5;
    EXPECT_FALSE(TablebaseQualifies());
    TablebaseMaxMen = 3;
    Position("8/8/8/8/8/2k5/1R2r3/K7 w - - 0 1");  // KR against KR: no 4-men tables
    int score;
    EXPECT_FALSE(ProbeTablebase(White, White, score));
}

// ---- The search with tables ------------------------------------------------------------------

struct RootCase {
    const char* Name;
    const char* Fen;
    int Engine;  // ComputerSide
    int Score;   // root score, side to move's view
};

// Mate in n for the side to move reads 32000 - 2n at the root, mated by the opponent's n-th
// move -(32000 - 2n - 1). The longest mates of KRK (16 moves) and KQK (10 moves) are the
// known maxima of these endings; the short ones agree with the search without tables (below).
constexpr RootCase RootCases[] = {
    {"KRK mate in 16", "8/8/8/8/8/2k5/1R6/K7 w - - 0 1", White, 31968},
    {"KRK mated in 16", "8/8/8/8/8/8/1Rk5/K7 b - - 0 1", White, -31967},
    {"KRK exchanged mate in 16", "k7/1r6/2K5/8/8/8/8/8 b - - 0 1", Black, 31968},
    {"KRK exchanged mated in 16", "k7/1rK5/8/8/8/8/8/8 w - - 0 1", Black, -31967},
    {"KRK mate in 3", "8/8/8/8/8/8/8/k1KR4 w - - 0 1", White, 31994},
    {"KQK mate in 10", "8/8/8/5k2/8/8/1Q6/K7 w - - 0 1", White, 31980},
    {"KQK mated in 10", "8/8/8/8/4k3/8/1Q6/K7 b - - 0 1", White, -31979},
    {"KQK exchanged mate in 10", "k7/1q6/8/8/5K2/8/8/8 b - - 0 1", Black, 31980},
    {"KQK mate in 2", "8/8/8/8/3Q4/k7/8/1K6 w - - 0 1", White, 31996},
    // White to move wins (mate in 22), Black to move holds the opposition. The engine plays
    // the bare king: the draw is its draw value.
    {"KPK win", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", Black, 31956},
    {"KPK draw", "4k3/8/8/8/8/8/4P3/4K3 b - - 0 1", Black, 20},
    // The engine has the minor piece: -1 at every probed node one ply from the root, whoever
    // moves there, so +1 at the root.
    {"KBK draw", "8/8/8/8/8/2k5/8/KB6 w - - 0 1", White, 1},
    {"KNK draw", "8/8/8/8/8/2k5/1N6/K7 w - - 0 1", White, 1},
    // The engine has the bare king: its draw value, seen from White at the root.
    {"KBK draw for the bare king", "8/8/8/8/8/2k5/8/KB6 w - - 0 1", Black, -20},
};

class TablebaseRoot : public Tablebases, public ::testing::WithParamInterface<RootCase> {};

TEST_P(TablebaseRoot, RootScoreIsExact) {
    REQUIRE_TABLEBASES();
    LoadDebianTables();
    const RootCase& c = GetParam();
    DrawValue = 20;
    // The tables' own scores: the search's draw by material would settle KBK and KNK first.
    MaterialDraws = false;
    ComputerSide = c.Engine;
    EXPECT_EQ(RootScore(c.Fen, 5), c.Score);
    EXPECT_GT(Stats.TablebaseHits, 0u);
}

INSTANTIATE_TEST_SUITE_P(Tablebases, TablebaseRoot, ::testing::ValuesIn(RootCases),
                         [](const auto& info) {
                             std::string name = info.param.Name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

// The short mates of the table above, found by the search alone.
TEST_F(Tablebases, ShortMatesAgreeWithTheSearchWithoutTables) {
    REQUIRE_TABLEBASES();
    for (const char* fen : {"8/8/8/8/8/8/8/k1KR4 w - - 0 1", "8/8/8/8/3Q4/k7/8/1K6 w - - 0 1"}) {
        TablebasesAvailable = false;
        const int alone = RootScore(fen, 7);
        EXPECT_EQ(Stats.TablebaseHits, 0u);
        LoadDebianTables();
        EXPECT_EQ(RootScore(fen, 5), alone) << fen;
    }
}

}  // namespace
