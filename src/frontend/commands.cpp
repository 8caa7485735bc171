#include "frontend/commands.h"

#include <chrono>
#include <thread>

#include "board/board_editor.h"
#include "board/notation.h"
#include "board/position.h"
#include "driver/analysis.h"
#include "driver/game.h"
#include "driver/game_control.h"
#include "driver/play_sequences.h"
#include "driver/ponder.h"
#include "eval/evaluate.h"
#include "frontend/board_commands.h"
#include "frontend/book_commands.h"
#include "frontend/help.h"
#include "frontend/info.h"
#include "frontend/options.h"
#include "frontend/play_commands.h"
#include "frontend/record_commands.h"
#include "frontend/search_commands.h"
#include "frontend/testrun_commands.h"
#include "frontend/uci.h"
#include "frontend/xboard_options.h"
#include "params/parameters.h"
#include "records/game_save.h"
#include "search/statistics.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Types -----------------------------------------------------------------------------------

namespace {

// The commands a GUI sends during analysis that leave the position alone, by the keyword of the
// row that takes them: whether they may run in the middle of the search (they change nothing
// it reads), and whether analysis carries them out at all. FORCE would end the analysis
// without a word and RESULT would judge a game the engine did not play: both are ignored.
struct AnalysisRow {
    std::string_view Keyword;
    bool DuringSearch;
    bool CarriedOut;
};

constexpr AnalysisRow AnalysisRows[] = {
    {"POST", true, true},         {"NOPOST", true, true},     {"TIME", true, true},
    {"OTIM", true, true},         {"HARD", true, true},       {"EASY", true, true},
    {"COMPUTER", true, true},     {"RANDOM", true, true},     {"ACCEPTED", true, true},
    {"REJECTED", true, true},     {"NAME", true, true},       {"RATING", true, true},
    {"ICS", true, true},          {"CORES", true, true},      {"?", true, true},
    {"STOP", true, true},         {"FORCE", true, false},     {"RESULT", true, false},
    {"LEVEL", false, true},       {"ST", false, true},        {"SD ", false, true},
    {"OPTION", false, true},      {"MEMORY", false, true},    {"EGTPATH", false, true},
};

}  // namespace

// ---- Private helpers: the handlers of the rows, in table order -------------------------------

namespace {

// Feature acknowledgements (accepted/rejected) and RANDOM need no answer.
void CmdIgnore(const CommandLine&) {}

void CmdCoordinateNotation(const CommandLine&) {
    if (Notation == "CN") return;
    Notation = "CN";
    ConsoleLine("switched to coordinate notation");
}

void CmdComputer(const CommandLine&) { OpponentIsComputer = true; }

void CmdEasy(const CommandLine&) {
    PonderSwitch = false;
    ConsoleLine("pondering disabled");
}

void CmdEval(const CommandLine&) { EvalCommand(); }

void CmdForce(const CommandLine&) { EnterForceMode(); }

void CmdFritz(const CommandLine&) { NoBraceOutput = true; }

void CmdHard(const CommandLine&) {
    PonderSwitch = true;
    ConsoleLine("pondering enabled");
}

// ICS host: a lone "-" leaves a server name given before.
void CmdIcs(const CommandLine& line) {
    if (Word(line.Received, 2) != "-") IcsHost = RestFrom(line.Received, 5);
}

// UCI output has no room for other notations: there LAN and SAN change nothing.
void CmdLongNotation(const CommandLine&) {
    if (Notation == "LAN" || UciMode.load()) return;
    Notation = "LAN";
    ConsoleLine("switched to LAN notation");
}

void CmdLoadIni(const CommandLine&) {
    ReadSettings(false);
    ConsoleLine("configuration from ini file reloaded");
}

void CmdName(const CommandLine& line) {
    Name = RestFrom(line.Received, 6);
    ConsoleLine("The opponents name is " + Name);
}

void CmdNoPost(const CommandLine&) { PostSwitch = false; }

// PING: answered only once start-up is complete, so "pong" also says the engine is ready.
void CmdPing(const CommandLine& line) {
    while (!ReadyFlag.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    GuiLine("pong " + Word(line.Received, 2));
}

void CmdPost(const CommandLine&) { PostSwitch = true; }

void CmdProtover2(const CommandLine&) {
    Protover2Seen = true;
    SendFeatureList();
}

// RATING counts only on a chess server in xboard mode.
void CmdRating(const CommandLine& line) {
    if (!XboardMode.load() || IcsHost.empty()) return;
    OwnRating = Word(line.Received, 2);
    OpponentRating = Word(line.Received, 3);
}

void CmdShortNotation(const CommandLine&) {
    if (Notation == "SAN" || UciMode.load()) return;
    Notation = "SAN";
    ConsoleLine("switched to SAN notation");
}

void CmdSaveIni(const CommandLine&) {
    if (WriteSettings(false, false)) ConsoleLine("configuration saved to the ini file");
}

void CmdSaveIniAll(const CommandLine&) {
    if (WriteSettings(false, true)) ConsoleLine("configuration saved to the ini file");
}

void CmdTextMode(const CommandLine&) {
    XboardMode = false;
    UciMode = false;
    ConsoleLine("switched to text mode");
}

void CmdVersion(const CommandLine&) {
    SetConsoleColour(BrightYellow);
    ConsoleLine(std::string(ProgramName) + " " + VersionText + " (P) " + BuildDateText);
    ConsoleLine(AuthorCreditLine());
    SetConsoleColour(BrightWhite);
}

// The confirmation goes to the console channel, which xboard mode no longer shows: it is
// only logged. The prompt written after the last text-mode line ends here: the GUI reads
// lines, and its next answer must start one of its own.
void CmdXboard(const CommandLine&) {
    EndPendingPrompt();
    XboardMode = true;
    UciMode = false;
    ConsoleLine("switched to xboard mode");
}

// ---- Private helpers: the command table ------------------------------------------------------

// Tried top to bottom; the first row that matches wins. An exact keyword must come before a
// prefix that would swallow it ("STOP" before "ST"), and a longer prefix before a shorter one
// ("LOAD INI" before "LOAD").
constexpr CommandRow Commands[] = {
    {"ANALYZE", Match::Exact, CmdAnalyze},
    {"ACCEPTED", Match::Prefix, CmdIgnore},
    {"ACCEPTDRAW", Match::Prefix, CmdAcceptDraw},
    {"AUTOKIBITZ", Match::Prefix, CmdAutoKibitz},
    {"AUTOSAVE", Match::Prefix, CmdAutoSave},
    {"BATCH", Match::Prefix, CmdBatch},
    {"BEEP", Match::Prefix, CmdBeep},
    {"BEGIN", Match::Exact, CmdBegin},
    {"BENCH", Match::Exact, CmdBench},
    {"BK", Match::Exact, CmdBk},
    {"BOOK", Match::Prefix, CmdBook},
    {"BLACK", Match::Exact, CmdBlack},
    {"CHECK ", Match::Prefix, CmdCheck},
    {"CLRHASH", Match::Exact, CmdClearHash},
    {"CN", Match::Exact, CmdCoordinateNotation},
    {"COMPUTER", Match::Exact, CmdComputer},
    {"CORES", Match::Prefix, CmdCores},
    {"CREATEBOOK", Match::Prefix, CmdCreateBook},
    {"DEFAULT", Match::Exact, CmdDefault},
    {"DRAW", Match::Exact, CmdDraw},
    {"EASY", Match::Exact, CmdEasy},
    {"EDIT", Match::Exact, CmdEdit},
    {"EGTPATH", Match::Prefix, CmdEgtPath},
    {"END", Match::Exact, CmdEnd},
    {"EVAL", Match::Exact, CmdEval},
    {"FANALYZE", Match::Prefix, CmdFanalyze},
    {"FORCE", Match::Exact, CmdForce},
    {"FORWARD", Match::Exact, CmdForward},
    {"+", Match::Exact, CmdForward},
    {"FRITZ", Match::Exact, CmdFritz},
    {"GO", Match::Exact, CmdGo},
    {"HARD", Match::Exact, CmdHard},
    {"HASH", Match::Prefix, CmdHash},
    {"HELP", Match::Prefix, CmdHelp},
    {"HINT", Match::Exact, CmdHint},
    {"ICS", Match::Prefix, CmdIcs},
    {"INFO", Match::Exact, CmdInfo},
    {"LAN", Match::Exact, CmdLongNotation},
    {"LEVEL", Match::Prefix, CmdLevel},
    {"LIST", Match::Exact, CmdList},
    {"LOAD INI", Match::Exact, CmdLoadIni},
    {"LOAD NEXT", Match::Exact, CmdLoadNext},
    {"LOAD PREV", Match::Exact, CmdLoadPrev},
    {"LOAD PROFILE", Match::Prefix, CmdLoadProfile},
    {"LOAD", Match::Prefix, CmdLoad},
    {"LOG", Match::Prefix, CmdLog},
    {"MEMORY", Match::Prefix, CmdMemory},
    {"MOVEOVERHEAD", Match::Prefix, CmdMoveOverhead},
    {"MULTIPV", Match::Prefix, CmdMultiPv},
    {"NAME", Match::Prefix, CmdName},
    {"NEW", Match::Exact, CmdNew},
    {"RESET", Match::Exact, CmdNew},
    {"NOPOST", Match::Exact, CmdNoPost},
    {"NULL", Match::Prefix, CmdNull},
    {"OFFERDRAW", Match::Prefix, CmdOfferDraw},
    {"OPTION", Match::Prefix, CmdOption},
    {"OTIM", Match::Prefix, CmdOtim},
    {"OUTPUT", Match::Prefix, CmdOutput},
    {"PAUSE", Match::Exact, CmdPause},
    {"PGN", Match::Prefix, CmdPgn},
    {"PING", Match::Prefix, CmdPing},
    {"PLAYOTHER", Match::Exact, CmdPlayOther},
    {"PONDER", Match::Prefix, CmdPonder},
    {"POST", Match::Exact, CmdPost},
    {"PROTOVER 2", Match::Exact, CmdProtover2},
    {"QUIT", Match::Exact, CmdQuit},
    {"RANDOM", Match::Exact, CmdIgnore},
    {"RATING", Match::Prefix, CmdRating},
    {"REJECTED", Match::Prefix, CmdIgnore},
    {"REMOVE", Match::Exact, CmdRemove},
    {"--", Match::Exact, CmdRemove},
    {"RESIGN", Match::Prefix, CmdResign},
    {"RESULT", Match::Prefix, CmdResult},
    {"ROTATE", Match::Exact, CmdRotate},
    {"SAN", Match::Exact, CmdShortNotation},
    {"SAVE DEFAULTS", Match::Exact, CmdSaveDefaults},
    {"SAVE INI", Match::Exact, CmdSaveIni},
    {"SAVE INI ALL", Match::Exact, CmdSaveIniAll},
    {"SAVE PROFILE", Match::Prefix, CmdSaveProfile},
    {"SAVE ", Match::Prefix, CmdSave},
    {"SD ", Match::Prefix, CmdSd},
    {"SETBOARD ", Match::Prefix, CmdSetboard},
    {"SHOW", Match::Exact, CmdShow},
    {"SHOW DEFINES", Match::Exact, CmdShowDefines},
    {"STAT", Match::Exact, CmdStat},
    {"STOP", Match::Exact, CmdIgnore},  // during thinking the search takes it
    {"STRENGTH", Match::Prefix, CmdStrength},
    {"ST", Match::Prefix, CmdSt},
    {"TEXTMODE", Match::Exact, CmdTextMode},
    {"TIME", Match::Prefix, CmdTime},
    {"UNDO", Match::Exact, CmdUndo},
    {"-", Match::Exact, CmdUndo},
    {"USERMOVE", Match::Prefix, CmdUserMove},
    {"VALUE", Match::Prefix, CmdValue},
    {"VERSION", Match::Exact, CmdVersion},
    {"WHITE", Match::Exact, CmdWhite},
    {"XBOARD", Match::Exact, CmdXboard},
    {"++", Match::Exact, CmdForwardTwo},
    {"?", Match::Exact, CmdIgnore},  // "move now" means something only during thinking
    {"PAWNHASH", Match::Prefix, CmdPawnHash},
    {"THREADS", Match::Prefix, CmdThreads},
    {"TB", Match::Prefix, CmdTablebase},
    {"UCI", Match::Exact, CmdUci},
    // Not in the xboard command set: the move-tree counts every engine author expects. They stay
    // the last rows, so that no command of the protocol is taken by them.
    {"PERFT", Match::Prefix, CmdPerft},
    {"DIVIDE", Match::Prefix, CmdDivide},
};

// ---- Private helpers: the commands analysis hands back ---------------------------------------

// The analysis row of the command row that would take the line, if there is one.
const AnalysisRow* AnalysisRowOf(const std::string& line) {
    const std::string upper = UpperCase(line);
    for (const CommandRow& row : Commands) {
        if (!RowMatches(row, upper)) continue;
        for (const AnalysisRow& analysis : AnalysisRows)
            if (analysis.Keyword == row.Keyword) return &analysis;
        return nullptr;
    }
    return nullptr;
}

bool AnalysisTakes(const std::string& line, bool duringSearch) {
    const AnalysisRow* row = AnalysisRowOf(line);
    return row != nullptr && (row->DuringSearch || !duringSearch);
}

void AnalysisRuns(const std::string& line) {
    const AnalysisRow* row = AnalysisRowOf(line);
    if (row != nullptr && row->CarriedOut) HandleCommand(line);
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void HandleCommand(const std::string& received) {
    CommandLine line{received, UpperCase(received)};
    const CommandRow* taken = nullptr;
    for (const CommandRow& row : Commands) {
        if (RowMatches(row, line.Upper)) {
            taken = &row;
            break;
        }
    }
    if (taken != nullptr)
        taken->Run(line);
    else
        MoveFallback(line);
    // A line that ended the pondering without being the opponent's move has been handled: the
    // engine thinks on the opponent's time again.
    if (PonderResumeDue()) PonderAfterMoveSequence();
}

std::span<const CommandRow> CommandTable() { return Commands; }

bool RowMatches(const CommandRow& row, const std::string& upper) {
    if (row.How == Match::Exact) return upper == row.Keyword;
    return std::string_view(upper).substr(0, row.Keyword.size()) == row.Keyword;
}

void MoveFallback(const CommandLine& line) {
    if (IllegalPositionFlag) {
        GuiLine("Error (unknown command or illegal move): " + line.Received);
        return;
    }
    // The user-move routine answers every line it cannot play itself.
    if (!PlayUserMove(line.Received)) return;
    if (ComputerSide == SideToMove) ThinkAndMoveSequence(AnnounceInDialogue);
}

void CmdQuit(const CommandLine&) {
    GameReport();
    QuitFlag = true;
    Autosave("");
    EndProgram();
}

void SendFeatureList() {
    GuiLine("");
    GuiLine("feature myname=\"" + std::string(ProgramName) + " " + VersionText + "w\"");
    GuiLine("feature ping=1");
    GuiLine("feature setboard=1");
    GuiLine("feature playother=1");
    GuiLine(feature_san ? "feature san=1" : "feature san=0");
    for (const char* feature :
         {"feature usermove=0", "feature time=1", "feature draw=1", "feature sigint=0",
          "feature sigterm=0", "feature reuse=1", "feature analyze=1",
          "feature variants=\"normal\"", "feature colors=1", "feature ics=1", "feature name=1",
          "feature pause=0"})
        GuiLine(feature);
    for (const std::string& feature : SettingsFeatureLines()) GuiLine(feature);
    while (!ReadyFlag.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    GuiLine("feature done=1");
}

void InstallAnalysisCommands() { SetAnalysisCommands(AnalysisCommands{AnalysisTakes, AnalysisRuns}); }
