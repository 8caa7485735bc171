#pragma once
// The engine's turn: ThinkAndMove tries the opening book, otherwise searches the position with
// RootSearch (iterative deepening over the root move list with aspiration windows and a
// principal-variation search of the root moves, watching the clock and the input between root
// moves), and finally announces and plays the move and books the used time. RootSearch is the
// one root search of the engine: the benchmark and the tests search through it too.

#include <array>
#include <string>

#include "board/position.h"
#include "driver/thinking_input.h"

// ---- Driver state ----------------------------------------------------------------------------

extern int Iteration;         // the current iteration 1..64
// The deepest iteration a root search runs: MaxSearchDepth. The fuzz targets lower it so that
// every search of a fuzzed dialogue ends within milliseconds, whatever its level.
extern int IterationCeiling;
extern int BestScore;         // score of the current best root move, engine's view
extern int CurrentRootIndex;  // the root move being searched (0-based)
// Set while the engine's turn searches on the opponent's time (UCI "go ponder"): no clock rule
// ends the search, and its move waits, until the GUI says "ponderhit" (the clock rules apply
// from then on, counted from the start of the search) or "stop".
extern bool OnOpponentsTime;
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
// The search of the position at ply 0 under the level in force: the legal root moves, ordered
// once, the static score as the first guess, then iterative deepening with aspiration windows
// and a principal-variation search of the root moves, watching the clock and the input between
// root moves and stopping by the rules of the level. The engine's turn, the benchmark and the
// tests all search through it; it plays nothing. Needs StartThinking first and an engine side
// (ComputerSide 0 means FORCE arrived: the search ends without a move). True when a move is to
// be played: root move 0, with BestScore, Iteration and PrincipalVariationLine.
//
// The pondering driver and analyze mode search through it too, with rules of their own: a null
// `rules` means the thinking driver's.
struct RootSearchRules {
    // The look at the input: at the first root move of each iteration and whenever more than
    // 5000 nodes were searched since the last look (and after every root move when
    // InputAfterEveryRootMove is set). MoveNow ends the search with a move, Leave without.
    InputVerdict (*Input)();
    bool InputAfterEveryRootMove;
    // Checked after root move i (complete: the iteration's last root move was searched to the
    // end): true ends the search with a move.
    bool (*StopAfterRootMove)(int i, bool complete);
    // After a complete iteration: a confirmed mate and, under a clock, a single legal move end
    // the search.
    bool EndRules;
};
bool RootSearch(const RootSearchRules* rules = nullptr);
// The stop rules of a time level after root move i, for `elapsed` hundredths of a second.
bool TimeIsUp(int i, bool iterationComplete, int elapsed);
// The thinking driver's stop rules: the time rules of a time level (from the thinking start),
// or the SD depth once its iteration is complete.
bool ThinkingStopRules(int i, bool iterationComplete);
// Searches and plays the engine's move (or none, when the game is over or FORCE, QUIT or
// RESULT arrives during the search).
void ThinkAndMove();
// The aspiration window of an iteration from the scores of the two before it (previous,
// previous but one): {alpha, beta}.
std::array<int, 2> AspirationWindow(int iteration, int previous, int previousButOne);
