#pragma once
// The engine's turn: ThinkAndMove tries the opening book, otherwise searches the position with
// RootSearch (iterative deepening over the root move list with aspiration windows and a
// principal-variation search of the root moves, watching the clock and the input between root
// moves), and finally announces and plays the move and books the used time. RootSearch is the
// one root search of the engine: the benchmark and the tests search through it too.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
// Whether a root search now reports several best lines: MultiPV above 1, except while
// pondering (the guess is searched for one move only).
bool MultiPvSearch();
// The stop rules of a time level after root move i, for `elapsed` hundredths of a second.
bool TimeIsUp(int i, bool iterationComplete, int elapsed);
// The thinking driver's stop rules: the time rules of a time level (from the thinking start),
// or the SD depth once its iteration is complete.
bool ThinkingStopRules(int i, bool iterationComplete);
// What a GUI's "go" asks of one turn. The default is the level in force, as the xboard and text
// dialogues play; the UCI interpreter fills one from the words of its "go" line. A turn applies
// it at its start: the level and the clocks stay set as it left them (a UCI GUI sends them anew
// with every "go"), everything else holds for that turn alone. The numbers are as the GUI sent
// them (a keyword that came without a number reads -1); the turn puts them in range.
struct TurnLimits {
    enum class LevelKind {
        InForce,   // the level in force, the clocks as they stand
        Unlimited, // no time limit, iterations up to the deepest
        Depth,     // `Depth` iterations
        MoveTime,  // `MoveTime` milliseconds for the move
        Clocks,    // the clocks, increments and moves to go below
    };
    LevelKind Level = LevelKind::InForce;
    int Depth = 0;     // iterations, 1 to MaxSearchDepth
    int MoveTime = 0;  // milliseconds, at least 10
    int WhiteTime = 0, BlackTime = 0;             // milliseconds left on each clock
    int WhiteIncrement = 0, BlackIncrement = 0;   // milliseconds added per move
    int MovesToGo = 0;                            // to the next control; 0: the whole game
    // The search stops once it has visited this many nodes (0: no such limit). The input poll
    // looks at it, so the search may overrun it by up to PollFrequency nodes.
    std::uint64_t Nodes = 0;
    // Analysis on a GUI's behalf: no time limit, no book move, and the answer waits for the
    // move-now word even when the search has ended on its own.
    bool Infinite = false;
    // On the opponent's time until the GUI says "ponderhit" or "stop" (OnOpponentsTime).
    bool Ponder = false;
    // The root moves to consider (From, To, Promotion of legal moves); empty: every legal move.
    // A book move outside them is not played.
    std::vector<Move> SearchMoves;
};
// The limits of the turn being played (the default ones outside a turn).
extern TurnLimits TurnInForce;

// The move a turn decided: found, not yet played. The caller tells the GUI (xboard "move", UCI
// "bestmove"), then FinishTurn plays it.
struct TurnMove {
    enum class SourceKind { None, Book, Search, Ponder };
    SourceKind Source = SourceKind::None;  // None: no move (game over, FORCE, QUIT, RESULT)
    std::string Text;                      // the move as a GUI writes it (e7e8q)
    std::string Reply;                     // the reply the engine expects; empty: none known
    // A search that ended because the GUI asked for the move at once ("?", UCI "stop").
    bool StoppedByMoveNow = false;
    bool Found() const { return Source != SourceKind::None; }
};

// The engine's turn under `limits`: the book, or the move decided while pondering, or a search
// of the position; the thinking lines are out, the move is not yet announced nor played (a
// book move is in the game already). No move when the game is over or FORCE, QUIT or RESULT
// arrives during the search.
TurnMove ThinkAndMove(const TurnLimits& limits = TurnLimits{});
// The end of every turn, after the caller has told the GUI: plays the move as the game move
// (with what follows it: a chess server's kibitz, draw offers, resigning) and lifts what the
// turn's limits set for it alone.
void FinishTurn(const TurnMove& turn);
// Sets the level and the clocks a GUI's limits give (nothing for the level in force).
void ApplyTurnLevel(const TurnLimits& limits);
// The aspiration window of an iteration from the scores of the two before it (previous,
// previous but one): {alpha, beta}.
std::array<int, 2> AspirationWindow(int iteration, int previous, int previousButOne);
