#include "frontend/play_commands.h"

#include "board/board_editor.h"
#include "board/game_end.h"
#include "board/position.h"
#include "book/book_learning.h"
#include "driver/analysis.h"
#include "driver/game.h"
#include "driver/game_control.h"
#include "driver/play_sequences.h"
#include "driver/ponder.h"
#include "driver/resign_draw.h"
#include "driver/thinking.h"
#include "driver/thinking_input.h"
#include "driver/time_control.h"
#include "frontend/uci.h"
#include "params/parameters.h"
#include "records/game_save.h"
#include "search/statistics.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Public routines: the sequences ----------------------------------------------------------

void AnnounceInDialogue(const TurnMove& turn) {
    if (UciMode.load()) {
        if (turn.Found()) SendBestMove(turn);
    } else {
        AnnounceMove(turn);
    }
}

// ---- Public routines: the command handlers ---------------------------------------------------

void CmdGo(const CommandLine& line) {
    // An edited board without one king a side has no move tree to search.
    if (IllegalPositionFlag) {
        GuiLine("Error (Illegal position: each side must have one king): " + line.Received);
        return;
    }
    EngineMovesNow(AnnounceInDialogue);
}

// The engine takes the side not to move and waits for the opponent's move.
void CmdPlayOther(const CommandLine&) {
    ComputerSide = -SideToMove;
    PonderAfterMoveSequence();
}

void CmdTime(const CommandLine& line) { SetClock(line.Received); }
void CmdOtim(const CommandLine& line) { SetClock(line.Received); }
void CmdLevel(const CommandLine& line) { SetLevel(line.Received); }
void CmdSd(const CommandLine& line) { SetDepthLevel(line.Received); }
void CmdSt(const CommandLine& line) { SetTimePerMove(line.Received); }

void CmdResult(const CommandLine& line) {
    GameOverFlag = true;
    ResultComment = BraceComment(line.Received);
    LearnFromGame(RestFrom(line.Received, 8, 3), ComputerSide, SideMovedLast);
    GameReport();
    Autosave(RestFrom(line.Received, 8, 3));
    ComputerSide = 0;
}

void CmdPause(const CommandLine&) { SleepMode(); }

void CmdNew(const CommandLine&) { NewGameSequence(); }

void CmdAnalyze(const CommandLine& line) {
    // An edited board without one king a side has no move tree to search.
    if (IllegalPositionFlag) {
        GuiLine("Error (Illegal position: each side must have one king): " + line.Received);
        return;
    }
    ComputerSide = SideToMove;
    Analyze();
}

void CmdDraw(const CommandLine&) { AnswerDrawOffer(); }

void CmdHint(const CommandLine&) { Hint(); }
