#pragma once
// The game-end test after every game move: mate, stalemate, the fifty-move rule, threefold
// repetition and insufficient material, announced as an xboard result line.

#include <string>

#include "board/game_status.h"

// Inside the braces of the result line, e.g. "Ravenmoor says white mates".
extern std::string ResultText;

// Decides whether the game at the game position is over; announces the result and sets
// GameOverFlag. Also the game-level ply reset, and the legal moves of the position are left in
// the list of ply 0.
void GameEndTest();
// A lone knight or bishop against a bare king, or bare kings.
bool InsufficientMaterial();
