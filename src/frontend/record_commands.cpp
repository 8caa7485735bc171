#include "frontend/record_commands.h"

#include "driver/game_control.h"
#include "records/game_load.h"
#include "records/game_save.h"

// ---- Public routines -------------------------------------------------------------------------

// A load starts a new game or sets up a position as NEW, FORCE and SETBOARD do, through the game
// layer, so it resets all that they reset.

void CmdSave(const CommandLine& line) { SaveCommand(RestFrom(line.Received, 6)); }

void CmdList(const CommandLine&) { ShowMoveList(); }

void CmdLoad(const CommandLine& line) {
    ClearPredictedReply();
    LoadCommand(RestFrom(line.Received, 6));
}

void CmdLoadNext(const CommandLine&) {
    ClearPredictedReply();
    LoadNext();
}

void CmdLoadPrev(const CommandLine&) {
    ClearPredictedReply();
    LoadPrev();
}
