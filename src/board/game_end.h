#pragma once
// The game-end test after every game move: mate, stalemate, the fifty-move rule, threefold
// repetition and insufficient material, announced as an xboard result line.

#include <string>

extern bool GameOverFlag;  // a result has been announced; a new game clears it
extern std::string
    ResultText;  // inside the braces of the result line, e.g. "Ravenmoor says white mates"

// Decides whether the game at the game position is over; announces and records the result.
void GameEndTest();
// A lone knight or bishop against a bare king, or bare kings.
bool InsufficientMaterial();
