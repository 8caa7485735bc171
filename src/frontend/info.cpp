/*
 * Prints the settings report behind INFO and the list of build options, reading the settings and
 * tables of other subsystems without changing them. SettingsReport sets reportOnConsole first,
 * because the section helpers send their lines through Line, which picks the channel by that flag;
 * it then calls the helpers in printing order and clears the flag. The long form adds the level,
 * mode, search and evaluation sections. ShowDefines ignores the flag and writes to the console
 * channel in colour.
 */
#include "frontend/info.h"

#include <cstdint>
#include <string>

#include "board/board_display.h"
#include "board/position.h"
#include "book/book_file.h"
#include "driver/game_control.h"
#include "driver/time_control.h"
#include "eval/pawn_hash.h"
#include "params/parameters.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/settings.h"
#include "shell/system_facts.h"
#include "shell/text.h"
#include "tablebase/tablebases.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr int RuleLength = 75;
constexpr int DefineColumn = 32;

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

namespace {

bool reportOnConsole = false;  // the report's lines go to the console channel only

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The flag is read again for each line, so the section helpers need no channel argument.
void Line(const std::string& text) { (reportOnConsole ? ConsoleLine : GuiLine)(text); }
void Rule(char c) { Line(RepeatChar(c, RuleLength)); }

std::string N(long long value) { return std::to_string(value); }
std::string EnabledText(bool on) { return on ? "enabled" : "disabled"; }
// Whole seconds, the rest is dropped: 1250 gives 12, and 1 to 99 give 0.
int Seconds(int centiseconds) { return centiseconds / 100; }

// The sizes of the tables in force: the settings may name other sizes (LOAD INI does not
// reallocate), and the report tells what the engine searches with.
long long TableMegabytes(std::int64_t entries, int entryBytes) {
    // The product is formed first, in 64 bits, and then divided by 1048576: 4194304 entries of 32
    // bytes are 134217728 bytes, shown as 128. A table below one megabyte shows as 0.
    return entries * entryBytes >> 20;
}

// Ends the bracket that the caller opens in front of the program name. The values fall into four
// ranges: 0, 1 to 19, 20 to 99 and 100; the last return serves 20 to 99 and would also take a
// number outside 0 to 100.
std::string BookValuePhrase() {
    if (BookValue == 0) return " plays all moves from book)";
    if (BookValue >= 1 && BookValue <= 19) return " plays nearby all moves from book)";
    if (BookValue == 100) return " plays only best moves from the book)";
    return " plays good moves from book)";
}

std::string BookLearningText() {
    switch (BookLearning) {
        case 0:
            return "disabled";
        case 1:
            return "in learn file (default)";
        case 2:
            return "direct in book";
        case 3:
            return "in learn file and book";
        default:
            // A level without a text of its own is shown as its number, so an odd setting stays
            // visible.
            return N(BookLearning);
    }
}

// BaseTime is in centiseconds for the three timed kinds: 40 moves with a base of 120000 read "40
// moves in 1200 seconds". The default branch serves the level that gives one time for all moves
// and also catches any unlisted type, so each path returns a text.
std::string LevelText() {
    const Level& level = TimeControl;
    switch (level.Type) {
        case LevelDepth:
            return "search depth " + N(level.SearchDepth);
        case LevelTimePerMove:
            return N(Seconds(level.BaseTime)) + " seconds per move ";
        case LevelMovesPerTime:
            return N(level.MovesPerPeriod) + " moves in " + N(Seconds(level.BaseTime)) + " seconds";
        default: {
            std::string text = "all moves in " + N(Seconds(level.BaseTime)) + " seconds";
            if (level.Increment >= 1)
                text += " + " + N(Seconds(level.Increment)) + " seconds per move";
            return text;
        }
    }
}

std::string SideText(int side) { return side == White ? "white" : "black"; }

void MemoryAndTables() {
    Line("> total memory  : " + N(TotalMemoryMB()) + " MB");
    Line("> free memory   : " + N(FreeMemoryMB()) + " MB");
    Rule('-');
    // HashSlots counts one of two tables, hence the doubled entry size: 1048576 slots of 16 bytes
    // would show as 32 MB (2 x 1048576).
    Line("> hash size     : " + N(TableMegabytes(HashSlots, 2 * sizeof(HashEntry))) + " MB (2 x " +
         N(HashSlots) + " entrys)");
    const auto pawnEntries = static_cast<std::int64_t>(PawnHashEntries());
    Line("> pawn hash size: " + N(TableMegabytes(pawnEntries, sizeof(PawnHashEntry))) + " MB (" +
         N(pawnEntries) + " entrys)");
}

void BookAndTablebases() {
    // UseBook is the setting, while the count depends on a book being open: switched on without an
    // open book, the line reads 0 positions.
    if (UseBook)
        Line("> opening book  : enabled (" + BookFileName + " with " + N(BookPositionCount()) +
             " positions)");
    else
        Line("> opening book  : disabled");
    Line("> book depth    : " + N(BookDepth) + " half moves");
    Line("> book value    : " + N(BookValue) + " (" + ProgramName + BookValuePhrase());
    Line("> booklearning  : " + BookLearningText());
    Line("> table bases   : " + EnabledText(TablebasesLoaded()));
    Line("> tb path       : " + TBPath);
    Line("> tb cache size : " + N(TBCacheSize) + " MB");
}

void PonderingAndResigning() {
    // The first literal is wrapped in a string because two plain literals cannot be joined with +.
    Line(std::string("> pondering     : ") + (PonderSwitch ? "on " : "off ") +
         (PonderingDisabled ? "(enter pondering is NOT allowed)" : "(enter pondering is allowed)"));
    // A value of 0 means that resigning is off. It is stored positive and shown with a minus sign:
    // 900 reads "-900 or less".
    if (ResignValue != 0)
        Line("> resign        : enabled (after " + N(ResignCount) + " times a value of -" +
             N(ResignValue) + " or less)");
    else
        Line("> resign        : disabled");
    if (LimitStrength) Line("> strength      : limited to about " + N(StrengthElo) + " Elo");
}

void LevelAndMode() {
    // PartialLine does not consult the flag, so the console-only report builds label and text as
    // one line and sends it through Line.
    if (reportOnConsole) {
        Line("> level         : " + LevelText());
    } else {
        PartialLine("> level         : ");
        GuiLine(LevelText());
    }
    Line("> offer draw    : " + EnabledText(OfferDraw));
    Line("> accept draw   : " + EnabledText(AcceptDraw));
    Line("> poll frequency: " + N(PollFrequency));
    Line("> profile       : " + ProfileFileName);
    Rule('-');
    Line(std::string("> mode          : ") + (XboardMode.load() ? "xboard" : "text"));
    Line("> side to move  : " + SideText(SideToMove));
    // 0, for neither side, is tested first, since SideText calls anything that is not White
    // "black".
    Line("> computer color: " + (ComputerSide == 0 ? std::string("none") : SideText(ComputerSide)));
    Line("> 50 moves rule : after " + N(FiftyMovesRule) + " half moves");
    Line(std::string("> board         : ") + (BoardRotated ? "rotated" : "not rotated"));
}

void OutputAndLog() {
    Line("> output string : " + OutputFlags.Set);
    Line("> piece letters : " + PieceLetters);
    Line(std::string("> score output  : ") +
         (OutputFlags.WhiteScore ? "from white side" : "from engines view"));
    Line("> use logfile   : " + EnabledText(UseLogfile) + " (log" + IntToStrZero(5, NextLogNumber) +
         ".txt | max.=" + N(MaxLogNumber) + ")");
    Line("> autosave PGN  : " + EnabledText(AutoSavePGN));
    Line("> autosave list : " + EnabledText(AutoSaveList));
}

void SearchAndEvaluation() {
    Rule('-');
    Line("> nullmove      : " + EnabledText(UseNullmove));
    Line("> futil. pruning: futil margin=" + N(Futil_Margin) +
         " extd futil margin=" + N(Extd_Futil_Margin) + " razor margin=" + N(Razor_Margin));
    Line("> max extensions: " + N(MaxExtensions));
    Line("> 1/16 extension: check=" + N(CheckExtension) + " perpet=" + N(PerpetualCheckExtension) +
         " recap=" + N(RecaptureExtension) + " mate=" + N(MateThreatExtension) +
         " ppush7=" + N(PawnPush7Extension) + " ppush6=" + N(PawnPush6Extension) +
         " sinle=" + N(SingleMoveExtension));
    Line("> move ordering : pv=" + N(BonusPV) + " killer1=" + N(BonusKiller1) +
         " killer2=" + N(BonusKiller2));
    // The bracket holds the margin scaled by the position factor in percent: 350 at 110 gives 385.
    // The cast widens the product before the division.
    Line("> lazy eval     : mg=" + N(LazyEvalMG) + " (" +
         N(static_cast<long long>(LazyEvalMG) * MgPosFactor / 100) + ")  eg=" + N(LazyEvalEG) +
         " (" + N(static_cast<long long>(LazyEvalEG) * EgPosFactor / 100) + ")");
    Line("> pos. factor   : mg=" + N(MgPosFactor) + "% eg=" + N(EgPosFactor) + "%");
    Line("> draw value    : " + N(DrawValue));
    Line("> endgame value : " + N(EndgameValue));
    Line("> piece values  : P=" + N(PawnValue) + " N=" + N(KnightValue) + " B=" + N(BishopValue) +
         " R=" + N(RookValue) + " Q=" + N(QueenValue));
    Rule('-');
    Line("> min. plys after a mate was found: " + N(PlysAfterMate));
    Line("> abort search after ply " + N(AbortBy1RootMove) +
         ", if there is only one legal root move");
}

}  // namespace

// ---- Public routines: what the report asks of subsystems that are built separately -----------

long long BookPositionCount() { return BookOpen ? BookRecords : 0; }

bool TablebasesLoaded() { return TablebasesAvailable; }

// ---- Public routines: the report and the build options ---------------------------------------

void SettingsReport(bool longForm, bool consoleOnly) {
    reportOnConsole = consoleOnly;
    Line("");
    Rule('=');
    Line("memory and settings");
    Rule('=');
    MemoryAndTables();
    BookAndTablebases();
    PonderingAndResigning();
    if (longForm) LevelAndMode();
    OutputAndLog();
    if (longForm) SearchAndEvaluation();
    Rule('=');
    Line("");
    reportOnConsole = false;
}

void ShowDefines() {
    SetConsoleColour(BrightBlue);
    ConsoleLine("Defines:");
    ConsoleLine("========");
    for (const DefineGroup& group : DefineGroups) {
        SetConsoleColour(BrightYellow);
        ConsoleLine(std::string(group.Title));
        SetConsoleColour(BrightWhite);
        for (const DefineOption& option : group.Options) {
            std::string name = "{$" + std::string(option.Name) + "}";
            // Dots fill the name up to column 32, so "{$ABC}" gets 26 of them; a longer name is
            // left whole.
            if (name.size() < DefineColumn) name.append(DefineColumn - name.size(), '.');
            if (option.Enabled) {
                ConsoleLine(name + "enabled");
                continue;
            }
            // The name is written without a line end so that only the word "disabled" turns grey;
            // white is then restored for the next option.
            ConsolePartial(name);
            SetConsoleColour(DarkGrey);
            ConsoleLine("disabled");
            SetConsoleColour(BrightWhite);
        }
    }
}

// INFO takes no arguments and asks for the long form.
void CmdInfo(const CommandLine&) { SettingsReport(true); }

void CmdShowDefines(const CommandLine&) { ShowDefines(); }
