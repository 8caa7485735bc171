#pragma once
// The sequences of play that the text and xboard interpreter, the UCI interpreter and the test
// runs share: the engine's turn with the pondering after it, GO, FORCE and NEW. They stand above
// the game layer (driver/game.h), the thinking driver and the pondering driver, which they
// string together.

// The engine searches and plays its move, then the game statistics take the search's counters;
// pondering follows when it is allowed.
void ThinkAndMoveSequence();
// When pondering is allowed: ponder until the opponent's move or another line ends it, charge
// the engine's clock for the time since TIME restarted it meanwhile, and show both clocks.
void PonderAfterMoveSequence();
// GO: the engine takes the side to move and plays (ThinkAndMoveSequence).
void EngineMovesNow();
// FORCE: the engine plays neither side; confirmed in the text dialogue.
void EnterForceMode();
// NEW: a new game (the starting position, game control reset, empty hash tables, full clocks,
// the engine plays Black), confirmed on the console.
void NewGameSequence();
