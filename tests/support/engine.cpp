#include "support/engine.h"

#include "board/board_display.h"
#include "board/fen.h"
#include "board/position.h"
#include "book/book_file.h"
#include "book/book_learning.h"
#include "book/book_probe.h"
#include "driver/thinking.h"
#include "driver/time_control.h"
#include "eval/parameters.h"
#include "frontend/game_state.h"
#include "frontend/uci.h"
#include "records/game_load.h"
#include "records/game_save.h"
#include "search/search.h"
#include "shell/channels.h"
#include "shell/program.h"
#include "shell/settings.h"
#include "tablebase/tablebases.h"

void ResetEngine() {
    // Program shell: text mode, output on, no quit pending, start-up complete.
    QuitFlag = false;
    UciMode = false;
    OutputEnabled = true;
    ReadyFlag = true;
    ResetSettings();  // the built-in settings, text mode included
    // Engine values and the starting position with its keys.
    ResetParameters();
    ResetVersionText();
    NewGamePosition();
    StartFen.clear();
    ComputeKeys(0);
    // Game control and the level.
    ResetGameControl();
    ClearGameRecordMarks();
    PonderSwitch = false;  // HARD and EASY outlast a game, so a new game leaves them alone
    BoardRotated = false;
    ResetTimeControl();
    ResetThinkingForNewGame();  // the driver: score history, output state
    // Search: empty hash tables (allocated at the settings' sizes the first time), zero
    // statistics, no search running.
    ResetSearch();
    ResetTablebases();  // no tables until a test sets them up
    // The UCI dialogue: no echo, no position or move list remembered.
    ResetUci();
    // The opening book: closed, no learning files, a fresh results table.
    CloseBook();
    ResetBookLearning();
    ResetBookForNewGame();
    // The game records: no loaded file, the second player's start-up name.
    ResetRecords();
    ResetPgnIndex();
}
