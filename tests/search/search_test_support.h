#pragma once
// Shared set-up of the search tests: a fresh engine with empty tables, positions from FEN, and
// a small root loop that deepens iteratively over the root list the way the thinking driver
// does, without clock, book or output.

#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "board/game_status.h"
#include "board/position.h"
#include "eval/parameters.h"
#include "eval/pawn_hash.h"
#include "search/root_moves.h"
#include "search/search.h"
#include "search/statistics.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "support/engine.h"

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        OutputEnabled = false;  // set-ups and allocations print
    }
    void TearDown() override {
        OutputEnabled = true;
        AbortSearch = false;
    }
};

// Sets up a FEN with its keys and empty tables.
inline void SetUpPosition(const std::string& fen) {
    ASSERT_TRUE(SetupFromFen(fen)) << fen << ": " << FenError;
    ComputeKeys(0);
    ClearHashTables();
}

struct RootResult {
    int Score;  // score of the best root move, side to move's view
    Move Best;  // the best root move
    int Depth;  // the last complete iteration
};

// Iterative deepening to `depth` with a full window at every iteration: the first root move
// sets the bound, later ones are tried with a null window and searched again when they beat it.
inline RootResult SearchRoot(int depth) {
    ResetSearchState();
    HashAge = HashGeneration(HalfMoveCount);
    ComputeKeys(0);
    BuildRootMoveList();
    OrderRootMoves();
    RootResult result{0, MoveList[ListStart[0]], 0};
    for (int iteration = 1; iteration <= depth && !AbortSearch; ++iteration) {
        IterationDepth = iteration;
        ExtensionLimit = iteration + MaxExtensions;
        RootAlpha = -MateScore;
        RootBeta = MateScore;
        for (int i = 0; i < RootMoveCount && !AbortSearch; ++i) {
            MakeMove(i);
            int score = -Search(-RootBeta, -RootAlpha, iteration - 1, true);
            TakeBack(i);
            if (i == 0) {
                RootAlpha = score;
                RootBeta = score + 1;
                UpdatePrincipalVariation(0);
            } else if (score > RootAlpha) {
                const int oldAlpha = RootAlpha;
                RootAlpha = score;
                RootBeta = MateScore;
                MakeMove(i);
                score = -Search(-MateScore, -score, iteration - 1, true);
                TakeBack(i);
                if (score <= oldAlpha) {
                    RootAlpha = oldAlpha;
                    RootBeta = oldAlpha + 1;
                    continue;
                }
                RootAlpha = score;
                RootBeta = score + 1;
                UpdatePrincipalVariation(i);
                MoveToFront(i);
            }
        }
        if (AbortSearch) break;
        result = RootResult{RootAlpha, MoveList[ListStart[0]], iteration};
        RecordIterationNodes(Stats.Nodes);
    }
    return result;
}
