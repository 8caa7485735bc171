#pragma once
// The engine's turn: ThinkAndMove tries the opening book, otherwise deepens iteratively over the
// root move list with aspiration windows and a principal-variation search of the root moves,
// watches the clock and the input between root moves, and finally plays, announces and records
// the move and books the used time. Also the sleep mode of PAUSE.

#include <array>
#include <string>

#include "board/position.h"

// ---- Driver state ----------------------------------------------------------------------------

// Set by analyze mode while it searches (pondering: Pondering, driver/game.h).
extern bool AnalyzeMode;
extern int Iteration;  // the current iteration 1..64
extern int BestScore;  // score of the current best root move, engine's view
// Iteration x 10, -7 while the first root move is searched, +7 while later ones are.
extern int DepthDisplay;
// Per half-move n: the score the engine reported for the move it played as half-move n (0 for
// book moves).
extern std::array<int, HistorySlots> ScoreHistory;
// Per side ([SideIndex]): moves played since the side last played a book move. A new game
// starts it high: a side that never had a book move is not "just out of the book".
extern std::array<int, 2> OutOfBookMoves;
extern bool BookMoveFlag;  // the move of this turn came from the book
// The move the pondering driver decided itself (From above 0 when present).
extern Move PonderResult;
// The principal variation as text, in the output notation.
extern std::string PrincipalVariationLine;

// A new game (and the start): empty score history, out-of-book counters high, no ponder
// result, a clean output state.
void ResetThinkingForNewGame();

// ---- The turn --------------------------------------------------------------------------------

// A fresh search of the engine's turn: no pondering or analysis, the thinking driver's input
// poll registered with the search, the search counters at zero, the hash generation of the game
// position, the thinking clock started and the output state of a new search.
void StartThinking();
// Searches and plays the engine's move (or none, when the game is over or FORCE, QUIT or
// RESULT arrives during the search).
void ThinkAndMove();
// The aspiration window of an iteration from the scores of the two before it (previous,
// previous but one): {alpha, beta}.
std::array<int, 2> AspirationWindow(int iteration, int previous, int previousButOne);

// PAUSE: waits until RESUME; a pause is not charged to the thinking clock.
void SleepMode();
