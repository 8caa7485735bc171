// The default opening book: an engine started in a fresh program folder finds medium.hbk beside
// its executable and plays its first moves from it, under xboard and under UCI; with the book
// switched off it searches.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/dialogue.h"

namespace {

// The moves BK lists (" e2e4 94247=47%" gives "e2e4"), up to the empty line that ends the list.
std::vector<std::string> BookMoves(Dialogue& engine) {
    engine.Send("bk");
    std::vector<std::string> moves;
    std::string line;
    while (engine.ReadLine(line) && !line.empty())
        if (line.size() > 5 && line[0] == ' ' && line.find('=') != std::string::npos)
            moves.push_back(line.substr(1, 4));
    return moves;
}

bool Contains(const std::vector<std::string>& moves, const std::string& move) {
    for (const std::string& m : moves)
        if (m == move) return true;
    return false;
}

}  // namespace

TEST(BookDialogue, XboardEnginePlaysItsFirstMovesFromTheDefaultBook) {
    Dialogue engine({.Arguments = {"xboard"}});
    EXPECT_NE(engine.WaitForLineContaining("different moves in bookfile found"), "");
    engine.Send("protover 2");
    ASSERT_TRUE(engine.WaitForLine("feature done=1"));
    engine.Send("new");
    engine.Send("level 0 5 0");
    engine.Send("post");

    // As White: the first move is one the book lists, shown with the book's candidate text.
    const std::vector<std::string> first = BookMoves(engine);
    ASSERT_GE(first.size(), 2u);
    engine.Send("go");
    const std::string move = engine.WaitForLineContaining("move ");
    ASSERT_EQ(move.rfind("move ", 0), 0u) << move;
    const std::string played = move.substr(5);
    EXPECT_TRUE(Contains(first, played)) << played;
    EXPECT_NE(engine.Output().find(" " + played + " ("), std::string::npos);

    // As Black after 1. e4: the reply comes from the book too.
    engine.Send("new");
    engine.Send("e2e4");
    const std::vector<std::string> replies = BookMoves(engine);
    ASSERT_FALSE(replies.empty());
    engine.Send("go");
    const std::string reply = engine.WaitForLineContaining("move ");
    EXPECT_TRUE(Contains(replies, reply.substr(5))) << reply;

    // A game from a set-up position plays no book moves, even from a book position.
    const size_t before = engine.Output().size();
    engine.Send("setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    engine.Send("sd 2");
    engine.Send("go");
    EXPECT_NE(engine.WaitForLineContaining("move "), "");
    const std::string searched = engine.Output().substr(before);
    EXPECT_EQ(searched.find("%)"), std::string::npos) << searched;
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(BookDialogue, UciEnginePlaysFromTheBookUnlessOwnBookIsOff) {
    Dialogue engine;
    engine.Send("uci");
    ASSERT_TRUE(engine.WaitForLine("option name OwnBook type check default true"));
    ASSERT_TRUE(engine.WaitForLine("uciok"));
    engine.Send("ucinewgame");
    engine.Send("position startpos moves d2d4");
    const std::vector<std::string> replies = BookMoves(engine);
    ASSERT_FALSE(replies.empty());
    engine.Send("go wtime 60000 btime 60000");
    // A book move is no search: its candidates come as the one protocol line a GUI shows as
    // text, and the book's best answer to it is named for pondering.
    std::vector<std::string> lines;
    std::string line;
    while (engine.ReadLine(line) && line.rfind("bestmove ", 0) != 0) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u) << line;
    EXPECT_EQ(lines[0].rfind("info string book move ", 0), 0u) << lines[0];
    const size_t ponder = line.find(" ponder ");
    ASSERT_NE(ponder, std::string::npos) << line;
    const std::string best = line.substr(9, ponder - 9);
    EXPECT_TRUE(Contains(replies, best)) << line;
    EXPECT_EQ(lines[0].find(" " + best + " ("), std::string("info string book move").size())
        << lines[0];
    engine.Send("ucinewgame");  // "bk" may use the book only in a game that began with it
    engine.Send("position startpos moves d2d4 " + best);
    const std::vector<std::string> answers = BookMoves(engine);
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(line.substr(ponder + 8), answers[0]) << line;

    engine.Send("setoption name OwnBook value false");
    engine.Send("position startpos moves d2d4");
    engine.Send("go depth 3");
    EXPECT_NE(engine.WaitForLineContaining("info depth 3"), "");
    EXPECT_NE(engine.WaitForLineContaining("bestmove "), "");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

// Two engines started at the same moment (a tournament's restarts, self-play) play different
// book lines: the random choice is seeded from more than the clock's second.
TEST(BookDialogue, EnginesStartedTogetherChooseTheirOwnBookMoves) {
    Dialogue first({.Arguments = {"xboard", "book val 0"}});
    Dialogue second({.Arguments = {"xboard", "book val 0"}});
    auto firstMoves = [](Dialogue& engine) {
        engine.Send("protover 2");
        EXPECT_TRUE(engine.WaitForLine("feature done=1"));
        std::string moves;
        for (int i = 0; i < 16; ++i) {
            engine.Send("new");
            engine.Send("go");
            const std::string move = engine.WaitForLineContaining("move ");
            moves += move.substr(move.find("move ") + 5) + " ";
        }
        engine.Send("quit");
        EXPECT_EQ(engine.WaitForExit(), 0);
        return moves;
    };
    const std::string a = firstMoves(first), b = firstMoves(second);
    EXPECT_EQ(a.size() % 5, 0u) << a;
    EXPECT_GE(a.size(), 16u * 5) << a;
    EXPECT_NE(a, b);
}

// CREATEBOOK replays every game on the board without move texts; afterwards a new game stands,
// so LIST, SAVE and the autosave at QUIT find no empty moves.
TEST(BookDialogue, CreatebookLeavesANewGame) {
    Dialogue engine({.Files = {{"small.pgn",
                                "[Event \"a\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1-0\n\n"
                                "[Event \"b\"]\n\n1. d4 d5 2. c4 e6 0-1\n"}}});
    engine.Send("createbook small.pgn 6");
    engine.Send("list");
    engine.Send("save pgn \"x\"");
    engine.Send("quit");
    ASSERT_EQ(engine.WaitForExit(), 0);
    const std::string& out = engine.Output();
    EXPECT_NE(out.find("new book file \"small6.hbk\" created successful"), std::string::npos);
    EXPECT_NE(out.find("No moves were playd at this time!"), std::string::npos) << out;
    EXPECT_EQ(out.find("L: 1."), std::string::npos) << out;
    // The first prompt after the run names move 1 of a new game.
    EXPECT_NE(out.find("total positions written to new book file\nwhite(1): "), std::string::npos)
        << out;
    EXPECT_EQ(engine.ReadHomeFile("games/x.pgn").find("1. 2."), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(engine.HomeFile("games/games.pgn")));
}
