#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include "support/dialogue.h"

// Games played through the whole program: a person in the text dialogue, and a GUI speaking
// the xboard protocol. The searches are kept shallow; no test depends on the engine's choice.

namespace {

// A coordinate move as the engine announces it to a GUI: e2e4, e7e8q.
bool IsGuiMove(const std::string& text) {
    if (text.size() != 4 && text.size() != 5) return false;
    auto file = [](char c) { return c >= 'a' && c <= 'h'; };
    auto rank = [](char c) { return c >= '1' && c <= '8'; };
    if (!file(text[0]) || !rank(text[1]) || !file(text[2]) || !rank(text[3])) return false;
    return text.size() == 4 || std::string("qrbn").find(text[4]) != std::string::npos;
}

// The engine's answer: the move of its next "move ..." line, "" when none came.
std::string EngineMove(Dialogue& engine) {
    std::string line = engine.WaitForLineContaining("move ");
    while (!line.empty() && line.rfind("move ", 0) != 0)
        line = engine.WaitForLineContaining("move ");
    return line.empty() ? "" : line.substr(5);
}

// Plays the first of `moves` that is legal and returns the engine's answer to it ("" when the
// engine gave none). Which moves are legal depends on the engine's earlier choices.
std::string PlayOneOf(Dialogue& engine, const std::vector<std::string>& moves) {
    static int pings = 100;
    for (const std::string& move : moves) {
        engine.Send(move);
        std::string pong = "pong " + std::to_string(++pings);
        engine.Send("ping " + std::to_string(pings));
        std::vector<std::string> seen;
        if (!engine.WaitForLine(pong, &seen)) return "";
        bool refused = false;
        std::string answer;
        for (const std::string& line : seen) {
            if (line.rfind("Error (unknown command or illegal move): " + move, 0) == 0)
                refused = true;
            if (line.rfind("move ", 0) == 0) answer = line.substr(5);
        }
        if (!refused) return answer;
    }
    return "";
}

TEST(TextDialogue, APersonsGame) {
    Dialogue engine;
    ASSERT_TRUE(engine.WaitForText("white(1): "));
    engine.Send("sd 2");
    ASSERT_TRUE(engine.WaitForLine("new search depth is 2 plys"));
    // A move in algebraic notation; the engine answers for Black.
    engine.Send("e4");
    EXPECT_TRUE(IsGuiMove(EngineMove(engine)));
    EXPECT_TRUE(engine.WaitForText("white(2): "));
    // A move in coordinates.
    engine.Send("g1f3");
    EXPECT_TRUE(IsGuiMove(EngineMove(engine)));
    EXPECT_TRUE(engine.WaitForText("white(3): "));
    // Lower-case piece letters are no algebraic move.
    engine.Send("nc3");
    EXPECT_TRUE(engine.WaitForLine("Error (unknown command or illegal move): nc3"));
    // Taking back the engine's reply and the own move.
    engine.Send("undo");
    EXPECT_TRUE(engine.WaitForText("black(2): "));
    engine.Send("undo");
    EXPECT_TRUE(engine.WaitForText("white(2): "));
    // After the take-back it is White's turn; "go" lets the engine play White from here.
    engine.Send("go");
    EXPECT_TRUE(IsGuiMove(EngineMove(engine)));
    EXPECT_TRUE(engine.WaitForText("black(2): "));
    // A new game: the engine plays Black again, and White starts.
    engine.Send("new");
    EXPECT_TRUE(engine.WaitForLine("new game"));
    EXPECT_TRUE(engine.WaitForText("white(1): "));
    engine.Send("d2d4");
    EXPECT_TRUE(IsGuiMove(EngineMove(engine)));
    EXPECT_TRUE(engine.WaitForText("white(2): "));
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(TextDialogue, ForceModePlaysBothSidesWithoutAnAnswer) {
    Dialogue engine;
    engine.Send("sd 2");
    engine.Send("force");
    EXPECT_TRUE(engine.WaitForLine("force mode"));
    engine.Send("e2e4");
    engine.Send("e7e5");
    EXPECT_TRUE(engine.WaitForText("white(2): "));
    engine.Send("quit");
    // No line announces a move ("... move list saved!" of the autosave is none).
    std::string rest = engine.RestOfOutput();
    EXPECT_EQ(("\n" + rest).find("\nmove "), std::string::npos) << rest;
    EXPECT_EQ(engine.Output().find("\nmove "), std::string::npos);
}

// The start of an xboard session: handshake, a new game, thinking output on.
void StartXboard(Dialogue& engine) {
    engine.Send("xboard");
    engine.Send("protover 2");
    ASSERT_TRUE(engine.WaitForLine("feature done=1"));
    engine.Send("new");
    engine.Send("sd 3");
    engine.Send("post");
}

TEST(XboardGame, AnswersMovesAndTakesCommands) {
    Dialogue engine({.Arguments = {"xboard"}});
    StartXboard(engine);
    EXPECT_TRUE(IsGuiMove(PlayOneOf(engine, {"e2e4"})));
    // FORCE, then a move, then GO: the engine plays the side to move (Black).
    engine.Send("force");
    EXPECT_EQ(PlayOneOf(engine, {"g1f3", "d2d4", "b1c3"}), "");
    engine.Send("go");
    EXPECT_TRUE(IsGuiMove(EngineMove(engine)));
    // PLAYOTHER: the engine takes the side not to move and answers the next move.
    engine.Send("force");
    EXPECT_EQ(PlayOneOf(engine, {"a2a3", "h2h3", "a2a4", "h2h4"}), "");
    engine.Send("playother");
    EXPECT_TRUE(IsGuiMove(PlayOneOf(engine, {"a7a6", "h7h6", "a7a5", "h7h5"})));
    // A result ends the game: the engine says nothing more and answers no move in it.
    engine.Send("result 1-0 {White resigns}");
    engine.Send("ping 2");
    std::vector<std::string> seen;
    ASSERT_TRUE(engine.WaitForLine("pong 2", &seen));
    EXPECT_EQ(seen.size(), 1u);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(XboardGame, ThinkingLinesAndPromotionInLowerCase) {
    Dialogue engine({.Arguments = {"xboard"}});
    StartXboard(engine);
    engine.Send("setboard 8/4P3/8/8/8/8/k7/7K w - - 0 1");
    engine.Send("go");
    std::string line = engine.WaitForLineContaining("move ");
    EXPECT_EQ(line, "move e7e8q");
    // The final thinking line came first: iteration, score, time, nodes, variation.
    std::string output = engine.Output();
    size_t move = output.find("\nmove e7e8q\n");
    ASSERT_NE(move, std::string::npos);
    size_t start = output.rfind('\n', move - 1) + 1;
    std::string thinking = output.substr(start, move - start);
    EXPECT_EQ(thinking.rfind("3 ", 0), 0u) << thinking;
    EXPECT_NE(thinking.find("e7e8Q"), std::string::npos) << thinking;
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(XboardGame, MoveNowAndTimeControls) {
    Dialogue engine({.Arguments = {"xboard"}});
    StartXboard(engine);
    // Ten minutes a move, but "?" asks for the move at once.
    engine.Send("st 600");
    engine.Send("e2e4");
    engine.Send("?");
    EXPECT_TRUE(IsGuiMove(EngineMove(engine)));
    // A GUI's clock with a fractional increment, and moves per period.
    engine.Send("level 0 0:05 0.1");
    engine.Send("time 500");
    engine.Send("otim 500");
    EXPECT_TRUE(IsGuiMove(PlayOneOf(engine, {"d2d4", "g1f3", "b1c3"})));
    engine.Send("level 40 0:15 0");
    engine.Send("time 1400");
    engine.Send("otim 1400");
    EXPECT_TRUE(IsGuiMove(PlayOneOf(engine, {"a2a3", "h2h3", "a2a4", "h2h4"})));
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
    // None of the level and clock commands was refused.
    EXPECT_EQ(engine.Output().find("Error (wrong"), std::string::npos) << engine.Output();
}

// A search far too deep to finish, ended by the other side: QUIT in every dialogue, the end of
// the xboard GUI's input, or a GUI that has gone (its end of the output pipe closed). The engine
// ends at once with exit code 0 and plays no move: nobody is left to receive it.
TEST(GameEnd, ADeepSearchEndedByTheOtherSideEndsWithoutAMove) {
    enum class Ending { Quit, EndOfInput, OutputClosed };
    struct Case {
        const char* Name;
        std::vector<std::string> Lines;  // up to and including the command that starts the search
        Ending How;
    };
    const Case cases[] = {
        {"text quit", {"book off", "sd 60", "go"}, Ending::Quit},
        {"xboard quit", {"xboard", "new", "book off", "sd 60", "go"}, Ending::Quit},
        {"xboard end of input", {"xboard", "new", "book off", "sd 60", "go"}, Ending::EndOfInput},
        {"xboard gone", {"xboard", "new", "book off", "post", "sd 60", "go"}, Ending::OutputClosed},
        {"uci quit",
         {"uci", "setoption name OwnBook value false", "position startpos", "go depth 60"},
         Ending::Quit},
        {"uci gone",
         {"uci", "setoption name OwnBook value false", "position startpos", "go infinite"},
         Ending::OutputClosed},
    };
    for (const Case& c : cases) {
        Dialogue engine;
        for (const std::string& line : c.Lines) engine.Send(line);
        if (c.How == Ending::Quit) engine.Send("quit");
        if (c.How == Ending::EndOfInput) engine.CloseInput();
        if (c.How == Ending::OutputClosed) {
            // Closed once the search writes its thinking lines: the next one fails.
            const std::regex thinking(c.Lines[0] == "uci" ? "info depth [0-9]+ .*"
                                                          : "[0-9]+ +-?[0-9]+ +[0-9]+ +[0-9]+ .*");
            std::string line;
            while (engine.ReadLine(line) && !std::regex_match(line, thinking)) {
            }
            ASSERT_TRUE(std::regex_match(line, thinking)) << c.Name;
            engine.CloseOutput();
        }
        EXPECT_EQ(engine.WaitForExit(), 0) << c.Name;
        for (const char* move : {"\nmove ", "\nbestmove "})
            EXPECT_EQ(engine.Output().find(move), std::string::npos) << c.Name;
    }
}

}  // namespace
