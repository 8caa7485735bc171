/*
 * Types option commands and checks two things separately: the reply printed, through a table with
 * one line per case, and the variables behind it, through tests that read them directly. The table
 * resets the engine before each row, which keeps the old values named in the replies predictable.
 * In the other tests the commands build on one another, so their order counts. LOG and the profile
 * commands are also checked by the files they leave in the fixture's folder.
 */
#include "frontend/options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/position.h"
#include "frontend/commands.h"
#include "params/parameters.h"
#include "shell/channels.h"
#include "shell/ini_file.h"
#include "shell/settings.h"
#include "support/engine_folder.h"

namespace fs = std::filesystem;

namespace {

// Each test starts from the built-in engine in a fresh program folder, so LOG and the profile
// commands write only there.
class Options : public EngineInFolder {};

// Many replies name the old value, so changing a built-in value breaks rows here. Several bounds
// are tested from both sides: MOVEOVERHEAD takes 5000 and refuses 5001, and VALUE EFM takes
// 2147483647, the largest 32-bit int, and refuses one more. Refusals repeat the command in upper
// case, except for TB and PGN ROUND, where it comes back as typed.
struct ReplyCase {
    const char* Line;
    const char* Reply;  // without the line end; "" for no reply
};

// Every case starts from the built-in values: AutoKibitz, AutoSavePGN/List and UseNullmove on,
// MakeBeep off, NextGameNumber 1, MaxLogNumber 100, BookValue 15, BookLearning 0,
// ResignValue 700, ResignCount 3, TBCacheSize 1, DrawValue 0, BonusPV 500,
// Extd_Futil_Margin 600, PlysAfterMate 4, WhiteScore off.
const ReplyCase ReplyCases[] = {
    // Switches: toggle, ON, OFF, and a word that is neither.
    {"autokibitz", "autokibitz disabled"},
    {"AUTOKIBITZ on", "autokibitz enabled"},
    {"autokibitz maybe", "Error (unknown command): AUTOKIBITZ MAYBE"},
    {"beep", "beep enabled"},
    {"beep maybe", "Error (unknown command): BEEP MAYBE"},
    {"null off", "nullmove disabled"},
    {"null", "nullmove disabled"},
    {"ponder off", "entering ponder mode disabled"},
    {"ponder on", "entering ponder mode enabled"},
    {"ponder 1", "Error (unknown command): PONDER 1"},
    {"acceptdraw", "accept draw enabled"},
    {"offerdraw on", "offer draw enabled"},
    {"offerdraw maybe", "Error (unknown command): OFFERDRAW MAYBE"},
    // AUTOSAVE: both switches, one of them, the game number.
    {"autosave", "auto save PGN and list disabled"},
    {"autosave on", "auto save PGN and list enabled"},
    {"autosave maybe", "Error (unknown command): AUTOSAVE MAYBE"},
    {"autosave pgn off", "auto save PGN disabled"},
    {"autosave list", "auto save list disabled"},
    {"autosave list maybe", "Error (unknown command or wrong value): AUTOSAVE LIST MAYBE"},
    {"autosave 17", "last game number changed from 1 to 17"},
    {"autosave 2147483647", "last game number changed from 1 to 2147483647"},
    {"autosave 0", "Error (unknown command or wrong value): AUTOSAVE 0"},
    {"autosave 12x", "Error (unknown command or wrong value): AUTOSAVE 12X"},
    // LOG: numbers and bad words (the switch itself is tested with the log file below).
    {"log max 50", "max. log file number changed from 100 to 50"},
    {"log max 0", "Error (unknown command or wrong value): LOG MAX 0"},
    {"log max", "Error (unknown command or wrong value): LOG MAX"},
    {"log -5", "Error (unknown command or wrong value): LOG -5"},
    {"log maybe", "Error (unknown command): LOG MAYBE"},
    // MOVEOVERHEAD: milliseconds, 0 to 5000.
    {"moveoverhead 30", "move overhead changed from 10 to 30 ms"},
    {"MOVEOVERHEAD 0", "move overhead changed from 10 to 0 ms"},
    {"moveoverhead 5000", "move overhead changed from 10 to 5000 ms"},
    {"moveoverhead 5001", "Error (unknown command or wrong value): MOVEOVERHEAD 5001"},
    {"moveoverhead -1", "Error (unknown command or wrong value): MOVEOVERHEAD -1"},
    {"moveoverhead", "Error (unknown command or wrong value): MOVEOVERHEAD"},
    {"moveoverhead 1.5", "Error (unknown command or wrong value): MOVEOVERHEAD 1.5"},
    // MULTIPV: 1 to 64 lines.
    {"multipv 3", "multipv changed from 1 to 3 lines"},
    {"MULTIPV 64", "multipv changed from 1 to 64 lines"},
    {"multipv 0", "Error (unknown command or wrong value): MULTIPV 0"},
    {"multipv 65", "Error (unknown command or wrong value): MULTIPV 65"},
    {"multipv", "Error (unknown command or wrong value): MULTIPV"},
    // BOOK: the program folder holds no book file (ERROR 2: no such file).
    {"book on", "ERROR 2 (Can't open the book file)\ncan't open book file - opening book disabled"},
    {"book", "opening book disabled"},
    {"book off", "opening book disabled"},
    {"book name", "Error (missing book file name): BOOK NAME"},
    {"book name Small.hbk",
     "ERROR 2 (Can't open the book file)\ncan't open book file - opening book disabled"},
    {"book depth 52", "look into opening book until half move: 52"},
    {"book depth 60", "Error (unknown command or wrong value): BOOK DEPTH 60"},
    {"book depth 0", "Error (unknown command or wrong value): BOOK DEPTH 0"},
    {"book learn 3", "book learning changed from 0 to 3"},
    {"book learn 4", "Error (unknown command or wrong value): BOOK LEARN 4"},
    {"book val 0", "book value changed from 15 to 0"},
    {"book val 101", "Error (unknown command or wrong value): BOOK VAL 101"},
    {"book maybe", "Error (unknown command): BOOK MAYBE"},
    // RESIGN.
    {"resign value 900", "resign value changed from 700 to 900"},
    {"resign value 500", "Error (unknown command or wrong value): RESIGN VALUE 500"},
    {"resign count 5", "resign count changed from 3 to 5"},
    {"resign count 2", "Error (unknown command or wrong value): RESIGN COUNT 2"},
    {"resign off", "resign disabled"},
    {"resign", "Error (unknown command): RESIGN"},
    // TB: the received line is the command text; other words are ignored. Without tables TB
    // CACHE sets them up, also after a refused number (the set-up's replies are tested with
    // the tablebases).
    {"tb cache 64", "table base cache size changed from 1 to 64\n\aMissing table base path!"},
    {"tb cache 65",
     "Error (unknown command or wrong value): tb cache 65\n\aMissing table base path!"},
    {"tb cache", "Error (unknown command or wrong value): tb cache\n\aMissing table base path!"},
    {"tb flush", ""},
    // PGN.
    {"pgn eval", "save evaluations in PGN enabled"},
    {"pgn eval maybe", "Error (unknown command): PGN EVAL MAYBE"},
    {"pgn event Club", "event is set to \"CLUB\""},
    {"pgn event", "event is set to \"?\""},
    {"pgn site Paris", ""},
    {"pgn round 3", "Error (unknown command): pgn round 3"},
    // VALUE: bounds of several rows, malformed numbers, unknown words.
    {"value pawn 1000", "pawn value changed from 100 to 1000"},
    {"value pawn 1001", "Error (unknown command or wrong value): VALUE PAWN 1001"},
    {"value pawn", "Error (unknown command or wrong value): VALUE PAWN"},
    {"value knight 3x", "Error (unknown command or wrong value): VALUE KNIGHT 3X"},
    {"value draw -20", "draw value changed from 0 to -20"},
    {"value draw -300", "Error (unknown command or wrong value): VALUE DRAW -300"},
    {"value endgame 10000", "endgame value changed from 2700 to 10000"},
    {"value ext 2", "Error (unknown command or wrong value): VALUE EXT 2"},
    {"value pvbonus 400", "pv bonus from 500 to 400"},
    {"value efm 2147483647", "extended futil margin changed from 600 to 2147483647"},
    {"value efm 2147483648", "Error (unknown command or wrong value): VALUE EFM 2147483648"},
    {"value aftermate 0", "plys after mate changed from 4 to 0"},
    {"value root1 1", "Error (unknown command or wrong value): VALUE ROOT1 1"},
    {"value default", "engine values set to default values"},
    {"value king 5", "Error (unknown command): VALUE KING 5"},
    // STRENGTH: the switch, the rating within its range, bad words.
    {"strength on", "strength limit enabled (about 1500 Elo)"},
    {"strength", "strength limit enabled (about 1500 Elo)"},
    {"strength off", "strength limit disabled (full strength)"},
    {"strength elo 1600", "strength limit changed from 1500 to 1600 Elo"},
    {"strength elo 9999", "Error (unknown command or wrong value): STRENGTH ELO 9999"},
    {"strength elo", "Error (unknown command or wrong value): STRENGTH ELO"},
    {"strength maybe", "Error (unknown command): STRENGTH MAYBE"},
    {"st 3", "new level: 3 seconds per move"},
    // OUTPUT: presets, switches, numbers, bad words.
    {"output", "all outputs enabled and notation set to SAN"},
    {"output all", "all outputs enabled and notation set to SAN"},
    {"output none", "all outputs disables"},
    {"output default", "output string set to default for each GUI"},
    {"output winboard", "output string set to Winboard default"},
    {"output pv off", "show pricipal variation disabled"},
    {"output white", "show eval from white side"},
    {"output nps on", "show kN/s enabled"},
    {"output bm maybe", "Error (unknown command): OUTPUT BM MAYBE"},
    {"output length 200", "max. pv length changed from 0 to 200"},
    {"output length 201", "Error (unknown command or wrong value): OUTPUT LENGTH 201"},
    {"output ply 3", "show output from ply 3"},
    {"output ply -1", "Error (unknown command or wrong value): OUTPUT PLY -1"},
    {"output colour", "Error (unknown command): OUTPUT COLOUR"},
};

TEST_F(Options, EveryValueGetsItsReply) {
    for (const ReplyCase& c : ReplyCases) {
        // Without the reset a row would see what the one before it set: NULL is a toggle and
        // follows NULL OFF in the table, so it would answer "enabled".
        ResetEngine();
        // The empty reply of TB FLUSH must stay empty, so the line end is added only to the
        // others. A reply of two lines has the inner line end in its text already.
        const std::string expected = *c.Reply ? std::string(c.Reply) + "\n" : "";
        EXPECT_EQ(CommandReply(c.Line), expected) << c.Line;
    }
}

// The reply table holds the error for each of these commands; here the variables behind them are
// read. BEEP MAYBE matters because BEEP alone toggles, and an unknown word must not be taken for
// that.
TEST_F(Options, RefusedValuesChangeNothing) {
    CommandReply("value draw -300");
    CommandReply("book depth 60");
    CommandReply("resign value 500");
    CommandReply("autosave 0");
    CommandReply("beep maybe");
    // TB CACHE goes on to set up the tables even after refusing the number, so the size checked
    // below must still be the old 1.
    CommandReply("tb cache 65");
    EXPECT_EQ(DrawValue, 0);
    EXPECT_EQ(BookDepth, 60);  // the profile's value stands, although the command allows 52
    EXPECT_EQ(ResignValue, 700);
    EXPECT_EQ(NextGameNumber, 1);
    EXPECT_FALSE(MakeBeep);
    EXPECT_EQ(TBCacheSize, 1);
}

TEST_F(Options, SwitchesAndNumbersReachTheirVariables) {
    CommandReply("autosave pgn off");
    EXPECT_FALSE(AutoSavePGN);
    EXPECT_TRUE(AutoSaveList);  // AUTOSAVE PGN leaves the list alone
    // ON without PGN or LIST sets both switches. AutoSavePGN was just turned off, so the check
    // sees it come back.
    CommandReply("autosave on");
    EXPECT_TRUE(AutoSavePGN && AutoSaveList);
    // The variable has the opposite sense of the command: OFF sets it.
    CommandReply("ponder off");
    EXPECT_TRUE(PonderingDisabled);
    // A toggle, which ends at false because UseNullmove starts out on.
    CommandReply("null");
    EXPECT_FALSE(UseNullmove);
    CommandReply("resign value 900");
    EXPECT_EQ(ResignValue, 900);
    // Off is stored as a value of 0, which replaces the 900 set just before.
    CommandReply("resign off");
    EXPECT_EQ(ResignValue, 0);
    CommandReply("book learn 2");
    EXPECT_EQ(BookLearning, 2);
    CommandReply("tb path /data/Tables");
    EXPECT_EQ(TBPath, "/data/Tables");  // case kept
    // PGN texts arrive in upper case, unlike the TB path above, and the command without a text
    // puts back the "?".
    CommandReply("pgn site Paris");
    EXPECT_EQ(Site, "PARIS");
    CommandReply("pgn site");
    EXPECT_EQ(Site, "?");
    CommandReply("value draw -20");
    EXPECT_EQ(DrawValue, -20);
    CommandReply("moveoverhead 40");
    EXPECT_EQ(MoveOverhead, 40);
    // Beyond the limit of 5000, so the 40 has to stay; a value cut down to the limit would fail
    // here.
    CommandReply("moveoverhead 6000");
    EXPECT_EQ(MoveOverhead, 40);
    // The rating comes before the switch, so this also shows that ON keeps 1700 and does not go
    // back to the built-in 1500.
    CommandReply("strength elo 1700");
    CommandReply("strength on");
    EXPECT_TRUE(LimitStrength);
    EXPECT_EQ(StrengthElo, 1700);
}

TEST_F(Options, BookThatCannotBeOpenedSwitchesTheBookOff) {
    // Begins with the book off, so a BOOK ON that ignored the failed opening would show as true.
    UseBook = false;
    CommandReply("book on");
    EXPECT_FALSE(UseBook);
    // The new name is stored although no such file exists; the failed opening affects only the
    // switch.
    CommandReply("book name Small.hbk");
    EXPECT_EQ(BookFileName, "Small.hbk");  // file names keep their case
    EXPECT_FALSE(UseBook);
}

TEST_F(Options, ValueRebuildsTheLazyMargins) {
    CommandReply("value lazyevalmg 500");
    EXPECT_EQ(LazyEvalMG, 500);
    // LazyMarginMG is stored beside LazyEvalMG and has to be computed anew when the value or the
    // factor changes. With the built-in factor of 60 the margin is 500 * 60 / 100 = 300.
    EXPECT_EQ(LazyMarginMG, 500 * MgPosFactor / 100);
    CommandReply("value default");
    EXPECT_EQ(MgPosFactor, 50);
    EXPECT_EQ(EgPosFactor, 50);
    // VALUE DEFAULT changes values and factors together, so the margins must come from the new
    // pair: 400 * 50 / 100 = 200 and 350 * 50 / 100 = 175. Written as numbers, the checks also
    // fail if the defaults themselves change.
    EXPECT_EQ(LazyMarginMG, 400 * 50 / 100);
    EXPECT_EQ(LazyMarginEG, 350 * 50 / 100);
    EXPECT_EQ(PlysAfterMate, 3);  // the command's own set, not the profile's built-in 4
}

TEST_F(Options, OutputPresetsAndTheUserSet) {
    CommandReply("output");
    EXPECT_EQ(OutputFlags.Set, "ALL");
    EXPECT_EQ(Notation, "SAN");
    EXPECT_TRUE(OutputFlags.Nodes && OutputFlags.SearchMove && OutputFlags.BestMove);
    CommandReply("output none");
    EXPECT_EQ(OutputFlags.Set, "NONE");
    EXPECT_EQ(Notation, "CN");
    // One check covers four flags, as the OR is false only when all of them are off.
    EXPECT_FALSE(OutputFlags.PV || OutputFlags.Nodes || OutputFlags.Depth || OutputFlags.kNs);
    // Changing a single flag renames the set from NONE to USER. As NONE had switched PV off, the
    // flag can only come from this command.
    CommandReply("output pv on");
    EXPECT_EQ(OutputFlags.Set, "USER");
    EXPECT_TRUE(OutputFlags.PV);
    // Both numbers are moved away from those of the preset, so that the 0 and the 5 below show
    // WINBOARD setting them again.
    CommandReply("output length 12");
    CommandReply("output ply 2");
    CommandReply("output winboard");
    EXPECT_EQ(OutputFlags.Set, "WINBOARD");
    EXPECT_EQ(OutputFlags.PVMaxLength, 0);
    EXPECT_EQ(OutputFlags.OutputFromPly, 5);
    EXPECT_EQ(Notation, "SAN");
    EXPECT_FALSE(OutputFlags.Nodes);
}

TEST_F(Options, LogSwitchAndNumberMoveTheLogFile) {
    UseLogfile = true;
    // Has to be set before OpenLog, which takes the file name from it, filled to five digits: 7
    // gives log00007.txt.
    NextLogNumber = 7;
    OpenLog();
    ASSERT_TRUE(fs::exists(folder / "log" / "log00007.txt"));

    // With a log open, a new number takes effect at once and logging goes on in log00012.txt.
    EXPECT_EQ(CommandReply("log 12"), "last log file number changed from 7 to 12\n");
    EXPECT_TRUE(LogIsOpen());
    EXPECT_TRUE(fs::exists(folder / "log" / "log00012.txt"));

    EXPECT_EQ(CommandReply("log off"), "use log file disabled\n");
    EXPECT_FALSE(LogIsOpen());
    // The old number reported is 12, so LOG OFF has left the count alone.
    EXPECT_EQ(CommandReply("log 20"), "last log file number changed from 12 to 20\n");
    EXPECT_FALSE(LogIsOpen());  // a number alone opens nothing while logging is off

    // Switching on takes the next number and stores the one after it for the next run.
    EXPECT_EQ(CommandReply("log"), "use log file enabled\n");
    EXPECT_TRUE(LogIsOpen());
    EXPECT_EQ(NextLogNumber, 21);
    EXPECT_TRUE(fs::exists(folder / "log" / "log00021.txt"));
    // In memory the number stays that of the open log, 20 + 1 = 21, while the settings file holds
    // 22. The default "" makes a missing entry fail the comparison.
    IniFile ini;
    ASSERT_TRUE(IniLoad(ini, SettingsFileName()));
    EXPECT_EQ(IniReadString(ini, "LOG", "NextLogNumber", ""), "22");

    // The numbering starts again at 1 after MaxLogNumber.
    CommandReply("log off");
    // Logging is off before this, so LOG ON has a new file to start. With the limit at 21, the
    // number after 21 is past it and becomes 1.
    CommandReply("log max 21");
    CommandReply("log on");
    EXPECT_EQ(NextLogNumber, 1);
}

TEST_F(Options, ProfileCommandsNameTheProfileInForce) {
    // Saving also makes Mine.cfg the current profile: LOAD PROFILE without a name goes back to it
    // below.
    EXPECT_EQ(CommandReply("save profile Mine.cfg"), "profile saved to Mine.cfg\n");
    EXPECT_TRUE(fs::exists(folder / "Mine.cfg"));
    // Changed after the save, so the 100 at the end shows that loading brought the saved value
    // back.
    CommandReply("value pawn 120");
    EXPECT_EQ(CommandReply("load profile"), "profile load from Mine.cfg\n");
    EXPECT_EQ(PawnValue, 100);
}

}  // namespace
