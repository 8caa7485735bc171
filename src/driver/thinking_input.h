#pragma once
// The input while the engine thinks. Lines typed or sent during a search wait in the one-line
// mailbox; the thinking driver looks at them between root moves and the search every
// PollFrequency nodes (through the poll the driver registers with it). Both classify the line
// with the shell's one classifier and decide here what its class means during a search. Also
// the sleep mode of PAUSE.

#include "search/search.h"

// What a line found between root moves means for the turn.
enum class InputVerdict {
    GoOn,     // nothing, or a line that waits until the move is made
    MoveNow,  // play the best move found so far
    Leave,    // end the turn without a move (FORCE, QUIT, RESULT)
};

// Between root moves: "move now" is taken and ends the search with the best move so far;
// QUIT, FORCE and RESULT end the turn without a move (and leave the line for the interpreter),
// and so does the end of the dialogue as the search poll sees it;
// PAUSE sleeps until RESUME; a line answered in place is answered; anything else waits.
InputVerdict CheckInput();

// The search poll of the thinking driver (SearchPoll): QUIT (and in xboard mode the end of the
// input, in every mode a lost output) ends the turn at once without a move, then the dialogue's
// own rule, then FORCE stops the search at once, the hard time limit of a time level stops it,
// and "move now" is taken and stops it as a move-now stop.
PollVerdict ThinkingPoll();

// Whether the dialogue is ending as the thinking driver sees it: QUIT waits, or the input has
// ended (or the output is lost) with nobody left to receive a move. A turn then ends at once
// without a move, so a caller that asked for one knows why none came.
bool DialogueEnding();

// PAUSE: waits until RESUME, taking every other line but QUIT (which stays for the main loop);
// the end of the input ends it too. A pause is not charged to the thinking clock.
void SleepMode();

// The reasons of the turn's limits and of the UCI dialogue to stop a running search at once:
// the node limit reached; under UCI a waiting line that would block the mailbox, and the end of
// the input during an infinite or ponder search. It may answer lines in place meanwhile. Not
// used while pondering or analysing.
bool TurnLimitStopsSearch();
