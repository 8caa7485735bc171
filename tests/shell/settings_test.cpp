/*
 * Moves settings between the global variables and the settings files in both directions and checks
 * each side. Tests write a small file by hand, call ReadSettings and compare the globals, or save
 * and then look up single keys in the result. The globals outlive a test, so the fixture resets
 * them before each one, and the table tests reset them again for each case. Three files take part:
 * the program's own settings file, a fallback read when that one is absent, and a defaults file
 * chosen by passing true as the first argument of ReadSettings or WriteSettings.
 */
#include "shell/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "params/parameters.h"
#include "shell/channels.h"
#include "shell/ini_file.h"
#include "shell/system_facts.h"
#include "shell/text.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

// Each test works in a fresh program folder with the built-in settings.
class Settings : public InTestFolder {
protected:
    // The base class goes first because SetProgramFolder needs its folder. The program folder must
    // be set before a test asks for a settings file name, or the test would work on files outside
    // its own folder.
    void SetUp() override {
        InTestFolder::SetUp();
        ASSERT_TRUE(SetProgramFolder(folder.string()));
        ResetSettings();
        XboardMode = false;
        UciMode = false;
    }
    // Saving the defaults file leaves it without write permission, so that is given back before
    // the base class ends its part. The check for existence matters: fs::permissions throws when
    // the file is not there, and few tests create it.
    void TearDown() override {
        XboardMode = false;
        if (fs::exists(DefaultsSettingsFileName()))
            fs::permissions(DefaultsSettingsFileName(), fs::perms::owner_write,
                            fs::perm_options::add);
        InTestFolder::TearDown();
    }
    // Loads the file anew on each call, so the answer comes from the disk and not from the
    // globals. The text "<missing>" keeps an absent key apart from a key with an empty value.
    static std::string Key(const std::string& path, const std::string& section,
                           const std::string& key) {
        IniFile ini;
        IniLoad(ini, path);
        return IniReadString(ini, section, key, "<missing>");
    }
};

// Starts without a file, so the first checks see the built-in values, then saves twice into the
// same file: first the common keys alone, then all of them.
TEST_F(Settings, NoFileGivesBuiltInValuesAndSaveWritesCommonKeysOnly) {
    ReadSettings(false);
    // Two settings are held in another unit than the file uses: ResignValue is 100 times the
    // number in the file and FiftyMovesRule twice that number. So 700 here is saved as 7, and 100
    // as 50.
    EXPECT_EQ(ResignValue, 700);
    EXPECT_EQ(FiftyMovesRule, 100);
    EXPECT_EQ(Hash, 8);
    EXPECT_EQ(Notation, "CN");  // the built-in DEFAULT preset chooses coordinate notation
    EXPECT_EQ(Name, UserName().empty() ? "unknown" : UserName());

    // The second argument decides whether the less common keys are written too. With false, MinMem
    // and NextLogNumber are left out, and the checks below would read "<missing>" for them.
    ASSERT_TRUE(WriteSettings(false, false));
    std::string path = SettingsFileName();
    EXPECT_EQ(Key(path, "RESIGN", "ResignValue"), "7");
    EXPECT_EQ(Key(path, "VARIOUS", "MinMem"), "<missing>");
    EXPECT_EQ(Key(path, "LOG", "NextLogNumber"), "<missing>");
    EXPECT_EQ(Key(path, "REMARK", "ATTENTION"), "<missing>");
    EXPECT_EQ(Key(path, "VARIOUS", "MoveOverhead"), "10");  // a GUI's latency: a common key

    // This save meets the file written above and must add the keys that it lacks.
    ASSERT_TRUE(WriteSettings(false, true));
    EXPECT_EQ(Key(path, "VARIOUS", "MinMem"), "2");
    // The number saved is the next run's, so that run does not overwrite the log in use.
    EXPECT_EQ(Key(path, "LOG", "NextLogNumber"), "2");
    EXPECT_EQ(Key(path, "VARIOUS", "FiftyMovesRule"), "50");
    EXPECT_EQ(Key(path, "VARIOUS", "PieceLetters"), "PNBRQK");
}

// Lists only some of the keys, enough to pin the order of the sections and of the keys inside
// them. A new key may be added between two of these without touching the test.
TEST_F(Settings, NewFileHasTheKeysInTableOrder) {
    ASSERT_TRUE(WriteSettings(false, true));
    std::string text = ReadFile(SettingsFileName());
    const char* inOrder[] = {"[VARIOUS]",
                             "Hash=8",
                             "TBPath=",
                             "xboard=0",
                             "Profile=Ravenmoor.cfg",
                             "DefaultLevel=SD 7",
                             "PieceLetters=",
                             "[RESIGN]",
                             "ResignInBlitz=0",
                             "[LOG]",
                             "NextGameNumber=1",
                             "[OUTPUT]",
                             "Set=DEFAULT",
                             "SearchMove=0",
                             "[BOOK]",
                             "BookFileName=medium.hbk",
                             "[OPENING]",
                             "WhiteBookMove=",
                             "BlackBookMoveOn_a3=",
                             "BlackBookMoveOn_Nh3=",
                             "[PGN]",
                             "Event=?",
                             "WithEval=0"};
    // Each search starts where the former piece was found, so a piece that stands only earlier in
    // the text fails. The position is not moved past the match; that works because no two pieces
    // are alike.
    size_t at = 0;
    for (const char* piece : inOrder) {
        size_t found = text.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << " missing or out of order";
        at = found;
    }
}

// Feeds one file with good, bad and empty values for keys of different kinds, then saves and
// checks that the numbers are turned back into the file's units.
TEST_F(Settings, ValuesAreConvertedAndCheckedWhenRead) {
    WriteFile(SettingsFileName(),
              "; my comment\n[VARIOUS]\nHash=-5\nPawnHash=0\nFiftyMovesRule=40\n"
              "PieceLetters=bsltdk\nMinMem=0\nProfile=\nxboard=1\nTBPath=/tb\n"
              "[RESIGN]\nResignValue=3\nResignCount=2\n"
              "[LOG]\nNextLogNumber=7\nMaxLogNumber=x\n"
              "[OUTPUT]\nSet=user\nNotation=san\nNodes=5\n"
              "[PGN]\nEvent=\nName=?me\nSite=club\n");
    ReadSettings(false);
    EXPECT_EQ(Hash, 8);  // a negative size keeps the value in force
    // A zero PawnHash is refused and the built-in 2 stays, although zero is a valid value for
    // Hash.
    EXPECT_EQ(PawnHash, 2);
    // 40 in the file is doubled to 80 in memory; the save further down halves it again.
    EXPECT_EQ(FiftyMovesRule, 80);
    EXPECT_EQ(PieceLetters, "BSLTDK");
    // Zero is raised to 1 here and does not fall back to the built-in 2.
    EXPECT_EQ(MinMem, 1);
    EXPECT_EQ(ProfileFileName, "profile");
    EXPECT_TRUE(XboardMode.load());
    EXPECT_EQ(TBPath, "/tb");
    // 3 is too small to be accepted, so the result is the built-in 700 and not 300.
    EXPECT_EQ(ResignValue, 700);
    EXPECT_EQ(ResignCount, 3);
    EXPECT_EQ(NextLogNumber, 7);
    EXPECT_EQ(MaxLogNumber, 100);
    // Names of presets and notations are matched without regard to case and held in capitals.
    // Set=user is also what lets Notation and Nodes from the file take effect.
    EXPECT_EQ(OutputFlags.Set, "USER");
    EXPECT_EQ(Notation, "SAN");
    EXPECT_TRUE(OutputFlags.Nodes);
    // An empty Event becomes the question mark, and a Name that starts with a question mark
    // becomes "unknown".
    EXPECT_EQ(Event, "?");
    EXPECT_EQ(Name, "unknown");
    EXPECT_EQ(Site, "club");

    // The save writes what is in force, not what was read: the refused ResignValue=3 is replaced
    // by 7, which is 700 divided by 100.
    ASSERT_TRUE(WriteSettings(false, true));
    std::string text = ReadFile(SettingsFileName());
    EXPECT_EQ(text.rfind("; my comment\n", 0), 0u);  // other lines stay where they were
    EXPECT_EQ(Key(SettingsFileName(), "VARIOUS", "FiftyMovesRule"), "40");
    EXPECT_EQ(Key(SettingsFileName(), "RESIGN", "ResignValue"), "7");
    EXPECT_EQ(Key(SettingsFileName(), "VARIOUS", "xboard"), "1");
}

// Looks at one key per case. The expected value is a text, so that a single table can hold both
// numbers and names.
TEST_F(Settings, EdgeValuesOfSingleKeys) {
    struct Case {
        const char* Line;  // [VARIOUS]/[RESIGN]/[OUTPUT] lines
        // Selects the global that is compared; a word not named in the chain below means Hash.
        const char* What;
        std::string Expected;
    };
    // Letters after the sixth are cut off. ResignCount=0 is kept while 1 gives the built-in 3, so
    // zero is a value of its own and not merely too small. An unknown preset name acts like
    // DEFAULT, which sets the notation to CN whatever the file asks for. A number followed by
    // letters, as in 12abc, is refused whole and not read as 12.
    const Case cases[] = {
        {"[VARIOUS]\nPieceLetters=PNBRQKXY\n", "letters", "PNBRQK"},
        {"[RESIGN]\nResignCount=0\n", "count", "0"},
        {"[RESIGN]\nResignCount=1\n", "count", "3"},
        {"[RESIGN]\nResignValue=9\n", "resign", "900"},
        {"[RESIGN]\nResignValue=300\n", "resign", "30000"},
        {"[OUTPUT]\nSet=USER\nNotation=xyz\n", "notation", "CN"},
        {"[OUTPUT]\nSet=USER\nNotation=lan\n", "notation", "LAN"},
        {"[OUTPUT]\nSet=whatever\nNotation=SAN\n", "notation", "CN"},
        {"[VARIOUS]\nHash=0\n", "hash", "0"},
        {"[VARIOUS]\nHash=12abc\n", "hash", "8"},
    };
    for (const Case& c : cases) {
        // A refused value can leave the one in force untouched, so a case must not inherit from
        // the case before it. Without the reset, Hash=12abc could show the 0 that the case above
        // it had set instead of 8.
        ResetSettings();
        WriteFile(SettingsFileName(), c.Line);
        ReadSettings(false);
        std::string what = c.What;
        std::string got = what == "letters"    ? PieceLetters
                          : what == "count"    ? std::to_string(ResignCount)
                          : what == "resign"   ? std::to_string(ResignValue)
                          : what == "notation" ? Notation
                                               : std::to_string(Hash);
        EXPECT_EQ(got, c.Expected) << c.Line;
    }
}

// Pins each limit from both sides where it can: the last value accepted and the first one refused.
TEST_F(Settings, ValuesOutsideTheirRangeCountAsMissing) {
    struct Case {
        const char* Lines;  // a section and one key
        // Points at the global itself, so the comparison after ReadSettings sees the value just
        // read and not a copy made when the table was built.
        const int* Value;
        int Expected;  // as held in memory
    };
    // Limits apply to the number as written in the file, before it is converted. FiftyMovesRule
    // accepts 10 to 500, held as 20 to 1000; 9 and 501 both end as the built-in 100. The [OUTPUT]
    // cases need Set=USER, since a preset would overwrite the key and hide whether 200 was
    // accepted.
    const Case cases[] = {
        // Every game would be drawn after a move or two.
        {"[VARIOUS]\nFiftyMovesRule=0\n", &FiftyMovesRule, 100},
        {"[VARIOUS]\nFiftyMovesRule=-50\n", &FiftyMovesRule, 100},
        {"[VARIOUS]\nFiftyMovesRule=9\n", &FiftyMovesRule, 100},
        {"[VARIOUS]\nFiftyMovesRule=10\n", &FiftyMovesRule, 20},
        {"[VARIOUS]\nFiftyMovesRule=500\n", &FiftyMovesRule, 1000},
        {"[VARIOUS]\nFiftyMovesRule=501\n", &FiftyMovesRule, 100},
        {"[RESIGN]\nResignCount=-2\n", &ResignCount, 3},
        {"[RESIGN]\nResignCount=1001\n", &ResignCount, 3},
        {"[RESIGN]\nResignCount=1000\n", &ResignCount, 1000},
        {"[RESIGN]\nResignValue=301\n", &ResignValue, 700},
        {"[RESIGN]\nResignValue=-5\n", &ResignValue, 700},
        {"[OUTPUT]\nSet=USER\nOutputFromPly=-1\n", &OutputFlags.OutputFromPly, 5},
        {"[OUTPUT]\nSet=USER\nOutputFromPly=201\n", &OutputFlags.OutputFromPly, 5},
        {"[OUTPUT]\nSet=USER\nOutputFromPly=200\n", &OutputFlags.OutputFromPly, 200},
        {"[OUTPUT]\nSet=USER\nPVMaxLength=201\n", &OutputFlags.PVMaxLength, 0},
        {"[VARIOUS]\nTBCacheSize=65\n", &TBCacheSize, 1},
        {"[VARIOUS]\nTBCacheSize=64\n", &TBCacheSize, 64},
        {"[VARIOUS]\nOperatorTime=-1\n", &OperatorTime, 0},
        {"[VARIOUS]\nOperatorTime=6001\n", &OperatorTime, 0},
        {"[VARIOUS]\nMoveOverhead=-1\n", &MoveOverhead, 10},
        {"[VARIOUS]\nMoveOverhead=5001\n", &MoveOverhead, 10},
        {"[VARIOUS]\nMoveOverhead=5000\n", &MoveOverhead, 5000},
        {"[VARIOUS]\nMoveOverhead=0\n", &MoveOverhead, 0},
        {"[VARIOUS]\nStrengthElo=1800\n", &StrengthElo, 1800},
        {"[VARIOUS]\nStrengthElo=100\n", &StrengthElo, 1500},
        {"[VARIOUS]\nPawnHash=2000000\n", &PawnHash, 2},
        {"[VARIOUS]\nThreads=4\n", &Threads, 4},
        {"[VARIOUS]\nThreads=64\n", &Threads, 64},
        {"[VARIOUS]\nThreads=0\n", &Threads, 1},
        {"[VARIOUS]\nThreads=65\n", &Threads, 1},
        {"[BOOK]\nBookLearning=4\n", &BookLearning, 0},
        {"[BOOK]\nBookLearning=3\n", &BookLearning, 3},
        {"[LOG]\nMaxLogNumber=0\n", &MaxLogNumber, 100},
    };
    for (const Case& c : cases) {
        // Starts each case from the built-in values, which are what a refused number is expected
        // to give.
        ResetSettings();
        WriteFile(SettingsFileName(), c.Lines);
        ReadSettings(false);
        EXPECT_EQ(*c.Value, c.Expected) << c.Lines;
    }
}

// Set=USER keeps the single switches of the file; a named preset replaces them, whatever the file
// says.
TEST_F(Settings, PresetOverwritesSwitchesUnlessUser) {
    WriteFile(SettingsFileName(), "[OUTPUT]\nSet=USER\nNodes=1\nPV=0\nOutputFromPly=9\n");
    ReadSettings(false);
    EXPECT_TRUE(OutputFlags.Nodes);
    EXPECT_FALSE(OutputFlags.PV);
    EXPECT_EQ(OutputFlags.OutputFromPly, 9);

    // The single keys contradict the preset on purpose, so each check shows which side won:
    // OutputFromPly is 9 in the file but 5 from the preset. The globals are not reset in between,
    // so the second read must also replace what the first one left.
    WriteFile(SettingsFileName(),
              "[OUTPUT]\nSet=winboard\nNodes=1\nPV=0\nOutputFromPly=9\nWhiteScore=1\n");
    ReadSettings(false);
    EXPECT_EQ(OutputFlags.Set, "WINBOARD");
    EXPECT_FALSE(OutputFlags.Nodes);
    EXPECT_TRUE(OutputFlags.PV);
    EXPECT_TRUE(OutputFlags.kNs);
    EXPECT_FALSE(OutputFlags.WhiteScore);
    EXPECT_EQ(OutputFlags.OutputFromPly, 5);
    EXPECT_EQ(Notation, "SAN");

    // Switched on by hand because the preset has just switched it off; otherwise the next check
    // could not tell keeping from clearing.
    OutputFlags.WhiteScore = true;
    ApplyOutputPreset("NONE");  // NONE and ALL keep the score view
    EXPECT_TRUE(OutputFlags.WhiteScore);
    EXPECT_FALSE(OutputFlags.PV);
    EXPECT_EQ(Notation, "CN");
    ApplyOutputPreset("ALL");
    EXPECT_TRUE(OutputFlags.Nodes && OutputFlags.SearchMove && OutputFlags.BestMove);
    EXPECT_EQ(Notation, "SAN");
}

// A run that fixes settings of every kind of key gets the user's values back, each in its own
// key (numbers, switches, the xboard flag, texts), whatever it set meanwhile.
TEST_F(Settings, SavedValuesComeBackIntoTheirKeys) {
    // One setting of each kind gets a value that differs from the one set after the save, so a key
    // that is not restored shows up.
    Hash = 64;
    UseBook = false;
    XboardMode = true;
    Notation = "LAN";
    OutputFlags.OutputFromPly = 3;
    const SettingValues saved = SaveSettingValues();
    Hash = 8;
    UseBook = true;
    XboardMode = false;
    Notation = "SAN";
    OutputFlags.OutputFromPly = 5;
    // Event was not changed before the save, yet it must return to its built-in text: the saved
    // set covers untouched settings too.
    Event = "bench";
    RestoreSettingValues(saved);
    EXPECT_EQ(Hash, 64);
    EXPECT_FALSE(UseBook);
    EXPECT_TRUE(XboardMode.load());
    EXPECT_EQ(Notation, "LAN");
    EXPECT_EQ(OutputFlags.OutputFromPly, 3);
    EXPECT_EQ(Event, "?");
}

TEST_F(Settings, FallbackFileIsReadButSavesGoToTheExecutableName) {
    WriteFile(FallbackSettingsFileName(), "[VARIOUS]\nHash=32\n");
    // Only the fallback exists at this point, so the 32 below can come from nowhere else.
    ReadSettings(false);
    EXPECT_EQ(Hash, 32);
    ASSERT_TRUE(AdvanceLogNumber());  // the log number follows the file that was read
    EXPECT_EQ(Key(FallbackSettingsFileName(), "LOG", "NextLogNumber"), "2");
    // Shows that storing the log number did not create the main file as a side effect.
    EXPECT_FALSE(fs::exists(SettingsFileName()));
    // A full save goes to the main file and takes along the 32 that was read from the fallback.
    ASSERT_TRUE(WriteSettings(false, false));
    EXPECT_EQ(Key(SettingsFileName(), "VARIOUS", "Hash"), "32");
}

TEST_F(Settings, LogNumberWrapsAndGameNumberIsStored) {
    // At the maximum the stored number starts again at 1, not 101, while the run in progress goes
    // on with 100.
    NextLogNumber = 100;
    MaxLogNumber = 100;
    ASSERT_TRUE(AdvanceLogNumber());
    EXPECT_EQ(NextLogNumber, 100);  // the number in use stays
    EXPECT_EQ(Key(SettingsFileName(), "LOG", "NextLogNumber"), "1");
    NextLogNumber = 5;
    // Without a log file no number is used up, so 5 is stored unchanged.
    UseLogfile = false;
    ASSERT_TRUE(AdvanceLogNumber());
    EXPECT_EQ(Key(SettingsFileName(), "LOG", "NextLogNumber"), "5");
    // The game number is stored as it stands, with no step added.
    NextGameNumber = 42;
    ASSERT_TRUE(StoreGameNumber());
    EXPECT_EQ(Key(SettingsFileName(), "LOG", "NextGameNumber"), "42");
}

// Writes the defaults file twice, then reads it back over changed globals to see which of them it
// may replace.
TEST_F(Settings, DefaultsFileStaysReadOnlyAndSkipsRunCounters) {
    Hash = 64;
    ASSERT_TRUE(WriteSettings(true, true));
    std::string path = DefaultsSettingsFileName();
    // rfind with position 0 matches only at the very start of the text, so the warning has to come
    // first in the file.
    EXPECT_EQ(ReadFile(path).rfind("[REMARK]\nATTENTION=Please don't change this file!!!\n", 0),
              0u);
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask 0222 covers the write bits of owner, group and others; none of them may be set.
    EXPECT_EQ(info.st_mode & 0222, 0u);

    Hash = 128;
    ASSERT_TRUE(WriteSettings(true, true));  // a read-only defaults file is still overwritten
    EXPECT_EQ(Key(path, "VARIOUS", "Hash"), "128");
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0222, 0u);

    // These belong to the user or to the running program, so loading the defaults must leave them
    // alone. Hash is set to 1 so that the 128 below can only come from the file.
    TBPath = "/mine";
    NextLogNumber = 9;
    NextGameNumber = 4;
    Hash = 1;
    ReadSettings(true);
    EXPECT_EQ(Hash, 128);
    EXPECT_EQ(TBPath, "/mine");
    EXPECT_EQ(NextLogNumber, 9);
    EXPECT_EQ(NextGameNumber, 4);
}

// The name "auto" asks for a search of the program folder for the largest file with the extension
// hbk.
TEST_F(Settings, AutomaticBookSearchKeepsTheLargestFile) {
    // The largest file of all has the wrong extension, so a search by size alone would pick it.
    WriteFile(InProgramFolder("small.hbk"), std::string(10, 'x'));
    WriteFile(InProgramFolder("large.hbk"), std::string(20, 'x'));
    WriteFile(InProgramFolder("other.txt"), std::string(50, 'x'));
    WriteFile(SettingsFileName(), "[BOOK]\nBookFileName=auto\nUseBook=0\n");
    ReadSettings(false);
    EXPECT_EQ(BookFileName, "large.hbk");
    // Finding a book switches its use on, even though the file says UseBook=0.
    EXPECT_TRUE(UseBook);
    // The name found takes the place of "auto" in the file.
    ASSERT_TRUE(WriteSettings(false, false));
    EXPECT_EQ(Key(SettingsFileName(), "BOOK", "BookFileName"), "large.hbk");

    fs::remove(InProgramFolder("small.hbk"));
    fs::remove(InProgramFolder("large.hbk"));
    EXPECT_EQ(FindBookFile("hbk"), "");
}

// None of these files may change a setting or end the program; reading falls back to the values in
// force, and saving reports failure by returning false.
TEST_F(Settings, DamagedOrUnusableFilesNeverStopTheProgram) {
    std::string junk;
    // 37 is odd, so the products run through all 256 byte values before they repeat, zero bytes
    // and line ends included.
    for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 37) % 256);
    // A section name without its closing bracket, a key without a value, a value without a key and
    // an empty section name. Hash and =5 stand on separate lines and must not be joined into a
    // setting.
    WriteFile(SettingsFileName(), junk + "\n[VARIOUS\nHash\n=5\n[]\n");
    ReadSettings(false);
    EXPECT_EQ(Hash, 8);

    // A folder where the settings file should be can be neither read nor written, even by root.
    fs::remove(SettingsFileName());
    fs::create_directory(SettingsFileName());
    ReadSettings(false);
    EXPECT_EQ(Hash, 8);
    EXPECT_FALSE(WriteSettings(false, false));
    EXPECT_FALSE(AdvanceLogNumber());
    // A failed save must not have removed or replaced what stood in its way.
    EXPECT_TRUE(fs::is_directory(SettingsFileName()));

    if (geteuid() != 0) {  // permissions do not bind root
        fs::remove(SettingsFileName());
        // The folder at the settings path has to go before write permission does, as nothing can
        // be removed afterwards. Search permission stays, so TearDown can still look up names in
        // the folder.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(WriteSettings(false, true));
        EXPECT_FALSE(StoreGameNumber());
    }
}

}  // namespace
