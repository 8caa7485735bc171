/*
 * Feeds the engine malformed input and checks that the dialogue survives it. A ping sent
 * afterwards acts as a barrier: the lines collected up to its pong are what the bad input
 * produced. Every engine must then still end with exit code 0.
 */
#include <gtest/gtest.h>

#include "support/dialogue.h"

namespace {

TEST(BadInput, OverlongLineGetsOneErrorLineAndTheDialogueGoesOn) {
    for (bool xboard : {false, true}) {
        Dialogue engine;
        if (xboard) engine.Send("xboard");
        engine.Send(std::string(1 << 20, 'a'));
        engine.Send("ping 9");
        std::vector<std::string> seen;
        ASSERT_TRUE(engine.WaitForLine("pong 9", &seen)) << "xboard " << xboard;
        // An overlong line handled in pieces would give several errors, so they are counted;
        // matching only the start leaves open how much is echoed.
        int errors = 0;
        for (const std::string& line : seen)
            if (line.rfind("Error (unknown command or illegal move): aaaa", 0) == 0) ++errors;
        EXPECT_EQ(errors, 1);
        engine.CloseInput();
        EXPECT_EQ(engine.WaitForExit(), 0);
    }
}

TEST(BadInput, HighBytesAndControlCharactersAreHandled) {
    Dialogue engine({.Arguments = {"xboard"}});
    std::string high;
    for (int c = 128; c < 256; ++c) high += static_cast<char>(c);
    engine.Send(high);
    // The tab goes as well, so the space alone separates "ping" from "4".
    engine.SendRaw(std::string("pi\x01ng\t 4\n", 9));  // control characters are removed
    std::vector<std::string> seen;
    ASSERT_TRUE(engine.WaitForLine("pong 4", &seen));
    ASSERT_GE(seen.size(), 2u);
    // The pong is the last line collected, so the error stands just before it.
    EXPECT_EQ(seen[seen.size() - 2], "Error (unknown command or illegal move): " + high);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(BadInput, EmptyAndBlankLinesInTextMode) {
    Dialogue engine;
    engine.SendRaw("\n\n\r\n\t\n");
    engine.Send("ping 1");
    std::vector<std::string> seen;
    ASSERT_TRUE(engine.WaitForLine("pong 1", &seen));
    for (const std::string& line : seen) EXPECT_EQ(line.find("Error"), std::string::npos);
    engine.CloseInput();
    EXPECT_EQ(engine.WaitForExit(), 0);
}

}  // namespace
