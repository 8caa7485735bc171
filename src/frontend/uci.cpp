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
//                           Clear_Hash, Move Overhead, MultiPV, Threads, UCI_LimitStrength,
//                           UCI_Elo; other names are ignored
//   ucinewgame              a new game, as NEW
//   anything else           the text interpreter ("quit", "stop", every text command)

#include "frontend/uci.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

#include "board/fen.h"
#include "board/move_gen.h"
#include "board/notation.h"
#include "board/position.h"
#include "book/book_probe.h"
#include "driver/game.h"
#include "driver/game_control.h"
#include "driver/play_sequences.h"
#include "driver/thinking.h"
#include "driver/thinking_input.h"
#include "driver/thinking_output.h"
#include "driver/time_control.h"
#include "frontend/commands.h"
#include "frontend/options.h"
#include "params/parameters.h"
#include "search/search.h"
#include "search/statistics.h"
#include "search/threads.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/input_class.h"
#include "shell/reader.h"
#include "shell/settings.h"
#include "shell/text.h"
#include "tablebase/tablebases.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr const char* StartPositionFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// How UCI writes an empty string value, in an option's default and in "setoption".
constexpr const char* EmptyUciString = "<empty>";
// The tablebase cache the option offers, in MB (the range of TBCacheSize and of TB CACHE).
constexpr int MaxTablebaseCache = 64;

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

bool UciDebugEcho = false;
std::string UciLastPosition;
std::string UciLastMoveList;

namespace {

// Why the last "position" could not set up what the GUI asked for (a FEN refused, a move that is
// not legal); empty after a good one. Until then "go" has no position to search.
std::string positionFault;

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The words of a "go" line that name a limit; "searchmoves" takes the words up to the next one.
bool IsGoKeyword(const std::string& upper) {
    for (const char* keyword : {"SEARCHMOVES", "PONDER", "WTIME", "BTIME", "WINC", "BINC",
                                "MOVESTOGO", "DEPTH", "NODES", "MATE", "MOVETIME", "INFINITE"})
        if (upper == keyword) return true;
    return false;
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

// A move of "go searchmoves" as a root move of the position in force; one that is not a legal
// move there, in the GUI's notation, is reported and passed over.
void AddRootMove(const std::string& word, std::vector<Move>& moves) {
    BuildMoveTexts(0);
    std::string coordinate;
    const int index = ParseMoveText(word, coordinate);
    if (index < 0 || GuiMoveText(index) != LowerCase(word)) {
        GuiLine("info string searchmoves: " + word + " is not a legal move here, ignored");
        return;
    }
    moves.push_back(MoveList[index]);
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
                return;
            case InputClass::InPlace:
                AnswerWaitingInPlace();
                if (pondering && !OnOpponentsTime) return;  // "ponderhit"
                break;
            default:  // the end of the input, or a line for the main loop
                return;
        }
    }
}

// ---- Private helpers: the handlers of the rows -----------------------------------------------

void UciDebug(const CommandLine& line) { UciDebugEcho = Word(line.Upper, 2) == "ON"; }

// "go": no pondering follows in UCI; the GUI decides what the engine does next.
void UciGo(const CommandLine& line) {
    // Any move searched here would answer a position the GUI never asked about.
    if (!positionFault.empty()) {
        GuiLine("info string no position to search, the last position was refused (" +
                positionFault + ")");
        SendBestMove(TurnMove{});
        return;
    }
    ComputerSide = SideToMove;
    PlayUciTurn(ParseGoLimits(line.Received));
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

// A number option: a value outside its range (or none) is refused in one line, `range`
// saying what it takes, and the setting stays.
void SetNumberOption(const CommandLine& line, int& setting, int lowest, int highest,
                     const std::string& range) {
    const size_t at = line.Upper.find(" VALUE ");
    int value = 0;
    if (at == std::string::npos || !TextToInt(TrimText(line.Upper.substr(at + 7)), value) ||
        value < lowest || value > highest) {
        GuiLine("info string Error (wrong value, " + range + "): " + line.Received);
        return;
    }
    setting = value;
}

void UciSetOption(const CommandLine& line) {
    const std::string name = Word(line.Upper, 3);
    const std::string value = Word(line.Upper, 5);
    if (OptionName(line.Upper) == "MOVE OVERHEAD") {
        SetNumberOption(line, MoveOverhead, 0, HighestMoveOverhead,
                        "Move Overhead is 0 to " + std::to_string(HighestMoveOverhead) + " ms");
    } else if (name == "MULTIPV") {
        SetNumberOption(line, MultiPv, 1, HighestMultiPv,
                        "MultiPV is 1 to " + std::to_string(HighestMultiPv));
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
    } else if (name == "THREADS") {
        SetNumberOption(line, Threads, 1, MaxThreads,
                        "Threads is 1 to " + std::to_string(MaxThreads));
    } else if (name == "UCI_LIMITSTRENGTH") {
        if (value == "TRUE" || value == "FALSE") LimitStrength = value == "TRUE";
    } else if (name == "UCI_ELO") {
        SetNumberOption(line, StrengthElo, LowestStrengthElo, HighestStrengthElo,
                        "UCI_Elo is " + std::to_string(LowestStrengthElo) + " to " +
                            std::to_string(HighestStrengthElo));
    }
}

// A new game, exactly as NEW starts it.
void UciNewGame(const CommandLine&) {
    StartNewGame();
    ConsoleLine("new game");
}

// ---- Private helpers: the UCI table ----------------------------------------------------------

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
    GuiLine("option name MultiPV type spin default " + std::to_string(MultiPv) + " min 1 max " +
            std::to_string(HighestMultiPv));
    GuiLine("option name Threads type spin default " + std::to_string(Threads) + " min 1 max " +
            std::to_string(MaxThreads));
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

TurnLimits ParseGoLimits(const std::string& received) {
    const std::vector<std::string> words = MoveWords(received);
    bool infinite = false, nodes = false, mate = false, depth = false, moveTime = false;
    bool searchMoves = false;
    int nodeCount = 0;
    TurnLimits limits;
    // The number after word k, taken with it; -1 when none follows.
    size_t k = 1;
    auto number = [&words, &k]() {
        int value = 0;
        if (k + 1 < words.size() && TextToInt(words[k + 1], value)) {
            ++k;
            return value;
        }
        return -1;
    };
    for (; k < words.size(); ++k) {
        const std::string word = UpperCase(words[k]);
        if (word == "INFINITE") {
            infinite = true;
        } else if (word == "PONDER") {
            limits.Ponder = true;
        } else if (word == "NODES") {
            nodes = true;
            nodeCount = number();
        } else if (word == "MATE") {
            mate = true;
            number();  // the mate distance is not used
        } else if (word == "DEPTH") {
            depth = true;
            limits.Depth = number();
        } else if (word == "MOVETIME") {
            moveTime = true;
            limits.MoveTime = number();
        } else if (word == "WTIME") {
            limits.WhiteTime = number();
        } else if (word == "BTIME") {
            limits.BlackTime = number();
        } else if (word == "WINC") {
            limits.WhiteIncrement = number();
        } else if (word == "BINC") {
            limits.BlackIncrement = number();
        } else if (word == "MOVESTOGO") {
            limits.MovesToGo = number();
        } else if (word == "SEARCHMOVES") {
            searchMoves = true;
            for (; k + 1 < words.size() && !IsGoKeyword(UpperCase(words[k + 1])); ++k)
                AddRootMove(words[k + 1], limits.SearchMoves);
        }
        // Any other word is not a limit: it is passed over.
    }
    if (searchMoves && limits.SearchMoves.empty())
        GuiLine("info string searchmoves names no legal move, every move is searched");
    // The first kind of limit that is present decides the level.
    using Kind = TurnLimits::LevelKind;
    limits.Infinite = infinite;
    if (!infinite && nodes && nodeCount > 0) limits.Nodes = static_cast<std::uint64_t>(nodeCount);
    if (infinite || nodes || mate)
        limits.Level = Kind::Unlimited;
    else if (depth)
        limits.Level = Kind::Depth;
    else if (moveTime)
        limits.Level = Kind::MoveTime;
    else
        limits.Level = Kind::Clocks;
    return limits;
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

void PlayUciTurn(const TurnLimits& limits) {
    const TurnMove turn = ThinkAndMove(limits);
    // A turn that ended without a move (no legal move, a finished game) still owes the GUI
    // an answer, or it would wait for ever: the null move. Not when the GUI said quit or has
    // gone.
    const bool leaving = WaitingInput() == InputClass::Quit || OutputLost.load();
    if (turn.Found() || !leaving) {
        // A GUI reads the score of the final position from the line before the null move:
        // the side to move is mated, or it is stalemate.
        const std::string score = turn.Found() ? "" : NoLegalMoveScore();
        if (!score.empty()) GuiLine("info depth 0 score " + score);
        // An infinite or ponder search that ended on its own waits for its "stop" (or
        // "ponderhit"); one stopped by "stop" has had its answer asked for.
        if ((limits.Infinite || OnOpponentsTime) && !turn.StoppedByMoveNow) AwaitStop();
        SendBestMove(turn);
    }
    FinishTurn(turn);
}

void SendBestMove(const TurnMove& turn) {
    if (!turn.Found()) {
        GuiLine("bestmove 0000");
        return;
    }
    // The move joins the game line: the GUI's next "position" line adds the reply to it.
    UciLastMoveList = TrimText(UciLastMoveList + " " + turn.Text);
    GuiLine("bestmove " + turn.Text + (turn.Reply.empty() ? "" : " ponder " + turn.Reply));
}

void InstallUciHooks() { SetInPlaceAnswers(InPlaceAnswers{AnsweredInPlace, HandleUciCommand}); }
