// The game-end test after a game move and its result line.

#include "board/game_end.h"

#include "board/position.h"

bool GameOverFlag = false;
std::string ResultText;
