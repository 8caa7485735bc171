/*
 * Compares the report of the INFO command with the settings it shows, mainly through a table that
 * types one command per row and looks up the line that should change. Rows start from a reset
 * engine, so their order does not matter. The other tests cover the frame of the report, its short
 * form, the SHOW DEFINES list, and what xboard mode lets through to the screen and the log.
 */
#include "frontend/info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/commands.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "shell/text.h"
#include "support/engine_folder.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

// The built-in engine in a fresh program folder, where the rows put their settings and profile
// files and LOG opens its files.
class Info : public EngineInFolder {
protected:
    void TearDown() override {
        // The base goes first, so that the tables are then sized by the settings as it leaves them
        // and not by those of the test.
        EngineInFolder::TearDown();
        RestoreHashTables();
    }

    // The HASH and PAWNHASH rows resize the tables; the sizes of the settings come back quietly.
    static void RestoreHashTables() {
        ::testing::internal::CaptureStdout();
        AllocateHashTables();
        ::testing::internal::GetCapturedStdout();
    }

    // The INFO line that begins with `label`; "" when there is none.
    static std::string InfoLine(const std::string& label) {
        // Types INFO anew on each call, so the line shows the state at that moment; the first
        // match wins.
        std::istringstream report(CommandReply("info"));
        for (std::string line; std::getline(report, line);)
            if (line.starts_with(label)) return line;
        return "";
    }

    // The leading :: in the body is needed: inside the class the bare name finds this member,
    // which hides the global function.
    void WriteFile(const std::string& name, const std::string& contents) {
        ::WriteFile(folder / name, contents);
    }
    // Does not close the log first, so a test that reads while it is open relies on the lines
    // having reached the file already.
    std::string ReadLog() { return ReadFile(folder / LogFileName()); }
};

// A row states the whole expected line, derived figures included: FiftyMovesRule=40 shows as 80
// half moves, LEVEL 40 5 0 turns 5 minutes into 300 seconds, and a lazy value of 300 shows 180 in
// brackets, 60 per cent of it. Rows that need no file leave out the last two fields and get empty
// strings.
struct InfoCase {
    const char* Command;
    const char* Line;       // the INFO line afterwards; its first 18 characters name it
    const char* File = "";  // written into the program folder first, when given
    const char* Contents = "";
};

// One row per setting, each set by its command; rows of the same line show its other forms.
const InfoCase InfoCases[] = {
    {"hash 2", "> hash size     : 2 MB (2 x 65536 entrys)"},
    {"pawnhash 1", "> pawn hash size: 1 MB (65536 entrys)"},
    {"book off", "> opening book  : disabled"},
    {"book depth 12", "> book depth    : 12 half moves"},
    {"book val 0", "> book value    : 0 (Ravenmoor plays all moves from book)"},
    {"book val 19", "> book value    : 19 (Ravenmoor plays nearby all moves from book)"},
    {"book val 20", "> book value    : 20 (Ravenmoor plays good moves from book)"},
    {"book val 100", "> book value    : 100 (Ravenmoor plays only best moves from the book)"},
    {"book learn 3", "> booklearning  : in learn file and book"},
    {"tb path /opt/tables", "> tb path       : /opt/tables"},
    {"tb cache 4", "> tb cache size : 4 MB"},
    {"hard", "> pondering     : on (enter pondering is allowed)"},
    {"ponder off", "> pondering     : off (enter pondering is NOT allowed)"},
    {"resign count 5", "> resign        : enabled (after 5 times a value of -700 or less)"},
    {"resign value 900", "> resign        : enabled (after 3 times a value of -900 or less)"},
    {"resign off", "> resign        : disabled"},
    {"strength on", "> strength      : limited to about 1500 Elo"},
    {"sd 5", "> level         : search depth 5"},
    {"st 10", "> level         : 10 seconds per move "},
    {"level 40 5 0", "> level         : 40 moves in 300 seconds"},
    {"level 0 10 0", "> level         : all moves in 600 seconds"},
    {"level 0 5 2", "> level         : all moves in 300 seconds + 2 seconds per move"},
    {"offerdraw on", "> offer draw    : enabled"},
    {"acceptdraw", "> accept draw   : enabled"},
    {"load profile fast.cfg", "> poll frequency: 5000", "fast.cfg",
     "[VARIOUS VALUES]\nPollFrequency=5000\n"},
    {"save profile mine.cfg", "> profile       : mine.cfg"},
    {"xboard", "> mode          : xboard"},
    {"e2e4", "> side to move  : black"},
    {"white", "> computer color: black"},
    {"black", "> computer color: white"},
    {"load ini", "> 50 moves rule : after 80 half moves", "Ravenmoor.ini",
     "[VARIOUS]\nFiftyMovesRule=40\n"},
    {"rotate", "> board         : rotated"},
    {"output none", "> output string : NONE"},
    {"load ini", "> piece letters : BSLTDK", "Ravenmoor.ini", "[VARIOUS]\nPieceLetters=bsltdk\n"},
    {"output white on", "> score output  : from white side"},
    {"log off", "> use logfile   : disabled (log00001.txt | max.=100)"},
    {"log 7", "> use logfile   : enabled (log00007.txt | max.=100)"},
    {"log max 50", "> use logfile   : enabled (log00001.txt | max.=50)"},
    {"autosave pgn off", "> autosave PGN  : disabled"},
    {"autosave list off", "> autosave list : disabled"},
    {"null off", "> nullmove      : disabled"},
    {"value fm 700", "> futil. pruning: futil margin=700 extd futil margin=600 razor margin=1000"},
    {"value efm 400", "> futil. pruning: futil margin=350 extd futil margin=400 razor margin=1000"},
    {"value rm 900", "> futil. pruning: futil margin=350 extd futil margin=600 razor margin=900"},
    {"value ext 20", "> max extensions: 20"},
    {"load profile ext.cfg",
     "> 1/16 extension: check=12 perpet=6 recap=10 mate=14 ppush7=15 ppush6=7 sinle=3", "ext.cfg",
     "[EXTENSIONS]\nCheckExtension=12\nPerpetualCheckExtension=6\nRecaptureExtension=10\n"
     "MateThreatExtension=14\nPawnPush7Extension=15\nPawnPush6Extension=7\n"
     "SingleMoveExtension=3\n"},
    {"value pvbonus 400", "> move ordering : pv=400 killer1=250 killer2=150"},
    {"value killer1 200", "> move ordering : pv=500 killer1=200 killer2=150"},
    {"value killer2 100", "> move ordering : pv=500 killer1=250 killer2=100"},
    {"value lazyevalmg 300", "> lazy eval     : mg=300 (180)  eg=500 (300)"},
    {"value lazyevaleg 250", "> lazy eval     : mg=400 (240)  eg=250 (150)"},
    {"value default", "> pos. factor   : mg=50% eg=50%"},
    {"value draw -20", "> draw value    : -20"},
    {"value endgame 3000", "> endgame value : 3000"},
    {"value pawn 90", "> piece values  : P=90 N=320 B=325 R=500 Q=955"},
    {"value knight 310", "> piece values  : P=100 N=310 B=325 R=500 Q=955"},
    {"value bishop 330", "> piece values  : P=100 N=320 B=330 R=500 Q=955"},
    {"value rook 510", "> piece values  : P=100 N=320 B=325 R=510 Q=955"},
    {"value queen 950", "> piece values  : P=100 N=320 B=325 R=500 Q=950"},
    {"value aftermate 5", "> min. plys after a mate was found: 5"},
    {"value root1 9", "> abort search after ply 9, if there is only one legal root move"},
};

TEST_F(Info, EachLineFollowsItsSetting) {
    for (const InfoCase& c : InfoCases) {
        SCOPED_TRACE(c.Command);
        // The settings must be back before the tables are allocated from them; otherwise the row
        // after HASH 2 would start with its 2 MB.
        ResetEngine();
        RestoreHashTables();
        if (*c.File) WriteFile(c.File, c.Contents);
        const std::string label = std::string(c.Line).substr(0, 18);
        const std::string before = InfoLine(label);
        CommandReply(c.Command);
        const std::string after = InfoLine(label);
        EXPECT_EQ(after, c.Line);
        // The line must also change, or a row with the built-in value would pass without its
        // command doing anything. A new row therefore needs a value that differs from the built-in
        // one.
        EXPECT_NE(before, after);
        // Two rows load a Ravenmoor.ini with different contents, so the file may not stay behind
        // for the rows in between.
        if (*c.File) fs::remove(folder / c.File);
        // The LOG rows can leave a log open, which would carry over into the next row.
        CloseLog();
    }
}

TEST_F(Info, StartUpFormLeavesOutLevelModeAndEngineValues) {
    ::testing::internal::CaptureStdout();
    // Prints straight to stdout, hence the capture by hand; false asks for the short form, while
    // INFO gives the long one.
    SettingsReport(false);
    const std::string brief = ::testing::internal::GetCapturedStdout();
    const std::string full = CommandReply("info");
    // Stops right after the label, because the amount of memory depends on the machine.
    const std::string frame = "\n" + RepeatChar('=', 75) + "\nmemory and settings\n" +
                              RepeatChar('=', 75) + "\n> total memory  : ";
    for (const std::string* report : {&brief, &full}) {
        EXPECT_EQ(report->find(frame), 0u);
        EXPECT_TRUE(report->ends_with("\n" + RepeatChar('=', 75) + "\n\n"));
        EXPECT_NE(report->find("\n> free memory   : "), std::string::npos);
        EXPECT_NE(report->find("\n> autosave list : "), std::string::npos);
    }
    // The newline ties a label to the start of a line. Finding each one in the full report shows
    // that its absence from the short one is not due to a misspelt label.
    for (const char* longOnly : {"\n> level ", "\n> profile ", "\n> mode ", "\n> nullmove ",
                                 "\n> piece values ", "\n> abort search "}) {
        EXPECT_EQ(brief.find(longOnly), std::string::npos) << longOnly;
        EXPECT_NE(full.find(longOnly), std::string::npos) << longOnly;
    }
}

TEST_F(Info, ShowDefinesListsEveryGroupOnTheConsole) {
    const std::string shown = CommandReply("show defines");
    EXPECT_EQ(shown.find("Defines:\n========\nCompiler ...\n{$VER130}......................."
                         "disabled\n{$WIN32}........................enabled\n"),
              0u);
    // Names are filled with dots to 32 characters before the state. {$VER130} has 9 and gets 23
    // dots; this name has 33, so the state follows at once and nothing is cut off.
    EXPECT_NE(shown.find("\n{$NewKingInSquareRuleWithOwnKing}disabled\n"), std::string::npos);
    EXPECT_NE(shown.find("\n{$Checkextension (*always)}.....enabled\n"), std::string::npos);
    EXPECT_TRUE(
        shown.ends_with("\nTesting ...\n{$show_params}..................disabled\n"
                        "{$OldBook}......................disabled\n"
                        "{$RandomPosWithBewegt}..........disabled\n"
                        "{$CountCopyHVar}................disabled\n"));
    size_t options = 0;
    // Searching on from at + 1 steps past the entry just found. The total runs over all groups, so
    // an option added to or removed from the list changes the number expected below.
    for (size_t at = shown.find("{$"); at != std::string::npos; at = shown.find("{$", at + 1))
        ++options;
    EXPECT_EQ(options, 100u);
}

// The report is protocol output and reaches a GUI (logged behind ">"); the build options are
// console output, only logged.
TEST_F(Info, InXboardModeTheReportIsShownAndTheDefinesOnlyLogged) {
    OpenLog();
    ASSERT_TRUE(LogIsOpen());
    HandleCommand("xboard");
    const std::string report = CommandReply("info");
    EXPECT_NE(report.find("\n> mode          : xboard\n"), std::string::npos);
    EXPECT_EQ(CommandReply("show defines"), "");
    const std::string log = ReadLog();
    // The first > is the mark of the log, the second belongs to the report line itself. The
    // defines line checked next has no such mark.
    EXPECT_NE(log.find("\n>> mode          : xboard\n"), std::string::npos);
    EXPECT_NE(log.find("\n{$VER130}.......................disabled\n"), std::string::npos);
}

}  // namespace
