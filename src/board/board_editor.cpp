// The EDIT mode board editor.

#include "board/board_editor.h"

bool IllegalPositionFlag = false;
