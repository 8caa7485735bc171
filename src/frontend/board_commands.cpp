// Handlers of the board commands of the text and xboard interpreter.

#include "frontend/board_commands.h"

#include <chrono>
#include <cstdint>
#include <string>

#include "board/board_display.h"
#include "board/board_editor.h"
#include "board/fen.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/notation.h"
#include "board/perft.h"
#include "board/position.h"
#include "driver/game.h"
#include "driver/game_control.h"
#include "driver/play_sequences.h"
#include "frontend/commands.h"
#include "frontend/help.h"
#include "frontend/play_commands.h"
#include "search/statistics.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/text.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr int MaxPerftDepth = 20;

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

void ShowBoardAndFen() {
    ShowBoard(false);
    ConsoleLine(PositionToFen());
}

// Takes back the last game move; the keys follow the position.
void TakeBackGameMove() {
    UndoGameMove();
    ComputeKeys(0);
}

// WHITE and BLACK: a side change turns the material balance round and makes any en-passant
// target meaningless, since it belonged to the other side's reply.
void SetSideToMove(int side) {
    if (SideToMove != side) {
        MaterialBalance[0] = -MaterialBalance[0];
        EnPassantSquare[0] = EnPassantSquare[1] = 0;
    }
    ClearPredictedReply();
    SideToMove = side;
    ComputerSide = -side;
    ComputeKeys(0);
    ConsoleLine(std::string("side to move is now ") + (side == White ? "white" : "black") + " (" +
                ProgramName + " plays " + (side == White ? "black" : "white") + ")");
}

// The depth of "perft N" / "divide N", or 0 when the line is not exactly that.
int PerftDepth(const CommandLine& line, const char* keyword) {
    if (Word(line.Upper, 1) != keyword || !Word(line.Received, 3).empty()) return 0;
    int depth = 0;
    if (!TextToInt(Word(line.Received, 2), depth) || depth < 1 || depth > MaxPerftDepth) return 0;
    return depth;
}

// Checks the line and the position; false after the error line.
bool PerftAllowed(const CommandLine& line, int depth) {
    if (depth == 0) {
        GuiLine("Error (wrong perft depth): " + line.Received);
        return false;
    }
    // An edited board without one king a side has no move tree.
    if (IllegalPositionFlag) {
        GuiLine("Error (Illegal position: each side must have one king): " + line.Received);
        return false;
    }
    return true;
}

// The coordinate text of a root move with a lower-case promotion letter (e7e8q).
std::string DivideMoveText(int index) {
    std::string text = MoveToCoordinate(index);
    if (MoveList[index].Promotion != 0) text.back() = static_cast<char>(text.back() - 'A' + 'a');
    return text;
}

void PerftLine(int depth, std::uint64_t nodes, std::chrono::steady_clock::time_point start) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    GuiLine("perft " + std::to_string(depth) + " nodes " + std::to_string(nodes) + " time " +
            std::to_string(elapsed.count()) + " ms");
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void CmdSetboard(const CommandLine& line) {
    const std::string fen = RestFrom(line.Received, 10, std::string::npos);
    // A person's mistyped FEN must not cost the game on the board: in the text dialogue a
    // refused text is answered as the set-up answers it, and the game stays. A GUI (and a load
    // of a file's position) gets the set-up's fresh game in the initial position.
    if (TextMode() && RefuseFenKeepingGame(fen)) return;
    SetUpGame(GameSetup::Fen, fen);
}

void CmdShow(const CommandLine&) { ShowBoardAndFen(); }

void CmdRotate(const CommandLine&) {
    BoardRotated = !BoardRotated;
    ShowBoardAndFen();
}

void CmdEdit(const CommandLine&) {
    ConsoleLine(" ");
    ConsoleLine("You have entered the edit mode:");
    ConsoleLine("Enter \"HELP\" for a help.");
    SetUpGame(GameSetup::Edit, "", ShowEditHelp);
    ConsoleLine("");
    ConsoleLine("edit mode finished ...");
    ConsoleLine("");
    ConsoleLine(PositionToFen());
}

void CmdUndo(const CommandLine&) {
    ClearPredictedReply();
    TakeBackGameMove();
    ShowBoardAndFen();
}

void CmdRemove(const CommandLine&) {
    ClearPredictedReply();
    TakeBackGameMove();
    if (HistoryLength > HistoryStart) TakeBackGameMove();
    ShowBoardAndFen();
}

void CmdForward(const CommandLine&) {
    ClearPredictedReply();
    ReplayGameMove();
}

void CmdForwardTwo(const CommandLine&) {
    ClearPredictedReply();
    ReplayGameMove();
    if (HistoryLength < ForwardLimit) ReplayGameMove();
    ConsoleLine(PositionToFen());
}

void CmdBegin(const CommandLine&) {
    ClearPredictedReply();
    while (HistoryLength > HistoryStart) UndoGameMove();
    ComputeKeys(0);
    if (OutputEnabled) ShowBoardAndFen();
}

void CmdEnd(const CommandLine&) {
    ClearPredictedReply();
    // A recorded move that no longer fits stops the replay instead of repeating forever.
    while (HistoryLength < ForwardLimit) {
        const int before = HistoryLength;
        ReplayGameMove();
        if (HistoryLength == before) break;
    }
}

void CmdWhite(const CommandLine&) { SetSideToMove(White); }
void CmdBlack(const CommandLine&) { SetSideToMove(Black); }

void CmdUserMove(const CommandLine& line) {
    // An edited board without one king a side takes no moves, as a typed move would not.
    if (IllegalPositionFlag) {
        GuiLine("Error (unknown command or illegal move): " + line.Received);
        return;
    }
    const std::string move = Word(line.Received, 2);
    if (!PlayUserMove(move)) {
        GuiLine("Illegal move: " + move);
        return;
    }
    if (ComputerSide != 0 && ComputerSide == SideToMove) ThinkAndMoveSequence(AnnounceInDialogue);
}

void CmdPerft(const CommandLine& line) {
    const int depth = PerftDepth(line, "PERFT");
    if (!PerftAllowed(line, depth)) return;
    const auto start = std::chrono::steady_clock::now();
    PerftLine(depth, Perft(depth), start);
}

void CmdDivide(const CommandLine& line) {
    const int depth = PerftDepth(line, "DIVIDE");
    if (!PerftAllowed(line, depth)) return;
    const auto start = std::chrono::steady_clock::now();
    GenerateMoves(1);
    RemoveIllegalMoves(0);
    std::uint64_t total = 0;
    for (int i = ListStart[0]; i < ListStart[1]; ++i) {
        MakeMove(i);
        const std::uint64_t nodes = depth > 1 ? Perft(depth - 1) : 1;
        TakeBack(i);
        total += nodes;
        GuiLine(DivideMoveText(i) + " " + std::to_string(nodes));
    }
    PerftLine(depth, total, start);
}
