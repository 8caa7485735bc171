// The UCI interpreter. Its rows, first match wins, on the upper-case line:
//
//   debug on|off            echo every later line as "info string (command received: ...)"
//   go [limits]             search under the limits, answer "bestmove <move> [ponder <move>]"
//   go ponder [limits]      search on the opponent's time until "ponderhit" (then the clock
//                           rules apply) or "stop"; the answer waits for one of them
//   isready                 "readyok" at once (also while a search runs)
//   ponderhit               the ponder search becomes the engine's own; ignored otherwise
//   position startpos|fen <fen> [moves m1 m2 ...]
//                           set up the position; no reply unless a move is illegal
//   setoption name <id> [value <x>]
//                           Hash, PawnHash, LogFile, NalimovPath, NalimovCache (and their
//                           plainer names GaviotaTbPath, GaviotaTbCache), OwnBook, Ponder,
//                           Clear_Hash, Move Overhead, UCI_LimitStrength, UCI_Elo; other
//                           names are ignored
//   ucinewgame              a new game, as NEW
//   anything else           the text interpreter ("quit", "stop", every text command)

#include "frontend/uci.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

#include "board/fen.h"
#include "board/notation.h"
#include "board/position.h"
#include "book/book_probe.h"
#include "driver/game.h"
#include "driver/game_state.h"
#include "driver/thinking.h"
#include "driver/thinking_input.h"
#include "driver/thinking_output.h"
#include "driver/time_control.h"
#include "frontend/commands.h"
#include "frontend/options.h"
#include "frontend/play_commands.h"
#include "params/parameters.h"
#include "search/search.h"
#include "search/statistics.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/input_class.h"
#include "shell/program.h"
#include "shell/reader.h"
#include "shell/settings.h"
#include "shell/text.h"
#include "tablebase/tablebases.h"

namespace {

constexpr const char* StartPositionFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// How UCI writes an empty string value, in an option's default and in "setoption".
constexpr const char* EmptyUciString = "<empty>";
// The tablebase cache the option offers, in MB (the range of TBCacheSize and of TB CACHE).
constexpr int MaxTablebaseCache = 64;

}  // namespace

bool UciDebugEcho = false;
std::string UciLastPosition;
std::string UciLastMoveList;
bool UciInfiniteSearch = false;

namespace {

// Set when "bestmove" went out during the current "go".
bool bestMoveSent = false;
// Why the last "position" could not set up what the GUI asked for (a FEN refused, a move that is
// not legal); empty after a good one. Until then "go" has no position to search.
std::string positionFault;
// "go nodes n": the search stops once it has visited n nodes (0: no such limit). The input
// poll looks at it, so the search may overrun it by up to PollFrequency nodes.
std::uint64_t nodeLimit = 0;

// ---- Private helpers -------------------------------------------------------------------------

// The number behind a go keyword, -1 when none follows; `missing` when the keyword is absent.
int NumberAfter(const std::string& upper, const char* keyword, int missing) {
    size_t at = upper.find(keyword);
    if (at == std::string::npos) return missing;
    return GetWordAsInt(upper.substr(at), ' ', 2);
}

bool Contains(const std::string& upper, const char* keyword) {
    return upper.find(keyword) != std::string::npos;
}

// The moves of the game since its set-up, as the GUI writes them, separated by one blank.
std::string GameLineSinceSetup() {
    std::string line;
    for (int n = HistoryStart + 1; n <= HistoryLength; ++n) {
        if (!line.empty()) line += ' ';
        line += GameRecord[n].Coordinate;
    }
    return LowerCase(line);
}

// The words of a move list (a GUI may put more than one blank between them).
std::vector<std::string> MoveWords(const std::string& moves) {
    std::vector<std::string> words;
    std::istringstream in(moves);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// A move list with one blank between the moves, in lower case.
std::string NormalisedMoveList(const std::string& moves) {
    std::string line;
    for (const std::string& word : MoveWords(moves)) line += (line.empty() ? "" : " ") + word;
    return LowerCase(line);
}

// The lines a GUI may send while the engine searches and that are answered without stopping
// the search: "isready", "debug" and "ponderhit". Only the UCI dialogue has them.
bool AnsweredInPlace(const std::string& line) {
    if (!UciMode.load()) return false;
    const std::string upper = UpperCase(line);
    return upper == "ISREADY" || upper == "PONDERHIT" || upper.rfind("DEBUG", 0) == 0;
}

// Plays one move of a position line; an illegal move is reported and skipped, and the position
// is no longer the one the GUI means.
void PlayListedMove(const std::string& move) {
    // Only a move in the GUI's own notation counts: e7e8 without its promotion letter is none.
    BuildMoveTexts(0);
    std::string coordinate;
    if (ParseMoveText(move, coordinate) < 0 || !PlayUserMove(move)) {
        GuiLine("info string illegal move: " + move);
        if (positionFault.empty()) positionFault = "illegal move: " + move;
        return;
    }
    AccumulateStatistics(false);
}

// "mate 0" when the side to move is mated, "cp 0" when it is stalemated; empty when it has a
// legal move.
std::string NoLegalMoveScore() {
    BuildMoveTexts(0);
    if (ListStart[1] > ListStart[0]) return "";
    return InCheck(SideToMove) ? "mate 0" : "cp 0";
}

// The value of a string option: the rest of the line after "value", trimmed (a path may hold
// blanks); empty when no value came.
std::string StringValue(const CommandLine& line) {
    const size_t at = line.Upper.find(" VALUE ");
    return at == std::string::npos ? "" : TrimText(line.Received.substr(at + 7));
}

// A whole number beyond `largest` (also one too long for an int).
bool BeyondLargest(const std::string& word, int largest) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) return false;
    return word.size() > 10 || std::stoll(word) > largest;
}

// A string option's default: its value, or "<empty>".
std::string UciString(const std::string& value) { return value.empty() ? EmptyUciString : value; }

// Waits for the "stop" of an infinite search that ended on its own, or for the "ponderhit" or
// "stop" of a ponder search that did. "isready" is answered meanwhile; any other line (or the
// end of the input) ends the wait and stays for the main loop.
void AwaitStop() {
    const bool pondering = OnOpponentsTime;
    for (;;) {
        switch (WaitingInput()) {
            case InputClass::None:
                WaitForInput(2);
                break;
            case InputClass::MoveNow:  // "stop"
                TakeCommand();
                OnOpponentsTime = false;
                return;
            case InputClass::InPlace:
                AnswerWaitingInPlace();
                if (pondering && !OnOpponentsTime) return;  // "ponderhit"
                break;
            default:  // the end of the input, or a line for the main loop
                OnOpponentsTime = false;
                return;
        }
    }
}

// ---- Handlers of the rows --------------------------------------------------------------------

void UciDebug(const CommandLine& line) { UciDebugEcho = Word(line.Upper, 2) == "ON"; }

// "go": no pondering follows in UCI; the GUI decides what the engine does next.
void UciGo(const CommandLine& line) {
    // Any move searched here would answer a position the GUI never asked about.
    if (!positionFault.empty()) {
        GuiLine("info string no position to search, the last position was refused (" +
                positionFault + ")");
        GuiLine("bestmove 0000");
        return;
    }
    SetUciLimits(line.Upper);
    OnOpponentsTime = Contains(line.Upper, "PONDER");
    ComputerSide = SideToMove;
    ClockRestarted = false;
    // Under UCI every position may come from the book; an infinite search is analysis, which
    // must not answer before "stop".
    BookUsable = !UciInfiniteSearch;
    bestMoveSent = false;
    ThinkAndMove();
    // A turn that ended without a move (no legal move, a finished game) still owes the GUI
    // an answer, or it would wait for ever: the null move. Not when the GUI said quit or has
    // gone.
    const InputClass waiting = WaitingInput();
    const bool leaving = waiting == InputClass::Quit || OutputLost.load();
    if (!bestMoveSent && !leaving) {
        // A GUI reads the score of the final position from the line before the null move:
        // the side to move is mated, or it is stalemate.
        const std::string score = NoLegalMoveScore();
        if (!score.empty()) GuiLine("info depth 0 score " + score);
        if (UciInfiniteSearch || OnOpponentsTime) AwaitStop();
        GuiLine("bestmove 0000");
    }
    UciInfiniteSearch = false;
    OnOpponentsTime = false;
    BookUsable = false;
    ClockRestarted = false;
    SideMovedLast = ComputerSide;
    AccumulateStatistics(false);
}

void UciIsReady(const CommandLine&) { GuiLine("readyok"); }

// The opponent played the expected move: the ponder search goes on as the engine's own, under
// the clock rules, its time counted from its start. Outside a ponder search it means nothing
// (and the text command PONDER must not take it for its switch).
void UciPonderHit(const CommandLine&) { OnOpponentsTime = false; }

void UciPosition(const CommandLine& line) { SetUciPosition(line.Received); }

// A size option: 0 or less (or no number) keeps the size, a new size reallocates the tables.
// A size beyond the largest the option offers is refused, and the size in force stays.
void SetTableSize(const CommandLine& line, int megabytes, void (*resize)(int)) {
    if (BeyondLargest(Word(line.Upper, 5), MaxTableMegabytes)) {
        GuiLine("info string Error (wrong hash size): " + line.Received);
        return;
    }
    const int requested = GetWordAsInt(line.Upper, ' ', 5);
    if (requested > 0 && requested != megabytes) resize(requested);
}

// The tablebase folder. No value means the folder in force; "<empty>" no folder (no tables).
// A new folder, or one whose tables did not load, has the tables looked for anew.
void SetTablebasePath(const std::string& value) {
    const std::string path = value.empty() ? TBPath : value == EmptyUciString ? "" : value;
    if (path != TBPath || !TablebasesAvailable) {
        TBPath = path;
        SetupTablebases();
    }
}

void SetTablebaseCache(const CommandLine& line) {
    const int megabytes = GetWordAsInt(line.Upper, ' ', 5);
    if (BeyondLargest(Word(line.Upper, 5), MaxTablebaseCache)) {
        GuiLine("info string Error (wrong table base cache size): " + line.Received);
        return;
    }
    if (megabytes <= 0 || megabytes == TBCacheSize) return;
    ConsoleLine("table base cache size changed from " + std::to_string(TBCacheSize) + " to " +
                std::to_string(megabytes));
    TBCacheSize = megabytes;
    SetupTablebases();
}

// The name of a "setoption" line: every word between "name" and "value", so a name may hold
// blanks ("Move Overhead").
std::string OptionName(const std::string& upper) {
    std::string name;
    for (int k = 3; !Word(upper, k).empty() && Word(upper, k) != "VALUE"; ++k)
        name += (name.empty() ? "" : " ") + Word(upper, k);
    return name;
}

// Move Overhead in milliseconds: a value outside its range (or none) is refused in one line
// and the setting stays.
void SetMoveOverheadOption(const CommandLine& line) {
    const size_t at = line.Upper.find(" VALUE ");
    int value = 0;
    if (at == std::string::npos || !TextToInt(TrimText(line.Upper.substr(at + 7)), value) ||
        value < 0 || value > HighestMoveOverhead) {
        GuiLine("info string Error (wrong value, Move Overhead is 0 to " +
                std::to_string(HighestMoveOverhead) + " ms): " + line.Received);
        return;
    }
    MoveOverhead = value;
}

// UCI_Elo: a rating outside the calibrated range (or none) is refused in one line and the
// setting stays.
void SetEloOption(const CommandLine& line) {
    int value = 0;
    if (!TextToInt(Word(line.Upper, 5), value) || value < LowestStrengthElo ||
        value > HighestStrengthElo) {
        GuiLine("info string Error (wrong value, UCI_Elo is " + std::to_string(LowestStrengthElo) +
                " to " + std::to_string(HighestStrengthElo) + "): " + line.Received);
        return;
    }
    StrengthElo = value;
}

void UciSetOption(const CommandLine& line) {
    const std::string name = Word(line.Upper, 3);
    const std::string value = Word(line.Upper, 5);
    if (OptionName(line.Upper) == "MOVE OVERHEAD") {
        SetMoveOverheadOption(line);
    } else if (name == "HASH") {
        SetTableSize(line, Hash, ResizeHash);
    } else if (name == "PAWNHASH") {
        SetTableSize(line, PawnHash, ResizePawnHash);
    } else if (name == "LOGFILE") {
        const bool wanted = value == "TRUE";
        if (wanted != UseLogfile) LogCommand(wanted ? "LOG ON" : "LOG OFF");
    } else if (name == "NALIMOVPATH") {
        // The older name keeps its older reading: the path ends at its first blank.
        SetTablebasePath(TrimText(Word(line.Received, 5)));
    } else if (name == "GAVIOTATBPATH") {
        SetTablebasePath(StringValue(line));
    } else if (name == "NALIMOVCACHE" || name == "GAVIOTATBCACHE") {
        SetTablebaseCache(line);
    } else if (name == "OWNBOOK") {
        if (value.empty()) return;
        const bool wanted = value == "TRUE";
        if (wanted != UseBook) BookCommand(wanted ? "BOOK ON" : "BOOK OFF");
    } else if (name == "PONDER") {
        // The GUI says whether it will send "go ponder"; nothing to prepare for it.
    } else if (name == "CLEAR_HASH") {
        ClearHashTables();
    } else if (name == "UCI_LIMITSTRENGTH") {
        if (value == "TRUE" || value == "FALSE") LimitStrength = value == "TRUE";
    } else if (name == "UCI_ELO") {
        SetEloOption(line);
    }
}

void UciNewGame(const CommandLine&) { NewGameSequence(); }

// ---- The UCI table ---------------------------------------------------------------------------

constexpr CommandRow UciCommands[] = {
    {"DEBUG", Match::Prefix, UciDebug},        {"GO", Match::Prefix, UciGo},
    {"ISREADY", Match::Exact, UciIsReady},     {"PONDERHIT", Match::Exact, UciPonderHit},
    {"POSITION", Match::Prefix, UciPosition},  {"SETOPTION NAME", Match::Prefix, UciSetOption},
    {"UCINEWGAME", Match::Prefix, UciNewGame},
};

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void ResetUci() {
    positionFault.clear();
    UciDebugEcho = false;
    UciLastPosition.clear();
    UciLastMoveList.clear();
    UciInfiniteSearch = false;
}

void SwitchToUci() {
    XboardMode = false;
    UciMode = true;
    Notation = "CN";
    OutputFlags.MoveNr = false;
    GuiLine("");
    GuiLine("id name " + std::string(ProgramName) + " " + VersionText + "u");
    GuiLine("id author " + std::string(AuthorName));
    GuiLine("option name Hash type spin default " + std::to_string(std::max(Hash, 1)) +
            " min 1 max " + std::to_string(MaxTableMegabytes));
    // The tablebases are Gaviota's; the Nalimov names stay for the GUIs set up with them.
    const std::string cache = " type spin default " + std::to_string(TBCacheSize) + " min 1 max " +
                              std::to_string(MaxTablebaseCache);
    GuiLine("option name NalimovCache" + cache);
    GuiLine("option name NalimovPath type string default " + UciString(TBPath));
    GuiLine("option name GaviotaTbCache" + cache);
    GuiLine("option name GaviotaTbPath type string default " + UciString(TBPath));
    GuiLine("option name OwnBook type check default " + BoolToText(UseBook));
    GuiLine("option name Ponder type check default false");
    GuiLine("option name Clear_Hash type button");
    GuiLine("option name Move Overhead type spin default " + std::to_string(MoveOverhead) +
            " min 0 max " + std::to_string(HighestMoveOverhead));
    GuiLine("option name UCI_LimitStrength type check default " + BoolToText(LimitStrength));
    GuiLine("option name UCI_Elo type spin default " + std::to_string(StrengthElo) + " min " +
            std::to_string(LowestStrengthElo) + " max " + std::to_string(HighestStrengthElo));
    GuiLine("uciok");
}

void CmdUci(const CommandLine&) { SwitchToUci(); }

void HandleUciCommand(const std::string& received) {
    CommandLine line{received, UpperCase(received)};
    if (UciDebugEcho) GuiLine("info string (command received: \"" + received + "\")");
    for (const CommandRow& row : UciCommands) {
        if (RowMatches(row, line.Upper)) {
            row.Run(line);
            return;
        }
    }
    HandleCommand(received);
}

void SetUciLimits(const std::string& upper) {
    UciInfiniteSearch = Contains(upper, "INFINITE");
    const int nodes = NumberAfter(upper, "NODES", 0);
    nodeLimit = !UciInfiniteSearch && nodes > 0 ? static_cast<std::uint64_t>(nodes) : 0;
    if (UciInfiniteSearch || Contains(upper, "NODES") || Contains(upper, "MATE")) {
        TimeControl.SearchDepth = MaxSearchDepth;
        TimeControl.Type = LevelDepth;
        return;
    }
    if (Contains(upper, "DEPTH")) {
        TimeControl.SearchDepth = std::clamp(NumberAfter(upper, "DEPTH", 0), 1, MaxSearchDepth);
        TimeControl.Type = LevelDepth;
        return;
    }
    if (Contains(upper, "MOVETIME")) {
        const int milliseconds = std::max(NumberAfter(upper, "MOVETIME", 0), 10);
        TimeControl.BaseTime = Limits.HardLimit = milliseconds / 10;
        TimeControl.Increment = 0;
        TimeControl.MovesPerPeriod = 1;
        TimeControl.SearchDepth = 0;
        TimeControl.Type = LevelTimePerMove;
        return;
    }
    WhiteClock = NumberAfter(upper, "WTIME", 0) / 10;
    BlackClock = NumberAfter(upper, "BTIME", 0) / 10;
    TimeControl.Increment = NumberAfter(upper, SideToMove == White ? "WINC" : "BINC", 0) / 10;
    TimeControl.SearchDepth = 0;
    const int movesToGo = NumberAfter(upper, "MOVESTOGO", 0);
    if (movesToGo == 0) {
        TimeControl.Type = LevelIncrement;
        return;
    }
    // The period ends movestogo moves from now: AllocateTime counts the moves left from it.
    TimeControl.Type = LevelMovesPerTime;
    TimeControl.MovesPerPeriod = TimeControl.PeriodEnd = movesToGo + GameMoveNumber() - 1;
}

void SetUciPosition(const std::string& received) {
    const std::string upper = UpperCase(received);
    ComputerSide = 0;
    const size_t movesAt = upper.find("MOVES");
    const std::string moves =
        movesAt == std::string::npos ? "" : TrimText(received.substr(movesAt + 5));
    const size_t fenAt = upper.find("FEN");
    const std::string fen =
        fenAt == std::string::npos ? StartPositionFen : TrimText(received.substr(fenAt + 3));
    const int lastBlank = LastCharPos(' ', moves);
    const std::string lastMove =
        moves.size() < 6 || lastBlank < 0 ? moves : TrimText(moves.substr(lastBlank));

    // A continuation adds one move to the list the engine's position came from. The engine's
    // own game must still be that list: a command in between (ucinewgame, undo, a typed move)
    // may have changed it.
    const bool continuation =
        fen == UciLastPosition && moves.size() >= 6 &&
        NormalisedMoveList(moves) == NormalisedMoveList(UciLastMoveList + " " + lastMove) &&
        GameLineSinceSetup() == NormalisedMoveList(UciLastMoveList);
    if (continuation) {
        if (!lastMove.empty()) PlayListedMove(lastMove);
        UciLastMoveList = moves;
        return;
    }

    UciLastPosition = fen;
    positionFault.clear();
    // Under UCI each "go" decides whether the book is used: the set-up leaves that alone.
    const bool bookUsable = BookUsable;
    const bool setUp = SetUpGame(GameSetup::Fen, fen);
    BookUsable = bookUsable;
    UciLastMoveList = moves;
    // Moves played on the start position that replaced a rejected FEN would give the GUI a
    // game it never asked for; and no later line may continue from it.
    if (!setUp) {
        GuiLine("info string ERROR (" + FenError + ")");
        positionFault = FenError;
        UciLastPosition.clear();
        return;
    }
    for (const std::string& move : MoveWords(moves)) PlayListedMove(move);
}

void PrepareUciBestMove(const std::string& move) {
    // A search stopped by "stop" has had its answer asked for; one that ended on its own
    // (the full depth, a mate found) waits for it.
    if ((UciInfiniteSearch || OnOpponentsTime) && AbortReason != AbortMoveNow) AwaitStop();
    UciInfiniteSearch = false;
    OnOpponentsTime = false;
    UciLastMoveList = TrimText(UciLastMoveList + " " + move);
    bestMoveSent = true;
}

bool UciLineStopsSearch() {
    if (!UciMode.load()) return false;
    if (nodeLimit > 0 && Stats.Nodes >= nodeLimit) return true;
    switch (WaitingInput()) {
        case InputClass::None:
            return false;
        case InputClass::Ended:
            return UciInfiniteSearch || OnOpponentsTime;
        case InputClass::MoveNow:  // "stop": the search's own move-now rule takes it
            return false;
        case InputClass::InPlace:
            AnswerWaitingInPlace();
            return false;
        default:
            return true;
    }
}

void InstallUciHooks() {
    SetInPlaceAnswers(InPlaceAnswers{AnsweredInPlace, HandleUciCommand});
    SetDialogueSearchRule(UciLineStopsSearch);
    SetBestMoveHook(PrepareUciBestMove);
}
