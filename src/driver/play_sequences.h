#pragma once
// The sequences of play that the text and xboard interpreter, the UCI interpreter and the test
// runs share: the engine's turn with the pondering after it, GO, FORCE and NEW. They stand above
// the game layer (driver/game.h), the thinking driver and the pondering driver, which they
// string together.

#include "driver/thinking.h"

// How the engine's move is told: the text and xboard dialogue's "move e2e4" (AnnounceMove), or
// the UCI interpreter's "bestmove", which the caller above hands down with the call.
using MoveAnnouncer = void (*)(const TurnMove& turn);

// The text and xboard announcement of the engine's move ("move e2e4"); a searched move rings in
// the text dialogue when beeping is on, a book move not.
void AnnounceMove(const TurnMove& turn);
// The engine's turn under the level in force: the move is announced and played.
void PlayEngineTurn(MoveAnnouncer announce = AnnounceMove);
// The engine's turn, then the game statistics take the search's counters; pondering follows
// when it is allowed.
void ThinkAndMoveSequence(MoveAnnouncer announce = AnnounceMove);
// When pondering is allowed: ponder until the opponent's move or another line ends it, charge
// the engine's clock for the time since TIME restarted it meanwhile, and show both clocks.
void PonderAfterMoveSequence();
// GO: the engine takes the side to move and plays (ThinkAndMoveSequence).
void EngineMovesNow(MoveAnnouncer announce = AnnounceMove);
// FORCE: the engine plays neither side; confirmed in the text dialogue.
void EnterForceMode();
// NEW: a new game (the starting position, game control reset, empty hash tables, full clocks,
// the engine plays Black), confirmed on the console.
void NewGameSequence();
