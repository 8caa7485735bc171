// The search's look at the outside world every PollFrequency nodes: commands that arrive while
// the engine thinks, and the hard time limit of the move. There are no timers: this poll is
// the only place where a running search learns that it must stop.

#include <algorithm>
#include <string>

#include "board/game_status.h"
#include "board/notation.h"
#include "driver/game.h"
#include "driver/time_control.h"
#include "eval/parameters.h"
#include "frontend/uci.h"
#include "search/search.h"
#include "search/statistics.h"
#include "shell/channels.h"
#include "shell/reader.h"
#include "shell/text.h"

namespace {

// Stops the search for a command that the interpreter must handle once the search is over.
bool StopForCommand() {
    AbortSearch = true;
    AbortReason = AbortCommand;
    return true;
}

// The command "move now": "?" in the text and xboard dialogues, "stop" once UCI is spoken.
bool IsMoveNow(const std::string& line) { return line == (UciMode.load() ? "stop" : "?"); }

}  // namespace

bool PollInput() {
    // A UCI GUI may ask "isready" at any time and wants the answer at once; any other line but
    // "stop" ends the search, or it would wait behind the line in the one-line mailbox.
    if (UciMode.load() && !Pondering && !AnalyzeMode && UciLineStopsSearch())
        return StopForCommand();
    if (CommandWaiting()) {
        // TODO(driver): while pondering the line goes to PonderCommand, and analyze mode serves
        // ".", "BK" and "HINT" itself; neither driver exists yet. Until then both stop for
        // every line but "move now", which leaves it pending for the driver's own loop.
        if (Pondering && !IsMoveNow(CommandMailbox.Line)) {
            AbortSearch = true;
            AbortReason = AbortPonderOther;
            return true;
        }
        if (AnalyzeMode) return StopForCommand();
        const std::string upper = UpperCase(CommandMailbox.Line);
        if (upper == "FORCE") {
            ComputerSide = 0;
            return StopForCommand();
        }
        // A person or GUI that says quit must not wait for a deep root move to finish; the
        // line stays pending, and the driver ends the turn before the interpreter quits.
        if (upper == "QUIT") return StopForCommand();
    }
    if (!Pondering && TimeControl.Type > LevelDepth && ElapsedThinkingTime() >= Limits.HardLimit) {
        AbortSearch = true;
        AbortReason = AbortTimeUp;
    }
    if (CommandWaiting() && IsMoveNow(CommandMailbox.Line)) {
        AbortReason = AbortMoveNow;
        TakeCommand();
        AbortSearch = true;
    }
    NextPoll = Stats.Nodes + static_cast<std::uint64_t>(std::max(PollFrequency, 0));
    return false;
}
