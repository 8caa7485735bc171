/*
 * Stores three spellings of a guessed move and checks which input lines count as that move.
 */
#include "driver/ponder.h"

#include <gtest/gtest.h>

#include <string>

#include "support/engine.h"

namespace {

TEST(Ponder, TheGuessedMoveIsRecognisedInEveryFormAGuiSendsIt) {
    ResetEngine();
    SetPonderGuessTexts("g1f3", "Nf3", "Ng1-f3");
    struct Case {
        const char* Line;
        bool Hit;
    };
    // Case is ignored in the usermove prefix and in the coordinate form, but not in SAN: "nf3"
    // misses.
    const Case cases[] = {
        {"g1f3", true},  {"G1F3", true},      {"usermove g1f3", true}, {"USERMOVE Ng1-f3", true},
        {"Nf3", true},   {"Ng1-f3", true},    {"nf3", false},          {"g1f3q", false},
        {"g1f4", false}, {"usermove", false}, {"time 300", false},     {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsPonderMove(c.Line), c.Hit) << c.Line;
    // The stored Q must match a GUI's lower-case q, while another promotion piece misses.
    SetPonderGuessTexts("e7e8Q", "e8=Q", "e7-e8=Q");
    EXPECT_TRUE(IsPonderMove("e7e8q"));
    EXPECT_FALSE(IsPonderMove("e7e8n"));
}

}  // namespace
