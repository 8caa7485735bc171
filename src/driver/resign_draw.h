#pragma once
// The engine's resignations and draw offers, and its answer to the opponent's draw offer.
// After every searched move the engine counts how long its own scores have stayed near a draw
// (to offer one, with the settings OfferDraw) and how long they have stayed below the resign
// threshold (ResignValue, ResignCount, ResignInBlitz); it notes after which of its moves it
// would accept a draw (AcceptDraw). Scores are the engine's own, from its point of view.

#include <array>
#include <string>

#include "board/position.h"

// Per half-move n: how many own moves in a row, up to the move played as half-move n, scored
// within [-10, 5]; 0 after a move outside that range (or with OfferDraw off).
extern std::array<int, HistorySlots> DrawOfferCounter;
// Per half-move n: the engine would accept a draw after its move played as half-move n.
extern std::array<bool, HistorySlots> DrawAcceptable;
// Per side ([SideIndex]): own moves in a row scored below -ResignValue.
extern std::array<int, 2> ResignCounter;

// A new game: every counter and flag cleared.
void ResetResignAndDraw();
// A move played by `side` without the engine's search (typed, or from the book): the side's
// run of lost-looking moves is broken.
void ResetResignCounter(int side);
// After the engine's searched move, scored `score`, was made and the game goes on: the
// draw-offer count (and an offer when it is due), the draw-acceptable flag and the
// resignation, which ends the game with "0-1 {...}" or "1-0 {...}".
void AfterOwnMove(int score);
// Offers a draw ("offer draw") once fifteen own moves in a row looked drawn and the engine's
// clock is not behind; the count then starts again. Not in UCI.
void OfferDrawIfDue();
// The opponent offers a draw: "offer draw" to accept it, "i want to play on" otherwise.
void AnswerDrawOffer();
