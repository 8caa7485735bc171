/*
 * Chains thinking, announcing and pondering into whole turns. EngineMovesNow picks the side and
 * enters ThinkAndMoveSequence, which plays the turn, books the statistics and then ponders.
 * ComputerSide, the clocks and ClockRestarted carry the state between these steps.
 */
#include "driver/play_sequences.h"

#include "board/game_status.h"
#include "board/position.h"
#include "driver/game.h"
#include "driver/game_control.h"
#include "driver/ponder.h"
#include "driver/thinking.h"
#include "driver/time_control.h"
#include "search/statistics.h"
#include "shell/channels.h"
#include "shell/settings.h"

// ---- Public routines -------------------------------------------------------------------------

void AnnounceMove(const TurnMove& turn) {
    if (!turn.Found()) return;
    SetConsoleColour(BrightGreen);
    GuiLine("move " + turn.Text);
    SetConsoleColour(BrightWhite);
    if (MakeBeep && turn.Source != TurnMove::SourceKind::Book) Beep(1);
}

void PlayEngineTurn(MoveAnnouncer announce) {
    const TurnMove turn = ThinkAndMove();
    announce(turn);
    FinishTurn(turn);
}

void ThinkAndMoveSequence(MoveAnnouncer announce) {
    PlayEngineTurn(announce);
    SideMovedLast = ComputerSide;
    AccumulateStatistics(false);
    PonderAfterMoveSequence();
}

void PonderAfterMoveSequence() {
    if (!PonderingAllowed()) return;
    // Cleared before pondering so that only a restart during this call charges the clock; a flag
    // left set would charge it wrongly.
    ClockRestarted = false;
    Ponder();
    // TIME arrived while pondering and restarted the move timer: the engine's clock has run
    // since then (the opponent's move came with it).
    if (ClockRestarted) {
        int& clock = ComputerSide == Black ? BlackClock : WhiteClock;
        // In hundredths of a second: 250 since ThinkingStart turn a clock of 6000 into 5750.
        clock -= static_cast<int>(CentisecondsBetween(ClockNow(), ThinkingStart));
    }
    ConsoleLine("remaining time for white: " + ClockText(WhiteClock));
    ConsoleLine("remaining time for black: " + ClockText(BlackClock));
    ClockRestarted = false;
}

void EngineMovesNow(MoveAnnouncer announce) {
    // Must come first: the sequence copies ComputerSide into SideMovedLast and picks the clock to
    // charge by it.
    ComputerSide = SideToMove;
    ThinkAndMoveSequence(announce);
}

void EnterForceMode() {
    ComputerSide = 0;
    if (TextMode()) ConsoleLine("force mode");
}

void NewGameSequence() {
    StartNewGame();
    ConsoleLine("new game");
}
