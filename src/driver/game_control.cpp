/*
 * Holds the game-control state with its start values and two resets of different reach. A new game
 * keeps the pondering switch, the brace setting and the allowed cores.
 */
#include "driver/game_control.h"

// ---- Owned state -----------------------------------------------------------------------------

int SideMovedLast = 0;
bool PonderSwitch = false;
bool PostSwitch = true;
bool OpponentIsComputer = false;
bool NoBraceOutput = false;
bool Protover2Seen = false;
int CoresAllowed = 1;
std::string IcsHost;
std::string OwnRating;
std::string OpponentRating;
std::string ResultComment;
Move PredictedReply{};
bool GameAlreadySaved = false;
std::string LoadedGameResult;

// ---- Public routines -------------------------------------------------------------------------

void ClearGameRecordMarks() {
    GameAlreadySaved = false;
    LoadedGameResult.clear();
    ResultComment.clear();
}

// GameAlreadySaved and LoadedGameResult stay as they are here; ClearGameRecordMarks clears those.
void ResetGameControl() {
    ComputerSide = 0;
    OpponentIsComputer = false;
    IcsHost.clear();
    OwnRating.clear();
    OpponentRating.clear();
    ResultComment.clear();
    PostSwitch = true;
    ClearPredictedReply();
}
