/*
 * Holds scripted conversations with the engine and compares what it prints: the reply to the
 * opening handshake, the treatment of mixed line endings, and the answer to lines that are no
 * command. Each test sends its commands before it reads, with a ping whose pong marks the point
 * where the earlier lines have been dealt with, and ends by expecting exit code 0.
 */
#include <gtest/gtest.h>

#include "support/dialogue.h"

namespace {

const std::vector<std::string> FeatureList = {
    "",
    "feature myname=\"Ravenmoor 1.0w\"",
    "feature ping=1",
    "feature setboard=1",
    "feature playother=1",
    "feature san=0",
    "feature usermove=0",
    "feature time=1",
    "feature draw=0",
    "feature sigint=0",
    "feature sigterm=0",
    "feature reuse=1",
    "feature analyze=0",
    "feature variants=\"normal\"",
    "feature colors=1",
    "feature ics=1",
    "feature name=1",
    "feature pause=0",
    "feature done=1",
};

// The lines from the empty line that opens the feature list up to "feature done=1".
std::vector<std::string> FeatureLines(Dialogue& engine) {
    std::vector<std::string> seen;
    EXPECT_TRUE(engine.WaitForLine("feature done=1", &seen));
    // Searches backwards for the last myname line and starts one line before it, at the empty
    // line. Index 0 is not tested, so i - 1 stays valid; with no match the whole output comes back
    // and the caller's comparison shows it.
    for (size_t i = seen.size(); i-- > 1;)
        if (seen[i].rfind("feature myname=", 0) == 0)
            return {seen.begin() + static_cast<long>(i - 1), seen.end()};
    return seen;
}

TEST(XboardDialogue, HandshakeEndsWithDoneAndPong) {
    for (bool sendQuit : {true, false}) {
        Dialogue engine;
        engine.Send("xboard");
        engine.Send("protover 2");
        engine.Send("ping 7");
        if (sendQuit)
            engine.Send("quit");
        else
            engine.CloseInput();  // the end of the input acts as QUIT
        EXPECT_EQ(FeatureLines(engine), FeatureList) << "quit sent: " << sendQuit;
        std::string line;
        ASSERT_TRUE(engine.ReadLine(line));
        EXPECT_EQ(line, "pong 7");
        EXPECT_EQ(engine.WaitForExit(), 0);
        // Protocol lines end with a single line feed, and no prompt reaches a GUI.
        std::string afterXboard = engine.Output().substr(engine.Output().find("\nfeature myname"));
        EXPECT_EQ(afterXboard.find('\r'), std::string::npos);
        EXPECT_EQ(afterXboard.find("white(1)"), std::string::npos);
    }
}

TEST(XboardDialogue, CrLfLinesAndEmptyLinesGiveNoExtraCommands) {
    Dialogue engine({.Arguments = {"xboard"}});
    // CR LF pairs, bare line feeds and the lone CR after "ping 2" must each end a line, and the
    // three pongs must follow one another directly.
    engine.SendRaw("\r\n\r\nping 1\r\n\n\nping 2\rping 3\n");
    engine.CloseInput();
    std::string rest = engine.RestOfOutput();
    EXPECT_NE(rest.find("pong 1\npong 2\npong 3\n"), std::string::npos) << rest;
    EXPECT_EQ(rest.find("Error"), std::string::npos) << rest;
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(XboardDialogue, LinesThatAreNoCommandGetOneErrorLine) {
    Dialogue engine({.Arguments = {"xboard"}});
    engine.Send("hello world");
    engine.Send("accepted ping");
    engine.Send("rejected ics");
    engine.Send("random");
    engine.Send("ping 1");
    std::vector<std::string> seen;
    ASSERT_TRUE(engine.WaitForLine("pong 1", &seen));
    ASSERT_GE(seen.size(), 2u);
    // The last entry is "pong 1", so a reply to accepted, rejected or random would stand here in
    // place of the error.
    EXPECT_EQ(seen[seen.size() - 2], "Error (unknown command or illegal move): hello world");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

}  // namespace
