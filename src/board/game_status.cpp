#include "board/game_status.h"

#include "board/position.h"
#include "params/parameters.h"

// ---- Owned state -----------------------------------------------------------------------------

int ComputerSide = Black;  //, as after NEW: a typed move at start-up gets an answer
bool GameOverFlag = false;

// ---- Public routines -------------------------------------------------------------------------

int DrawScore(int side) { return side == ComputerSide ? DrawValue : -DrawValue; }
