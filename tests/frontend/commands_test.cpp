/*
 * Feeds command lines to HandleCommand as a GUI or a user would type them, then checks the text
 * written to standard output and the global switches left behind. The two matching tests call the
 * row and word helpers directly and need no engine. The others share global engine state, so the
 * fixture resets it around each test, while within a test the order of lines matters because later
 * checks build on earlier commands.
 */
#include "frontend/commands.h"

#include <gtest/gtest.h>

#include "driver/game_control.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/settings.h"
#include "support/engine.h"

namespace {

class Commands : public ::testing::Test {
protected:
    void SetUp() override { ResetEngine(); }
    void TearDown() override { ResetEngine(); }

    // What a command line writes to standard output.
    static std::string Reply(const std::string& line) {
        ::testing::internal::CaptureStdout();
        // Must run between the start and the end of the capture; output from any other point is
        // not part of the reply.
        HandleCommand(line);
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST(CommandMatching, ExactAndPrefixRows) {
    const CommandRow exact{"STOP", Match::Exact, nullptr};
    const CommandRow prefix{"BOOK", Match::Prefix, nullptr};
    // The blank belongs to the keyword, so "SD 5" matches, while "SD" is too short and "SDX"
    // differs in the third character.
    const CommandRow blank{"SD ", Match::Prefix, nullptr};
    struct Case {
        const CommandRow* Row;
        const char* Upper;
        bool Matches;
    };
    const Case cases[] = {
        {&exact, "STOP", true},  {&exact, "STOP ", false},  {&exact, "STO", false},
        {&prefix, "BOOK", true}, {&prefix, "BOOKX", true},  {&prefix, "BOOK ON", true},
        {&prefix, "BOO", false}, {&prefix, " BOOK", false}, {&blank, "SD 5", true},
        {&blank, "SD", false},   {&blank, "SDX", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowMatches(*c.Row, c.Upper), c.Matches) << c.Row->Keyword << " vs " << c.Upper;
}

TEST(CommandMatching, WordsAndRests) {
    EXPECT_EQ(Word("ping 7", 2), "7");
    EXPECT_EQ(Word("ping", 2), "");
    // Positions count from 1: "name " fills 1 to 5, so the argument starts at 6. A start past the
    // end gives an empty string, and a long rest is cut to 255 characters.
    EXPECT_EQ(RestFrom("name Kasparov", 6), "Kasparov");
    EXPECT_EQ(RestFrom("name", 6), "");
    EXPECT_EQ(RestFrom("ics " + std::string(300, 'h'), 5).size(), 255u);
}

TEST_F(Commands, ModeSwitchesAreNotCaseSensitive) {
    for (const char* line : {"xboard", "XBOARD", "XBoard"}) {
        // Both flags start out wrong on each pass, so a spelling that is not recognised cannot
        // pass on the result of the previous one.
        XboardMode = false;
        UciMode = true;
        HandleCommand(line);
        EXPECT_TRUE(XboardMode.load()) << line;
        EXPECT_FALSE(UciMode.load()) << line;
    }
    EXPECT_EQ(Reply("textmode"), "switched to text mode\n");
    EXPECT_TRUE(TextMode());
    EXPECT_EQ(Reply("xboard"), "");  // the confirmation is only logged in xboard mode
}

TEST_F(Commands, UnknownLinesGetOneErrorLineWithTheReceivedText) {
    EXPECT_EQ(Reply("xboard2"), "Error (unknown command or illegal move): xboard2\n");
    EXPECT_EQ(Reply("Hello There"), "Error (unknown command or illegal move): Hello There\n");
    // A byte outside ASCII must come back unchanged, although keywords are matched without regard
    // to case.
    EXPECT_EQ(Reply("caf\xe9"), "Error (unknown command or illegal move): caf\xe9\n");
    EXPECT_EQ(Reply("protover 3"), "Error (unknown command or illegal move): protover 3\n");
}

TEST_F(Commands, LinesThatOnlyBeginLikeACommandAreNoCommands) {
    EXPECT_EQ(Reply("drawing"), "Error (unknown command or illegal move): drawing\n");
    EXPECT_EQ(Reply("checkmate"), "Error (unknown command or illegal move): checkmate\n");
}

TEST_F(Commands, SilentCommandsPrintNothing) {
    for (const char* line : {"accepted usermove", "REJECTED ics", "random", "stop", "?", "computer",
                             "post", "nopost", "fritz"})
        EXPECT_EQ(Reply(line), "") << line;
    EXPECT_TRUE(OpponentIsComputer);
    EXPECT_TRUE(NoBraceOutput);
    // Depends on the order of the list: "nopost" comes after "post", so the switch ends up off.
    EXPECT_FALSE(PostSwitch);
}

TEST_F(Commands, PingAndFeatureList) {
    EXPECT_EQ(Reply("ping 7"), "pong 7\n");
    EXPECT_EQ(Reply("PING abc"), "pong abc\n");
    std::string features = Reply("protover 2");
    EXPECT_TRUE(Protover2Seen);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(features.rfind("\nfeature myname=\"Ravenmoor ", 0), 0u);
    EXPECT_NE(features.find("w\"\nfeature ping=1\nfeature setboard=1\nfeature playother=1\n"
                            "feature san=0\nfeature usermove=0\n"),
              std::string::npos);
    // Analyze mode and draw offers are not built yet: a GUI must not count on them.
    EXPECT_NE(features.find("feature draw=1\n"), std::string::npos);
    EXPECT_NE(features.find("feature analyze=1\n"), std::string::npos);
    // The settings a GUI hands over, then the engine's own settings as options, then done.
    EXPECT_NE(features.find("feature pause=0\nfeature memory=1\nfeature smp=1\n"
                            "feature egt=\"gaviota\"\nfeature option=\"Book -check 1\"\n"),
              std::string::npos);
    // In the xboard protocol done=1 ends the feature list, so it has to come last. The size
    // assertion keeps the subtraction below from wrapping around on a short reply.
    const std::string tail = "feature option=\"Save settings -save\"\nfeature done=1\n";
    ASSERT_GE(features.size(), tail.size());
    EXPECT_EQ(features.substr(features.size() - tail.size()), tail);
    feature_san = true;
    EXPECT_NE(Reply("protover 2").find("feature san=1\n"), std::string::npos);
}

TEST_F(Commands, GameControlSwitches) {
    // Starts with a side assigned, so the 0 below shows that "force" took it away.
    ComputerSide = Black;
    EXPECT_EQ(Reply("force"), "force mode\n");
    EXPECT_EQ(ComputerSide, 0);
    EXPECT_EQ(Reply("hard"), "pondering enabled\n");
    EXPECT_TRUE(PonderSwitch);
    EXPECT_EQ(Reply("easy"), "pondering disabled\n");
    EXPECT_FALSE(PonderSwitch);
    EXPECT_EQ(Reply("name Garry Kasparov"), "The opponents name is Garry Kasparov\n");
    EXPECT_EQ(Name, "Garry Kasparov");

    HandleCommand("ics freechess.org");
    EXPECT_EQ(IcsHost, "freechess.org");
    HandleCommand("ics -");  // a lone "-" keeps the server
    EXPECT_EQ(IcsHost, "freechess.org");
    HandleCommand("rating 2100 1900");  // ratings count only in xboard mode
    EXPECT_EQ(OwnRating, "");
    XboardMode = true;
    HandleCommand("rating 2100 1900");
    EXPECT_EQ(OwnRating, "2100");
    EXPECT_EQ(OpponentRating, "1900");
}

TEST_F(Commands, NotationSwitchesReplyOnlyOnChange) {
    Notation = "CN";
    EXPECT_EQ(Reply("cn"), "");
    EXPECT_EQ(Reply("san"), "switched to SAN notation\n");
    EXPECT_EQ(Reply("san"), "");
    EXPECT_EQ(Reply("lan"), "switched to LAN notation\n");
    EXPECT_EQ(Reply("cn"), "switched to coordinate notation\n");
    // The last switch left coordinates in force, so "san" would change the notation here if UCI
    // mode did not hold it back.
    UciMode = true;  // UCI output stays in coordinates
    HandleCommand("san");
    EXPECT_EQ(Notation, "CN");
}

}  // namespace
