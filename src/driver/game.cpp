#include "driver/game.h"

#include "board/board_display.h"
#include "board/board_editor.h"
#include "board/fen.h"
#include "board/game_end.h"
#include "board/make_move.h"
#include "board/position.h"
#include "book/book_probe.h"
#include "driver/game_control.h"
#include "driver/ponder.h"
#include "driver/resign_draw.h"
#include "driver/thinking.h"
#include "driver/time_control.h"
#include "eval/eval_state.h"
#include "eval/evaluate.h"
#include "search/statistics.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/input_class.h"
#include "shell/reader.h"
#include "shell/text.h"

// ---- Owned state -----------------------------------------------------------------------------

bool Pondering = false;
bool AnalyzeMode = false;
bool EchoFlag = false;

namespace {

// ---- Private helpers -------------------------------------------------------------------------

// What every set-up resets, whatever position it puts up afterwards.
void ResetGame() {
    ClearGameRecordMarks();
    ClearPredictedReply();
    ForgetInterruptedPonder();
    NewGamePosition();
    ResetBookForNewGame();
    FillSquareWeights();
    StartFen.clear();
    ResetThinkingForNewGame();
    ResetResignAndDraw();
    AccumulateStatistics(true);
    ClearHashTables();
    ResetClocksForNewGame();
}

// What a FEN set-up tells: the text, then the board and the FEN set up with the last warning, or
// the reason the text was refused (to an xboard GUI as a message box, with the text).
void ReportFenSetUp(const std::string& fen, bool setUp) {
    const std::string text = TrimText(fen);
    ConsoleLine(text);
    if (!setUp) {
        if (XboardMode) {
            GuiLine(std::string("tellusererror ") + ProgramName + " says \"" + FenError + "\"");
            GuiLine(text);
        } else {
            ConsoleLine("ERROR (" + FenError + ")");
        }
        return;
    }
    ShowBoard(false);
    ConsoleLine(StartFen);
    if (!FenWarning.empty()) ConsoleLine("WARNING: (" + FenWarning + ")");
}

// The board editor on the lines of the input, until its end command "." (or the end of the
// input, after which no "." can come).
void RunEditor(EditorHelpRoutine showHelp) {
    StartEdit();
    for (;;) {
        const InputClass waiting = WaitingInput();
        if (waiting == InputClass::Ended) break;
        if (waiting == InputClass::None) {
            WaitForInput(1);
            continue;
        }
        // Every line is the editor's, whatever it would mean elsewhere.
        if (!EditCommand(UpperCase(TakeCommand()), showHelp)) break;
    }
    FinishEdit();
}

// The replies of the user-move routine for a game move typed now.
MoveReplies TypedMoveReplies() {
    if (Pondering) return MoveReplies::Quiet;
    if (!XboardMode.load() && !EchoFlag) return MoveReplies::ErrorsAndEcho;
    return MoveReplies::Errors;
}

// Plays a move the engine did not search (typed, replayed, or from the book) as a game move of
// `kind`. Such a move breaks the mover's run of lost-looking scores. (The side then to move is
// the other one: resetting its count would undo the engine's own count after every reply, and
// no engine could ever resign.)
void PlayUnsearchedMove(int index, const MoveText& texts, GameMoveKind kind) {
    const int mover = SideToMove;
    PlayGameMove(index, texts, kind);
    ResetResignCounter(mover);
}

// Plays a move text as a game move of `kind`; true when it was played.
bool PlayMoveText(const std::string& text, GameMoveKind kind,
                  MoveReplies replies = TypedMoveReplies()) {
    const int index = UserMove(text, replies);
    if (index < 0) return false;
    PlayUnsearchedMove(index, TableMoveText(index), kind);
    return true;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

bool SetUpGame(GameSetup how, const std::string& fen, EditorHelpRoutine editorHelp) {
    ResetGame();
    bool setUp = true;
    switch (how) {
        case GameSetup::NewGame:
            ResetGameControl();
            break;
        case GameSetup::Fen:
            setUp = SetupFromFen(fen);
            ReportFenSetUp(fen, setUp);
            BookUsable = false;  // a game from a set-up position plays no book moves
            // The clocks are full again, and their period is the one the set-up move falls in.
            if (setUp) MovePeriodToGameMove();
            AccumulateStatistics(true);
            break;
        case GameSetup::Edit:
            RunEditor(editorHelp);
            BookUsable = false;
            AccumulateStatistics(true);
            break;
    }
    ComputeKeys(0);
    return setUp;
}

bool RefuseFenKeepingGame(const std::string& text) {
    const std::string reason = FenRefusal(text);
    if (reason.empty()) return false;
    FenError = reason;
    FenWarning.clear();
    ConsoleLine(TrimText(text));
    ConsoleLine("ERROR (" + reason + ")");
    return true;
}

void StartNewGame() {
    SetUpGame(GameSetup::NewGame);
    ComputerSide = Black;
    SideMovedLast = 0;
}

void PlayGameMove(int index, const MoveText& texts, GameMoveKind kind) {
    AppendGameMove(index);
    RecordMoveTexts(HistoryLength, texts);
    // A new move drops the moves FORWARD could replay; a replayed one keeps the rest.
    if (kind != GameMoveKind::Replayed) ForwardLimit = HistoryLength;
    if (kind == GameMoveKind::Loaded || Pondering) return;
    ShowBoard(false);
    ConsoleLine(PositionToFen());
    TestGameEnd();
    // The engine's time, and with it the end of a period, is booked before its move is made.
    if (kind != GameMoveKind::Engine) CompleteTimePeriod();
}

void PlayBookGameMove(int index) {
    MoveText texts = TableMoveText(index);
    texts.Coordinate = LowerCase(texts.Coordinate);
    PlayUnsearchedMove(index, texts, GameMoveKind::Typed);
}

bool PlayUserMove(const std::string& text) { return PlayMoveText(text, GameMoveKind::Typed); }

bool PlayTypedMove(const std::string& text, MoveReplies replies) {
    return PlayMoveText(text, GameMoveKind::Typed, replies);
}

void ReplayGameMove() {
    if (HistoryLength >= ForwardLimit) {
        ReportGameMoveProblem("No moves to go forward");
        return;
    }
    const Move& r = GameRecord[HistoryLength + 1].Played;
    std::string text = SquareName(r.From) + SquareName(r.To);
    if (r.Promotion != 0) text += KindLetters[r.Promotion];
    text = UpperCase(text);
    EchoFlag = false;
    if (!PlayMoveText(text, GameMoveKind::Replayed))
        ReportGameMoveProblem("Wrong move [" + text + "] in the move list!");
}

void TestGameEnd() {
    GameEndTest();
    SetCheckFlag(SideToMove);
}
