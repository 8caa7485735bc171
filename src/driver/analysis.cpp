#include "driver/analysis.h"

#include <algorithm>

#include "board/board_display.h"
#include "board/board_editor.h"
#include "board/fen.h"
#include "board/game_status.h"
#include "board/make_move.h"
#include "board/notation.h"
#include "board/position.h"
#include "board/score.h"
#include "book/book_probe.h"
#include "driver/game.h"
#include "driver/game_control.h"
#include "driver/thinking.h"
#include "driver/thinking_input.h"
#include "driver/thinking_output.h"
#include "driver/time_control.h"
#include "eval/pawn_hash.h"
#include "search/root_moves.h"
#include "search/search.h"
#include "search/statistics.h"
#include "search/threads.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/input_class.h"
#include "shell/reader.h"
#include "shell/text.h"

// ---- Owned state -----------------------------------------------------------------------------

namespace {

bool exitFlag = false;     // EXIT (or QUIT, or the end of the input) ends the mode
bool restartFlag = false;  // a line asked for the analysis to start again
ClockReading analysisStart;
AnalysisCommands dialogueCommands{nullptr, nullptr};  // registered by the interpreter above

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// Whether the dialogue above takes the waiting line (or `line`) as one of its commands.
bool DialogueTakes(const std::string& line, bool duringSearch) {
    return dialogueCommands.Takes != nullptr && dialogueCommands.Run != nullptr &&
           dialogueCommands.Takes(line, duringSearch);
}

// The text of the root move being searched; empty when the position has none.
std::string CurrentRootMoveText() {
    if (RootMoveCount <= 0) return "";
    const int i = std::clamp(CurrentRootIndex, 0, RootMoveCount - 1);
    return GuiMoveText(ListStart[0] + i);
}

// HINT during analysis: the root move being searched; a position without one has no hint.
void AnalysisHint() {
    const std::string move = CurrentRootMoveText();
    if (!move.empty())
        GuiLine("Hint: " + move);
    else
        Hint();
}

// Between root moves and after each of them: a waiting line goes to AnalyzeCommand. A line that
// stopped the search in the middle of a root move leaves that move's result unknown, so the
// analysis starts again on the position (the transposition table keeps what was found).
InputVerdict AnalysisInput() {
    const InputClass waiting = WaitingInput();
    if (waiting == InputClass::None) return InputVerdict::GoOn;
    const bool stopped = AbortSearch;
    if (AnalyzeCommand() || stopped) {
        restartFlag = true;
        return InputVerdict::Leave;
    }
    return InputVerdict::GoOn;
}

bool NoStop(int, bool) { return false; }

// No clock, no depth limit below 64, no mate or single-move rule: the analysis goes on until a
// line ends it.
const RootSearchRules AnalysisRules{AnalysisInput, true, NoStop, false};

// Waits until a line restarts the analysis (or ends it).
void WaitForRestart() {
    while (!exitFlag) {
        const InputClass waiting = WaitingInput();
        if (waiting == InputClass::None) {
            WaitForInput(2);
            continue;
        }
        if (AnalyzeCommand()) return;
    }
}

// Step 1 of every analysis: the book hints, the search state, the clock and the output state.
void StartAnalysis() {
    ListBookMoves();
    Pondering = false;
    AnalyzeMode = true;
    SearchPoll = AnalysisPoll;
    ResetSearchState();
    HashAge = HashGeneration(HistoryLength);
    AbortSearch = false;
    AbortReason = AbortNone;
    analysisStart = ClockNow();
    ThinkingStart = analysisStart;
    OutputState.Kind = LineKind::Analysis;
    OutputState.Start = analysisStart;
    OutputState.LastCurrentMoveLine = analysisStart;
    OutputState.Mark = 0;
    CurrentRootIndex = 0;
    Iteration = 1;
    ComputeKeys(0);
}

// Plays a move typed during analysis; false after its error line.
bool PlayAnalysisMove(const std::string& text) {
    if (GameOverFlag || IllegalPositionFlag || !PlayTypedMove(text, MoveReplies::Quiet)) {
        GuiLine("Error (illegal move): " + text);
        return false;
    }
    return true;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void Analyze() {
    exitFlag = false;
    while (!exitFlag) {
        StartAnalysis();
        restartFlag = false;
        // An edited board without one king a side has nothing to search; a position without a
        // legal move neither. The mode then waits for a line that changes the position, as it
        // does after the 64th iteration.
        if (!IllegalPositionFlag) RootSearch(&AnalysisRules);
        if (exitFlag) break;
        if (!restartFlag) WaitForRestart();
    }
    AnalyzeMode = false;
    ClearHashTablesWithMessage();
}

bool AnalyzeCommand() {
    const InputClass waiting = WaitingInput();
    // QUIT and the end of the input end the mode; QUIT stays for the main loop, which ends the
    // program. Analysing on would keep a GUI that closes waiting for ever.
    if (waiting == InputClass::Quit || waiting == InputClass::Ended) {
        exitFlag = true;
        return true;
    }
    if (!IsLine(waiting)) return false;
    const std::string line = TakeCommand();
    AbortSearch = false;
    AbortReason = AbortNone;
    const std::string upper = UpperCase(line);
    if (upper == ".") {
        StatusLine();
        return false;
    }
    if (upper == "BK") {
        ShowBookMoves();
        return false;
    }
    if (upper == "HINT") {
        AnalysisHint();
        return false;
    }
    if (waiting == InputClass::Ping) {
        AnswerPing(line);
        return false;
    }
    if (upper == "ANALYZE") {
        SearchReport();
        return true;
    }
    if (upper == "EXIT") {
        SearchReport();
        exitFlag = true;
        return true;
    }
    if (upper == "NEW") {
        SearchReport();
        StartNewGame();
        ConsoleLine("new game");
        return true;
    }
    if (upper.rfind("SETBOARD", 0) == 0) {
        SearchReport();
        // As outside analysis, a person's mistyped FEN keeps the position analysed.
        const std::string fen = line.size() > 9 ? line.substr(9) : "";
        if (!(TextMode() && RefuseFenKeepingGame(fen))) SetUpGame(GameSetup::Fen, fen);
        return true;
    }
    if (upper == "UNDO" || upper == "REMOVE") {
        SearchReport();
        ClearPredictedReply();
        const int before = HistoryLength;
        UndoGameMove();
        if (upper == "REMOVE" && HistoryLength > HistoryStart) UndoGameMove();
        // A position a move was played from is no finished game: a mate or a draw that the
        // taken-back move had made must not keep refusing the moves typed next.
        if (HistoryLength < before) GameOverFlag = false;
        ComputeKeys(0);
        ShowBoard(false);
        ConsoleLine(PositionToFen());
        return true;
    }
    if (DialogueTakes(line, false)) {
        dialogueCommands.Run(line);
        return false;
    }
    // Anything else is a move: "usermove e2e4" gives its characters 10 to 14.
    const std::string move = upper.rfind("USERMOVE", 0) == 0 ? TrimText(line.substr(8, 6)) : line;
    if (!PlayAnalysisMove(move)) return false;
    SearchReport();
    ComputerSide = SideToMove;
    return true;
}

void StatusLine() {
    const int count = RootMoveCount;
    const int index = std::clamp(CurrentRootIndex, 0, std::max(count - 1, 0));
    std::string line = "stat01: " + std::to_string(CentisecondsBetween(ClockNow(), analysisStart)) +
                       " " + std::to_string(SearchNodes()) + " " + std::to_string(Iteration) + " " +
                       std::to_string(std::max(count - index - 1, 0)) + " " + std::to_string(count);
    if (Protover2Seen && count > 0) line += " " + CurrentRootMoveText();
    GuiLine(line);
}

void Hint() {
    ComputeKeys(0);
    Move stored{};
    if (StoredMove(Key[0], false, stored)) {
        GuiLine("Hint: " + SquareName(stored.From) + SquareName(stored.To));
        return;
    }
    std::string candidates;
    const std::string book = ProbeBook(ProbeMode::List, candidates);
    if (!book.empty()) {
        GuiLine("Hint: " + LowerCase(book));
        return;
    }
    if (XboardMode.load())
        GuiLine("telluser Hint: no hint for current position");
    else
        ConsoleLine("Hint: no hint for current position");
}

PollVerdict AnalysisPoll() {
    switch (WaitingInput()) {
        case InputClass::None:
        case InputClass::Ended:  // the search's look after the root move ends the mode
            return {AbortNone, false};
        case InputClass::Status:
            TakeCommand();
            StatusLine();
            return {AbortNone, false};
        case InputClass::BookList:
            TakeCommand();
            ShowBookMoves();
            return {AbortNone, false};
        case InputClass::Hint:
            TakeCommand();
            AnalysisHint();
            return {AbortNone, false};
        case InputClass::Ping:
            AnswerPing(TakeCommand());
            return {AbortNone, false};
        default:
            if (DialogueTakes(CommandMailbox.Line, true)) {
                dialogueCommands.Run(TakeCommand());
                return {AbortNone, false};
            }
            return {AbortCommand, true};
    }
}

void SetAnalysisCommands(const AnalysisCommands& commands) { dialogueCommands = commands; }
