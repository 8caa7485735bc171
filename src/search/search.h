#pragma once
// The alpha-beta search of the interior nodes and the quiescence search of the leaves: negamax
// with null-window re-searches, the transposition table, null-move pruning with mate-threat
// detection, razoring, futility pruning, extensions counted in sixteenths of a ply, internal
// iterative deepening, killer moves and an input poll every PollFrequency nodes, whose answer
// comes from the driver running the search (SearchPoll).
//
// The search works on pseudo-legal moves: a move that leaves the own king attacked is refuted
// one ply later, where the opponent can take the king (MateScore - ply).
//
// The root move loop and iterative deepening belong to the drivers: they reset the search state
// (ResetSearchState), set HashAge, the iteration, the extension limit and the root window, and
// call Search once per root move after making it.

#include <array>
#include <cstdint>

#include "board/position.h"
#include "board/score.h"

// The deepest ply a node may search from.
constexpr int MaxPly = 64;

// Why the search was stopped (AbortReason).
constexpr int AbortNone = 0;
constexpr int AbortTimeUp = 1;        // the hard time limit of the move was reached
constexpr int AbortCommand = 2;       // a command arrived that is handled outside the search
constexpr int AbortMoveNow = 4;       // "?" or UCI "stop"
constexpr int AbortPonderOther = 5;   // while pondering: another command
constexpr int AbortPonderBook = 6;    // while pondering: the guessed book move was played
constexpr int AbortPonderResult = 7;  // while pondering: a result arrived

// ---------------------------------------------------------------------------------------------
// Per-search state (main thread only)

extern thread_local bool AbortSearch;        // every node returns at once while it is set
extern thread_local int AbortReason;         // one of the Abort... values
extern thread_local std::uint64_t NextPoll;  // node count at which the input is looked at next
extern thread_local int PollInterval;        // nodes from one poll to the next: PollFrequency, or fewer
extern thread_local int SelectiveDepth;      // highest ply reached by Search in this search
extern thread_local int QuiesceDepth;        // highest ply reached by Quiesce in this search
extern thread_local int IterationDepth;      // the drivers' current iteration
extern thread_local int ExtensionLimit;      // iteration + MaxExtensions: no extension at ply + depth >= it
extern thread_local int RootAlpha;           // window of the current iteration at the root; a node whose
extern thread_local int RootBeta;            //   window equals it (negated at odd plies) is a PV node
// Extensions in sixteenths of a ply, per ply, not yet turned into a whole ply.
extern thread_local std::array<int, PlySlots> ExtensionAccumulator;

// The triangular principal-variation table: row p is the best line found from ply p, ended by
// a move whose From is 0. Row 0 is the variation of the root.
constexpr int PvRowLength = PlySlots;
extern thread_local std::array<std::array<Move, PvRowLength>, PlySlots> PrincipalVariation;

// ---------------------------------------------------------------------------------------------
// Routines

// The state a search starts from: ply 0, no abort, node counters 0, next poll PollFrequency.
void ResetSearchState();
// Polls at least every `nodes` nodes for the rest of this search (a driver with little time).
void ShortenPollInterval(int nodes);
// Score of the position at Ply for the side to move, searched `depth` whole plies deep.
int Search(int alpha, int beta, int depth, bool nullAllowed);
// Captures only, the static evaluation as stand-pat score; `depth` is always below 1.
int Quiesce(int alpha, int beta, int depth);
// Row Ply becomes the move at `index` followed by row Ply + 1.
void UpdatePrincipalVariation(int index);
// Beyond twice the iteration depth no extension may add a whole ply any more.
void CapExtensions();
// What the driver that runs a search answers at an input poll: the abort reason the input or
// the clock calls for (AbortNone: search on). With `AtOnce` the polling node returns at once;
// otherwise it finishes and the next node entered returns.
struct PollVerdict {
    int Reason;
    bool AtOnce;
};
// The driver's look at the input and the clock, called every PollFrequency nodes. Each driver
// registers its own before it starts a search (thinking, pondering, analysis each treat the
// waiting lines their way); without one the search never stops for input or time.
using SearchPollHandler = PollVerdict (*)();
extern thread_local SearchPollHandler SearchPoll;
// The input poll of the search: asks SearchPoll and sets the abort flag and reason it calls
// for. Returns true when the node must return at once (its alpha).
bool PollInput();
// Everything of the search back to its start-up state for a fresh engine: the tables exist
// and are empty, the statistics and the search state are zero.
void ResetSearch();
