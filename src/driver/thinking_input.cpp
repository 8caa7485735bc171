#include "driver/thinking_input.h"

#include <string>

#include "board/game_status.h"
#include "book/book_learning.h"
#include "driver/game.h"
#include "driver/game_control.h"
#include "driver/strength.h"
#include "driver/thinking.h"
#include "driver/thinking_output.h"
#include "driver/time_control.h"
#include "search/statistics.h"
#include "search/threads.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/input_class.h"
#include "shell/reader.h"
#include "shell/text.h"

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The result of a RESULT line for book learning: its characters 8 to 10 ("1-0", "1/2").
std::string ResultCharacters(const std::string& line) {
    return line.size() > 7 ? line.substr(7, 3) : "";
}

// QUIT, and an end of the dialogue that leaves nobody to receive a move, end the turn without
// one. A GUI never closes the xboard dialogue with a move still wanted, while a person may pipe
// "go" into the text dialogue and wait for the answer, and a UCI script its "go" lines.
bool EndsTheDialogue(InputClass waiting) {
    if (waiting == InputClass::Quit) return true;
    return waiting == InputClass::Ended && (XboardMode.load() || OutputLost.load());
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

InputVerdict CheckInput() {
    const InputClass waiting = WaitingInput();
    if (EndsTheDialogue(waiting)) {  // the main loop ends the program
        ComputerSide = 0;
        return InputVerdict::Leave;
    }
    switch (waiting) {
        case InputClass::MoveNow:
            // It counts as the search's own move-now stop: an infinite UCI search answers at
            // once.
            TakeCommand();
            AbortReason = AbortMoveNow;
            return InputVerdict::MoveNow;
        case InputClass::Force:
            ComputerSide = 0;
            GameReport();
            return InputVerdict::Leave;
        case InputClass::Result:
            GameOverFlag = true;
            LearnFromGame(ResultCharacters(CommandMailbox.Line), ComputerSide, SideMovedLast);
            ComputerSide = 0;
            GameReport();
            return InputVerdict::Leave;
        case InputClass::Pause:
            SleepMode();
            return InputVerdict::GoOn;
        case InputClass::InPlace:
            AnswerWaitingInPlace();
            return InputVerdict::GoOn;
        default:
            return InputVerdict::GoOn;
    }
}

PollVerdict ThinkingPoll() {
    const InputClass waiting = WaitingInput();
    // The line stays pending, and the driver ends the turn before the main loop quits: a person
    // or GUI that says quit must not wait for a deep root move to finish, nor get a move.
    if (!Pondering && EndsTheDialogue(waiting)) {
        ComputerSide = 0;
        return {AbortCommand, true};
    }
    if (!Pondering && !AnalyzeMode && TurnLimitStopsSearch()) return {AbortCommand, true};
    // Pondering and analyze mode answer their lines through polls of their own (PonderPoll,
    // AnalysisPoll); in the engine's own thinking a waiting FORCE stops the search at once.
    if (waiting == InputClass::Force) {
        ComputerSide = 0;
        return {AbortCommand, true};
    }
    PollVerdict verdict{AbortNone, false};
    if (!Pondering && !OnOpponentsTime && TimeControl.Type > LevelDepth &&
        ElapsedThinkingTime() >= Limits.HardLimit)
        verdict.Reason = AbortTimeUp;
    if (StrengthBudgetSpent()) verdict.Reason = AbortTimeUp;
    if (WaitingInput() == InputClass::MoveNow) {
        TakeCommand();
        verdict.Reason = AbortMoveNow;
    }
    return verdict;
}

bool DialogueEnding() { return EndsTheDialogue(WaitingInput()); }

void SleepMode() {
    ClockReading start = ClockNow();
    ConsoleLine(std::string(ProgramName) + " in sleep mode (enter RESUME to finish sleep mode)");
    for (;;) {
        WaitForInput(2);
        const InputClass waiting = WaitingInput();
        if (waiting == InputClass::None) continue;
        if (waiting == InputClass::Ended) break;  // nobody is left to say RESUME
        // QUIT stays waiting for the main loop: a sleeping engine can still be ended. Any
        // other line is taken, and only RESUME means something here.
        if (waiting == InputClass::Quit) break;
        if (UpperCase(TakeCommand()) == "RESUME") break;
    }
    ConsoleLine("sleep mode finished");
    if (ClockRestarted) {
        auto paused = ClockNow() - start;
        ThinkingStart += paused;
        OutputState.Start += paused;
    }
}

bool TurnLimitStopsSearch() {
    if (TurnInForce.Nodes > 0 && SearchNodes() >= TurnInForce.Nodes) return true;
    if (!UciMode.load()) return false;
    // A UCI GUI sends the line that follows the search's answer only once it has the answer:
    // a line that waits now would block the mailbox, so the search ends for it.
    switch (WaitingInput()) {
        case InputClass::None:
            return false;
        case InputClass::Ended:
            return TurnInForce.Infinite || OnOpponentsTime;
        case InputClass::MoveNow:  // "stop": the search's own move-now rule takes it
            return false;
        case InputClass::InPlace:
            AnswerWaitingInPlace();
            return false;
        default:
            return true;
    }
}
