// Move texts in the three notations, parsing typed moves, and the user-move routine.

#include "board/notation.h"

std::array<MoveTexts, MoveListSize> MoveTextTable;
int LastMoveTextIndex = -1;
bool EchoFlag = false;
bool Pondering = false;

bool UserMove(const std::string&) { return false; }
