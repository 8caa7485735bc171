#include "frontend/xboard_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/game_control.h"
#include "frontend/commands.h"
#include "params/parameters.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "support/engine_folder.h"

namespace {

// The settings an xboard GUI hands the engine, in xboard mode: standard output then carries
// only what the GUI reads (the confirmations of the text commands are logged).
class XboardSettings : public EngineInFolder {
protected:
    void SetUp() override {
        EngineInFolder::SetUp();
        XboardMode = true;
    }
    void TearDown() override {
        XboardMode = false;
        EngineInFolder::TearDown();
    }
};

// The tablebase cache first, then a sixteenth of the rest (1 to 32 MB) for the pawn hash.
TEST(MemorySplit, ThePawnHashTakesASixteenthOfWhatTheCacheLeaves) {
    struct Case {
        int Total, Cache, Hash, PawnHash;
    };
    const Case cases[] = {{1, 0, 1, 1},       {2, 0, 1, 1},       {16, 0, 15, 1},
                          {64, 0, 60, 4},     {68, 4, 60, 4},     {65, 1, 60, 4},
                          {100, 0, 94, 6},    {1024, 0, 992, 32}, {4096, 64, 4000, 32},
                          {8, 64, 1, 1}};  // a cache beyond the total leaves the smallest tables
    for (const Case& c : cases) {
        const MemorySplit split = SplitMemory(c.Total, c.Cache);
        EXPECT_EQ(split.Hash, c.Hash) << c.Total << " " << c.Cache;
        EXPECT_EQ(split.PawnHash, c.PawnHash) << c.Total << " " << c.Cache;
    }
}

TEST_F(XboardSettings, MemorySizesBothTablesAndRefusesWhatIsNoSize) {
    EXPECT_EQ(CommandReply("memory 33"), "");  // 1 MB tablebase cache
    EXPECT_EQ(Hash, 30);
    EXPECT_EQ(PawnHash, 2);
    EXPECT_EQ(HashSlots, 30LL * 1024 * 1024 / 32);
    for (const char* line : {"memory 0", "memory -4", "memory x", "memory", "memory 16 4",
                             "memory 2097152"}) {
        EXPECT_EQ(CommandReply(line), "Error (wrong memory size): " + std::string(line) + "\n")
            << line;
        EXPECT_EQ(Hash, 30) << line;
        EXPECT_EQ(PawnHash, 2) << line;
    }
}

TEST_F(XboardSettings, CoresSetTheThreadsAndEgtpathSetsTheTablebaseFolder) {
    EXPECT_EQ(CommandReply("cores 4"), "");
    EXPECT_EQ(CoresAllowed, 4);
    EXPECT_EQ(CommandReply("cores 0"), "Error (wrong number of cores): cores 0\n");
    EXPECT_EQ(CommandReply("cores two"), "Error (wrong number of cores): cores two\n");
    EXPECT_EQ(CoresAllowed, 4);
    EXPECT_EQ(Threads, 4);  // the search takes the cores, up to its limit of threads
    EXPECT_EQ(CommandReply("cores 200"), "");
    EXPECT_EQ(Threads, MaxThreads);
    // The text dialogue's own command, with its range.
    EXPECT_EQ(CommandReply("threads 2"), "");
    EXPECT_EQ(Threads, 2);
    for (const char* line : {"threads 0", "threads 65", "threads x", "threads 2 3"})
        EXPECT_EQ(CommandReply(line),
                  "Error (wrong number of threads, 1 to 64): " + std::string(line) + "\n");
    EXPECT_EQ(Threads, 2);

    const std::string folder = Path("my tables");
    EXPECT_EQ(CommandReply("egtpath gaviota " + folder), "");
    EXPECT_EQ(TBPath, folder);  // the whole rest of the line, blanks and case kept
    EXPECT_EQ(CommandReply("egtpath nalimov /tables"),
              "Error (unknown tablebase format): egtpath nalimov /tables\n");
    EXPECT_EQ(CommandReply("egtpath gaviota"), "Error (missing tablebase path): egtpath gaviota\n");
    EXPECT_EQ(TBPath, folder);
}

TEST_F(XboardSettings, TheFeatureLinesCarryTheValuesInForce) {
    const std::vector<std::string> expected = {
        "feature memory=1",
        "feature smp=1",
        "feature egt=\"gaviota\"",
        "feature option=\"Book -check 1\"",
        "feature option=\"Book file -file medium.hbk\"",
        "feature option=\"Resign -check 1\"",
        "feature option=\"Resign value -spin 700 700 30000\"",
        "feature option=\"Resign count -spin 3 3 1000\"",
        "feature option=\"Resign in blitz -check 0\"",
        "feature option=\"Offer draw -check 0\"",
        "feature option=\"Accept draw -check 0\"",
        "feature option=\"Profile -combo *Ravenmoor.cfg\"",
        "feature option=\"Tablebase cache (MB) -spin 1 1 64\"",
        "feature option=\"MultiPV -spin 1 1 64\"",
        "feature option=\"Limit strength -check 0\"",
        "feature option=\"Strength (Elo) -spin " + std::to_string(DefaultStrengthElo) + " " +
            std::to_string(LowestStrengthElo) + " " + std::to_string(HighestStrengthElo) + "\"",
        "feature option=\"Clear hash -button\"",
        "feature option=\"Save settings -save\"",
    };
    EXPECT_EQ(SettingsFeatureLines(), expected);
    // The profiles of the program folder are offered (not the protected defaults), the one in
    // force marked; resigning off still shows the threshold it turns on with.
    WriteFile(folder / "tuned.cfg", "[PIECE VALUES]\nPawnValue=123\n");
    WriteFile(folder / "defaults.cfg", "");
    ResignValue = 0;
    const std::vector<std::string> lines = SettingsFeatureLines();
    EXPECT_EQ(lines[5], "feature option=\"Resign -check 0\"");
    EXPECT_EQ(lines[6], "feature option=\"Resign value -spin 700 700 30000\"");
    EXPECT_EQ(lines[11], "feature option=\"Profile -combo *Ravenmoor.cfg /// tuned.cfg\"");
}

// Each option through its text command: the state afterwards, and what the GUI reads.
TEST_F(XboardSettings, OptionsApplyTheirTextCommandsAndReportRefusedValues) {
    WriteFile(folder / "tuned.cfg", "[PIECE VALUES]\nPawnValue=123\n");
    struct Case {
        const char* Line;
        const char* Reply;  // "" for none; "refused" for the GUI's report of a refused value
    };
    const Case cases[] = {
        {"option Offer draw=1", ""},
        {"option Accept draw=1", ""},
        {"option Offer draw=maybe", "refused"},
        {"option Resign count=5", ""},
        {"option Resign count=2", "refused"},
        {"option Resign=0", ""},
        {"option Resign value=900", ""},  // kept while resigning is off
        {"option Resign value=600", "refused"},
        {"option Resign=1", ""},  // on again, with the threshold set meanwhile
        {"option Resign in blitz=1", ""},
        {"option Tablebase cache (MB)=8", ""},
        {"option Tablebase cache (MB)=100", "refused"},
        {"option Book=0", ""},
        {"option Book file=no such book.hbk", "refused"},
        {"option Profile=tuned.cfg", ""},
        {"option Profile=../elsewhere.cfg", "refused"},
        {"option MultiPV=4", ""},
        {"option MultiPV=65", "refused"},
        {"option Limit strength=1", ""},
        {"option Strength (Elo)=1600", ""},
        {"option Strength (Elo)=100", "refused"},
        {"option Limit strength=sometimes", "refused"},
        {"option Clear hash", ""},
        {"option Nope=1", "Error (unknown option): option Nope=1"},
    };
    for (const Case& c : cases) {
        std::string reply = CommandReply(c.Line);
        if (std::string(c.Reply) == "refused")
            EXPECT_EQ(reply.rfind("tellusererror option ", 0), 0u) << c.Line << ": " << reply;
        else
            EXPECT_EQ(reply, c.Reply[0] == '\0' ? "" : std::string(c.Reply) + "\n") << c.Line;
    }
    EXPECT_TRUE(OfferDraw);
    EXPECT_TRUE(AcceptDraw);
    EXPECT_EQ(ResignCount, 5);
    EXPECT_EQ(ResignValue, 900);
    EXPECT_TRUE(ResignInBlitz);
    EXPECT_EQ(TBCacheSize, 8);
    EXPECT_EQ(MultiPv, 4);
    EXPECT_FALSE(UseBook);
    EXPECT_EQ(ProfileFileName, "tuned.cfg");
    EXPECT_EQ(PawnValue, 123);
    EXPECT_TRUE(LimitStrength);
    EXPECT_EQ(StrengthElo, 1600);
    // In the text dialogue a refused value is named on the console, after the text command's
    // own error line.
    XboardMode = false;
    EXPECT_EQ(CommandReply("option Resign count=x"),
              "Error (wrong value): option Resign count: the value \"x\" was refused\n");
    EXPECT_EQ(CommandReply("option Resign count=1"),
              "Error (unknown command or wrong value): RESIGN COUNT 1\n"
              "Error (wrong value): option Resign count: the value \"1\" was refused\n");
}

TEST_F(XboardSettings, SaveSettingsWritesTheSettingsFile) {
    HandleCommand("option Offer draw=1");
    HandleCommand("option Resign in blitz=1");  // a key of the full set only
    EXPECT_EQ(CommandReply("option Save settings"), "");
    const std::string ini = ReadFile(SettingsFileName());
    EXPECT_NE(ini.find("OfferDraw=1"), std::string::npos) << ini;
    EXPECT_NE(ini.find("ResignInBlitz=1"), std::string::npos) << ini;
}

}  // namespace
