/*
 * Loads a FEN, then computes its keys; after a refusal the caller still runs on.
 */
#include "support/fen_setup.h"

#include <gtest/gtest.h>

#include "board/fen.h"
#include "board/position.h"

void SetUpFen(const std::string& fen) {
    ASSERT_TRUE(SetupFromFen(fen)) << fen << ": " << FenError;
    ComputeKeys(0);
}
