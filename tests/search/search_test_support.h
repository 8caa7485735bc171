#pragma once
// Shared set-up of the search tests: a fresh engine with empty tables, positions from FEN, and
// the thinking driver's root search to a fixed depth, without clock, book or move.

#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "board/game_status.h"
#include "board/position.h"
#include "driver/thinking.h"
#include "driver/time_control.h"
#include "eval/pawn_hash.h"
#include "params/parameters.h"
#include "search/root_moves.h"
#include "search/search.h"
#include "search/statistics.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "support/engine.h"
#include "support/fen_setup.h"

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
    SetUpFen(fen);
    ClearHashTables();
}

struct RootResult {
    int Score;  // score of the best root move, side to move's view
    Move Best;  // the best root move
    int Depth;  // the last iteration
};

// Searches the position to `depth` as the engine's turn does under "sd depth": the thinking
// driver's root search, without clock, book or move. The engine plays the side a test gave it,
// else the side to move (a search in force mode would end at once).
inline RootResult SearchRoot(int depth) {
    SetDepthLevel("sd " + std::to_string(depth));
    if (ComputerSide == 0) ComputerSide = SideToMove;
    StartThinking();
    ComputeKeys(0);
    RootSearch();
    return RootResult{BestScore, MoveList[ListStart[0]], Iteration};
}
