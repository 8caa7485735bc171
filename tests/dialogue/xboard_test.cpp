/*
 * Drives the engine through the xboard protocol as a GUI would: it sends lines to a `Dialogue` and
 * compares the text that comes back. The tests cover the feature list of the handshake, the change
 * from text mode to a protocol, the splitting of raw input into lines and the reply to unknown
 * commands. A "ping" often closes a batch of commands, because its "pong" shows that the lines
 * before it have been dealt with.
 */
#include <gtest/gtest.h>

#include "shell/settings.h"
#include "support/dialogue.h"

namespace {

// Compared as a whole, so a changed text, default or order fails the handshake test. The Elo
// limits come from the settings constants and follow them.
const std::vector<std::string> FeatureList = {
    "",
    "feature myname=\"Ravenmoor 1.0w\"",
    "feature ping=1",
    "feature setboard=1",
    "feature playother=1",
    "feature san=0",
    "feature usermove=0",
    "feature time=1",
    "feature draw=1",
    "feature sigint=0",
    "feature sigterm=0",
    "feature reuse=1",
    "feature analyze=1",
    "feature variants=\"normal\"",
    "feature colors=1",
    "feature ics=1",
    "feature name=1",
    "feature pause=0",
    "feature memory=1",
    "feature smp=1",
    "feature egt=\"gaviota\"",
    "feature option=\"Book -check 1\"",
    "feature option=\"Book file -file medium.hbk\"",
    "feature option=\"Resign -check 1\"",
    "feature option=\"Resign value -spin 700 700 30000\"",
    "feature option=\"Resign count -spin 3 3 1000\"",
    "feature option=\"Resign in blitz -check 0\"",
    "feature option=\"Offer draw -check 0\"",
    "feature option=\"Accept draw -check 0\"",
    "feature option=\"Profile -combo *Ravenmoor.cfg\"",
    "feature option=\"Tablebase cache (MB) -spin 1 1 64\"",
    "feature option=\"MultiPV -spin 1 1 64\"",
    "feature option=\"Limit strength -check 0\"",
    "feature option=\"Strength (Elo) -spin " + std::to_string(DefaultStrengthElo) + " " +
        std::to_string(LowestStrengthElo) + " " + std::to_string(HighestStrengthElo) + "\"",
    "feature option=\"Clear hash -button\"",
    "feature option=\"Save settings -save\"",
    "feature done=1",
};

// The lines from the empty line that opens the feature list up to "feature done=1".
std::vector<std::string> FeatureLines(Dialogue& engine) {
    std::vector<std::string> seen;
    EXPECT_TRUE(engine.WaitForLine("feature done=1", &seen));
    // Searches backwards, so the latest list wins. The index runs from size - 1 down to 1, never
    // 0, which keeps `i - 1` valid for the empty line; with no match, everything read is returned
    // and the comparison shows it.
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
        // Reads just the next line: anything printed between "feature done=1" and the pong fails
        // here.
        ASSERT_TRUE(engine.ReadLine(line));
        EXPECT_EQ(line, "pong 7");
        EXPECT_EQ(engine.WaitForExit(), 0);
        // Protocol lines end with a single line feed, and no prompt reaches a GUI.
        std::string afterXboard = engine.Output().substr(engine.Output().find("\nfeature myname"));
        EXPECT_EQ(afterXboard.find('\r'), std::string::npos);
        EXPECT_EQ(afterXboard.find("white(1)"), std::string::npos);
    }
}

// Started from a GUI the engine is in text mode and shows its prompt. The GUI reads whole
// lines: its first answer after the switch must not follow the prompt on the prompt's line.
TEST(XboardDialogue, ThePromptEndsBeforeTheFirstProtocolLine) {
    struct Case {
        const char* Switch;
        const char* Next;    // the next line sent
        const char* Answer;  // the first protocol line of the answer
    };
    // In the "uci" row the awaited line answers the switch itself, not "isready"; in the "xboard"
    // rows it answers the second command.
    const Case cases[] = {
        {"xboard", "ping 8", "pong 8"},
        {"xboard", "hash x", "Error (wrong hash size): hash x"},
        {"uci", "isready", "id name Ravenmoor 1.0u"},
    };
    for (const Case& c : cases) {
        Dialogue engine;
        engine.Send(c.Switch);
        engine.Send(c.Next);
        // Looks for a part of a line, so an answer glued to the prompt is still found and the
        // checks on the raw output below can tell the two apart.
        ASSERT_NE(engine.WaitForLineContaining(c.Answer), "") << c.Switch;
        const std::string& output = engine.Output();
        EXPECT_NE(output.find("\n" + std::string(c.Answer) + "\n"), std::string::npos)
            << c.Switch << ", " << c.Next << ":\n" << output;
        // Text like "white(1): pong 8" would contain "): pong 8".
        EXPECT_EQ(output.find("): " + std::string(c.Answer)), std::string::npos) << c.Switch;
        engine.Send("quit");
        EXPECT_EQ(engine.WaitForExit(), 0);
    }
}

TEST(XboardDialogue, CrLfLinesAndEmptyLinesGiveNoExtraCommands) {
    Dialogue engine({.Arguments = {"xboard"}});
    // Mixes CR LF, LF and a lone CR: "ping 2\rping 3\n" must count as two commands.
    engine.SendRaw("\r\n\r\nping 1\r\n\n\nping 2\rping 3\n");
    engine.CloseInput();
    std::string rest = engine.RestOfOutput();
    // The pongs must be adjacent, so an empty line that drew any reply between them would break
    // the match.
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
    // Without two lines, the unsigned `size() - 2` below would wrap around.
    ASSERT_GE(seen.size(), 2u);
    // The line right before the pong is the error for the first command, so "accepted", "rejected"
    // and "random" printed nothing after it.
    EXPECT_EQ(seen[seen.size() - 2], "Error (unknown command or illegal move): hello world");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

}  // namespace
