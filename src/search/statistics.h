#pragma once
// Search statistics: counters of everything one search does (node mix, pruning, extensions,
// hash use, move ordering) and the same counters summed over the game, with the two console
// reports built from them. They serve tuning only; no rule of play reads them.
//
// Most counters live in `Stats`. Three pairs are kept by the subsystems that do the work and
// are read from there: the generations of the full and the tactical move list (board), and the
// pawn-hash hits and stores (eval). AccumulateStatistics moves all of them into `GameStats`.

#include <array>
#include <cstdint>

struct SearchCounters {
    std::uint64_t FullGenerations;      // full move lists generated
    std::uint64_t TacticalGenerations;  // capture (tactical) lists generated
    std::uint64_t Nodes;                // interior and quiescence nodes
    std::uint64_t QuiesceNodes;         // nodes entered with a negative depth
    std::uint64_t NullMoves;            // null moves tried
    std::uint64_t NullCutoffs;          // null moves that failed high
    std::uint64_t PlyExtensions;        // whole plies added by the extension accumulator
    std::uint64_t CheckExtensions;      // each extension rule counts when it adds its sixteenths
    std::uint64_t PerpetualCheckExtensions;
    std::uint64_t RecaptureExtensions;
    std::uint64_t PawnPush7Extensions;
    std::uint64_t PawnPush6Extensions;
    std::uint64_t MateThreatExtensions;
    std::uint64_t SingleMoveExtensions;
    std::uint64_t ReSearches;  // null-window fail-highs searched again
    std::uint64_t IidRuns;     // internal iterative deepening searches
    std::uint64_t IidHits;     // ... that left a hash move behind
    std::uint64_t TablebaseHits;
    std::uint64_t HashProbes;
    std::uint64_t HashHits;      // probes that found a valid entry
    std::uint64_t ExactCutoffs;  // hash hits that ended the node, by bound type
    std::uint64_t UpperCutoffs;
    std::uint64_t LowerCutoffs;
    std::uint64_t HashMovesFound;   // moves given BonusHash or BonusHash2
    std::uint64_t HashStored;       // stores into the depth-preferred entry
    std::uint64_t HashOverwritten;  // ... that replaced an entry of the same search
    std::uint64_t StoredExact;      // stores by bound type
    std::uint64_t StoredUpper;
    std::uint64_t StoredLower;
    std::uint64_t PawnHashHits;  // shown as the pawn-hash probes
    std::uint64_t PawnHashStores;
    std::uint64_t FirstMoveCutoffs;  // beta cut-offs by the first move searched
    std::uint64_t LaterMoveCutoffs;  // beta cut-offs by a later move
    std::uint64_t BookMoves;         // written by the thinking driver
    std::uint64_t PonderHits;
    std::uint64_t MovesPlayed;
    std::uint64_t DepthSum;  // depth display (iteration x 10) of each final iteration
    // Node counts at the end of the last three complete iterations: [0] oldest .. [2] newest.
    std::array<std::uint64_t, 3> IterationNodes;
};

// The counters of the current search. FullGenerations, TacticalGenerations, PawnHashHits and
// PawnHashStores stay 0 here: their live values are the board's and the pawn hash's own.
extern thread_local SearchCounters Stats;
// The counters summed over the game.
extern SearchCounters GameStats;

// The current search's counters, the board's and pawn hash's counters included.
SearchCounters CurrentSearchCounters();
// Adds the current search's counters into the game totals and zeroes them; `full` zeroes the
// game totals afterwards as well (new game, set-up, start-up).
void AccumulateStatistics(bool full);
// Adds the counters of a helper thread's search (its CurrentSearchCounters) to the current
// search's, the board's and pawn hash's counters included; the iteration nodes stay the main
// thread's.
void AddHelperCounters(const SearchCounters& helper);
// Remembers the node count at the end of a complete iteration (the oldest of three drops out).
void RecordIterationNodes(std::uint64_t nodes);

// "search statistic:" and its lines on the console channel, for the last search.
void SearchReport();
// "total game statistic:" and the same lines for the game totals.
void GameReport();
