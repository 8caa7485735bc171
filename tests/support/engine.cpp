#include "support/engine.h"

#include "board/board_display.h"
#include "book/book_file.h"
#include "book/book_learning.h"
#include "book/book_probe.h"
#include "driver/game.h"
#include "driver/game_control.h"
#include "driver/thinking.h"
#include "driver/time_control.h"
#include "frontend/commands.h"
#include "frontend/uci.h"
#include "params/parameters.h"
#include "records/game_load.h"
#include "records/game_save.h"
#include "search/search.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/reader.h"
#include "shell/settings.h"
#include "tablebase/tablebases.h"

void ResetEngine() {
    // Program shell: text mode, output on, no quit pending, start-up complete.
    QuitFlag = false;
    UciMode = false;
    OutputEnabled = true;
    ReadyFlag = true;
    LineInHand.Present = false;  // no line of a dialogue is being handled
    ResetSettings();             // the built-in settings, text mode included
    // Engine values and the level.
    ResetParameters();
    ResetVersionText();
    ResetTimeControl();
    // HARD, EASY and ROTATE outlast a game, so a new game leaves them alone.
    PonderSwitch = false;
    IterationCeiling = MaxSearchDepth;
    BoardRotated = false;
    // Search: empty hash tables (allocated at the settings' sizes the first time), zero
    // statistics, no search running.
    ResetSearch();
    ResetTablebases();  // no tables until a test sets them up
    // The game: the starting position with its keys, the game control of a new game (force
    // mode), the driver's history and the clocks, through the set-up every game starts with.
    Pondering = false;
    AnalyzeMode = false;
    OnOpponentsTime = false;
    SetUpGame(GameSetup::NewGame);
    // The UCI dialogue: no echo, no position or move list remembered, its rules handed down.
    ResetUci();
    InstallUciHooks();
    // Analysis hands the dialogue's settings commands back to it, as at start-up.
    InstallAnalysisCommands();
    CoresAllowed = 1;
    // The opening book: closed, no learning files, a fresh results table.
    CloseBook();
    ResetBookLearning();
    ResetBookForNewGame();
    // The game records: no loaded file, the second player's start-up name.
    ResetRecords();
    ResetPgnIndex();
}
