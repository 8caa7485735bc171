#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/dialogue.h"

// The engine's work on the opponent's time and in analysis, through the whole program: xboard
// analyze mode, pondering under xboard and under UCI, hints and draw offers. Searches are kept
// short; no test depends on which move the engine prefers.

namespace {

// A middle-game position out of every book, White to move.
constexpr const char* Middlegame =
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R w KQ - 0 9";

bool IsGuiMove(const std::string& text) {
    return std::regex_match(text, std::regex("[a-h][1-8][a-h][1-8][qrbn]?"));
}

bool IsThinkingLine(const std::string& line) {
    return std::regex_search(line, std::regex("^ *[0-9]+ +-?[0-9]+ +[0-9]+ +[0-9]+ "));
}

// The engine in xboard mode after the handshake ("protover 2" shapes the stat01 answer).
void StartXboard(Dialogue& engine) {
    engine.Send("xboard");
    engine.Send("protover 2");
    ASSERT_TRUE(engine.WaitForLine("feature done=1"));
}

// Sends "ping n" and waits for its "pong n"; the lines before it go to `seen`.
bool Synchronise(Dialogue& engine, int n, std::vector<std::string>* seen = nullptr) {
    engine.Send("ping " + std::to_string(n));
    return engine.WaitForLine("pong " + std::to_string(n), seen);
}

// The move of the engine's next "move ..." line, "" when none came.
std::string EngineMove(Dialogue& engine, int timeoutMs = DialogueTimeoutMs) {
    std::string line;
    while (engine.ReadLine(line, timeoutMs))
        if (line.rfind("move ", 0) == 0) return line.substr(5);
    return "";
}

// Everything the engine logged so far (the console channel included).
std::string Log(Dialogue& engine) { return engine.ReadHomeFile("log/log00001.txt"); }

// ---- Analyze mode ------------------------------------------------------------------------------

TEST(XboardAnalysis, StepsThroughPositionsAndAnswersWhileAnalysing) {
    Dialogue engine;
    StartXboard(engine);
    engine.Send("new");
    engine.Send("post");
    engine.Send("analyze");
    EXPECT_TRUE(IsThinkingLine(engine.WaitForLineContaining(" ")));

    // "." is answered with the status and the analysis goes on; so are HINT, BK and PING.
    struct Case {
        const char* Line;
        const char* Pattern;  // of the answer
    };
    const std::vector<Case> answered = {
        {".", "stat01: [0-9]+ [0-9]+ [0-9]+ [0-9]+ 20 [a-h][1-8][a-h][1-8]"},
        {"hint", "Hint: [a-h][1-8][a-h][1-8]"},
        {"ping 3", "pong 3"},
        {"e2e5", "Error \\(illegal move\\): e2e5"},
        {"usermove e7e5", "Error \\(illegal move\\): e7e5"},
        {"hello", "Error \\(illegal move\\): hello"},
    };
    for (const Case& c : answered) {
        engine.Send(c.Line);
        std::string line;
        bool found = false;
        while (!found && engine.ReadLine(line))
            found = std::regex_match(line, std::regex(c.Pattern));
        EXPECT_TRUE(found) << c.Line;
    }

    // A move, an undo, a new game and a set-up each restart the analysis on the new position.
    struct Step {
        const char* Line;
        const char* Moves;  // root moves of the position analysed afterwards
    };
    const std::vector<Step> steps = {
        {"e2e4", "20"}, {"usermove e7e5", "29"},
        {"undo", "20"}, {"setboard 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "6"},
        {"new", "20"},  {"setboard not a position", "20"},  // refused: a fresh game stands
    };
    for (const Step& s : steps) {
        engine.Send(s.Line);
        engine.Send(".");
        const std::string status = engine.WaitForLineContaining("stat01: ");
        EXPECT_TRUE(std::regex_match(status, std::regex("stat01: [0-9]+ [0-9]+ [0-9]+ [0-9]+ " +
                                                        std::string(s.Moves) + " .*")))
            << s.Line << ": " << status;
    }

    engine.Send("exit");
    ASSERT_TRUE(Synchronise(engine, 9));  // the main loop answers again
    EXPECT_NE(Log(engine).find("hash tables cleared"), std::string::npos);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(XboardAnalysis, AFinishedPositionWaitsForTheNextCommand) {
    Dialogue engine;
    StartXboard(engine);
    engine.Send("setboard 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1");  // Black is mated
    engine.Send("post");
    engine.Send("analyze");
    engine.Send(".");
    EXPECT_EQ(engine.WaitForLineContaining("stat01"), "stat01: 0 0 1 0 0");
    std::vector<std::string> seen;
    ASSERT_TRUE(Synchronise(engine, 1, &seen));
    for (const std::string& line : seen) EXPECT_FALSE(IsThinkingLine(line)) << line;
    engine.Send("setboard 7k/8/6K1/8/8/8/8/6Q1 w - - 0 1");
    EXPECT_TRUE(IsThinkingLine(engine.WaitForLineContaining(" ")));
    engine.Send("exit");
    EXPECT_TRUE(Synchronise(engine, 2));
}

TEST(XboardAnalysis, QuitAndTheEndOfTheInputEndTheProgram) {
    for (bool quit : {true, false}) {
        Dialogue engine;
        StartXboard(engine);
        engine.Send("analyze");
        EXPECT_TRUE(Synchronise(engine, 1));
        if (quit)
            engine.Send("quit");
        else
            engine.CloseInput();
        EXPECT_EQ(engine.WaitForExit(), 0) << "quit: " << quit;
    }
}

// White mates at once with Qxf7 (h5f7).
constexpr const char* MateInOne =
    "r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4";

// The score column of a thinking line.
std::string ScoreOf(const std::string& line) {
    std::smatch m;
    if (!std::regex_search(line, m, std::regex("^ *[0-9]+ +(-?[0-9]+) "))) return "";
    return m[1];
}

TEST(XboardAnalysis, MateScoresAreTheProtocolsInXboardModeAndTheEnginesInTextMode) {
    for (bool xboard : {true, false}) {
        Dialogue engine;
        if (xboard) StartXboard(engine);
        engine.Send("setboard " + std::string(MateInOne));
        engine.Send("post");
        engine.Send("analyze");
        std::string line;
        std::string score;
        while (score.empty() && engine.ReadLine(line))
            if (IsThinkingLine(line)) score = ScoreOf(line);
        EXPECT_EQ(score, xboard ? "100001" : "31998");
        engine.Send("exit");
        engine.Send("quit");
        EXPECT_EQ(engine.WaitForExit(), 0);
    }
}

TEST(XboardAnalysis, MultiPvPostsSeveralLinesPerDepth) {
    Dialogue engine;
    StartXboard(engine);
    engine.Send("option MultiPV=3");
    engine.Send("setboard " + std::string(Middlegame));
    engine.Send("post");
    engine.Send("analyze");
    // Depth -> the first moves of its lines, until depth 6 is complete.
    std::map<int, std::vector<std::string>> depths;
    std::string line;
    while ((depths.size() < 6 || depths.rbegin()->second.size() < 3) && engine.ReadLine(line)) {
        std::smatch m;
        if (std::regex_search(line, m, std::regex("^ *([0-9]+) +-?[0-9]+ +[0-9]+ +[0-9]+ (\\S+)")))
            depths[std::stoi(m[1])].push_back(m[2]);
    }
    engine.Send("exit");
    ASSERT_GE(depths.size(), 6u);
    for (const auto& [depth, firsts] : depths) {
        EXPECT_EQ(firsts.size(), 3u) << "depth " << depth;
        EXPECT_EQ(std::set<std::string>(firsts.begin(), firsts.end()).size(), firsts.size())
            << "depth " << depth;
    }
    EXPECT_TRUE(Synchronise(engine, 1));
}

TEST(XboardAnalysis, UndoAfterAMatingMoveTakesMovesAgain) {
    Dialogue engine;
    StartXboard(engine);
    engine.Send("setboard " + std::string(MateInOne));
    engine.Send("analyze");
    engine.Send("h5f7");  // mate: nothing to analyse
    engine.Send(".");
    EXPECT_EQ(engine.WaitForLineContaining("stat01"), "stat01: 0 0 1 0 0");
    engine.Send("undo");
    engine.Send("d2d3");
    engine.Send(".");
    std::vector<std::string> seen;
    ASSERT_TRUE(Synchronise(engine, 1, &seen));
    bool status = false;
    for (const std::string& line : seen) {
        EXPECT_EQ(line.find("Error"), std::string::npos) << line;
        // Black to move after d2d3, with the knights of c6 and f6 and a full set of moves.
        status = status || std::regex_match(line, std::regex("stat01: [0-9]+ [0-9]+ [0-9]+ "
                                                             "[0-9]+ [1-9][0-9] .*"));
    }
    EXPECT_TRUE(status);
    engine.Send("exit");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

// What xboard sends during an analysis besides moves, ".", HINT, BK and the position changes:
// each is carried out or ignored, none is taken for a move, and the analysis goes on.
TEST(XboardAnalysis, TheGuisOtherCommandsAreNoMoves) {
    Dialogue engine;
    StartXboard(engine);
    engine.Send("new");
    engine.Send("post");
    engine.Send("analyze");
    EXPECT_TRUE(IsThinkingLine(engine.WaitForLineContaining(" ")));
    const std::vector<std::string> lines = {
        "post", "nopost", "post", "time 30000", "otim 30000", "hard", "easy", "computer",
        "random", "accepted done", "rejected ics", "result 1-0 {White wins}", "force", "?",
        "stop", "name Somebody", "rating 2100 2000", "ics -", "level 40 5 0", "st 10", "sd 20",
        "option Offer draw=1", "memory 16", "cores 2", "egtpath gaviota /nonexistent"};
    for (const std::string& line : lines) engine.Send(line);
    std::vector<std::string> seen;
    ASSERT_TRUE(Synchronise(engine, 1, &seen));
    for (const std::string& line : seen) {
        EXPECT_EQ(line.find("Error"), std::string::npos) << line;
        EXPECT_EQ(line.find("Illegal"), std::string::npos) << line;
    }
    // Still analysing, and still taking moves (RESULT and FORCE did not end the game for it).
    engine.Send("e2e4");
    engine.Send(".");
    EXPECT_TRUE(std::regex_match(engine.WaitForLineContaining("stat01: "),
                                 std::regex("stat01: [0-9]+ [0-9]+ [0-9]+ [0-9]+ 20 .*")));
    EXPECT_TRUE(IsThinkingLine(engine.WaitForLineContaining(" ")));
    engine.Send("exit");
    ASSERT_TRUE(Synchronise(engine, 2));
    EXPECT_NE(Log(engine).find("memory 16 MB: 14 MB hash table, 1 MB pawn hash table, 1 MB table base cache"),
              std::string::npos);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

// With aspiration windows of one centipawn nearly every iteration fails: an xboard GUI gets
// "--" after a fail-low line and "++" after a fail-high one; the text dialogue gets neither.
TEST(XboardAnalysis, FailLinesAreFollowedByTheirMarksInXboardMode) {
    for (bool xboard : {true, false}) {
        Dialogue engine({.Files = {{"Ravenmoor.cfg",
                                    "[SEARCH]\nAspirationWindow1Size=1\nAspirationWindow2Size=1\n"}}});
        if (xboard) StartXboard(engine);
        engine.Send("post");
        engine.Send("output fail on");
        engine.Send("setboard " + std::string(Middlegame));
        engine.Send("analyze");
        std::string line;
        char mark = 0;
        while (mark == 0 && engine.ReadLine(line)) {
            if (!IsThinkingLine(line)) continue;
            if (line.find("{?}") != std::string::npos) mark = '?';
            if (line.find("{!}") != std::string::npos) mark = '!';
        }
        ASSERT_NE(mark, 0) << "xboard " << xboard;
        ASSERT_TRUE(engine.ReadLine(line));
        if (xboard)
            EXPECT_EQ(line, mark == '?' ? "--" : "++");
        else
            EXPECT_TRUE(IsThinkingLine(line)) << line;
        engine.Send("exit");
        engine.Send("quit");
        EXPECT_EQ(engine.WaitForExit(), 0);
    }
}

// ---- Hints and draw offers outside a search
// ------------------------------------------------------

TEST(XboardGame, HintAndDrawOutsideASearch) {
    Dialogue engine;
    StartXboard(engine);
    engine.Send("book off");
    engine.Send("setboard " + std::string(Middlegame));
    engine.Send("hint");
    EXPECT_EQ(engine.WaitForLineContaining("Hint"), "telluser Hint: no hint for current position");
    engine.Send("sd 4");
    engine.Send("go");
    EXPECT_TRUE(IsGuiMove(EngineMove(engine)));
    engine.Send("hint");  // the search left the expected reply in the table
    EXPECT_TRUE(std::regex_match(engine.WaitForLineContaining("Hint"),
                                 std::regex("Hint: [a-h][1-8][a-h][1-8]")));
    engine.Send("draw");  // AcceptDraw is off
    EXPECT_EQ(engine.WaitForLineContaining("play on"), "i want to play on");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

// ---- Pondering under xboard ---------------------------------------------------------------------

// A game under "level 0 1 0" with pondering on, the engine playing Black from the middle game
// after White's first move; returns the engine's answer.
std::string PonderingGame(Dialogue& engine, const std::string& level = "level 0 1 0") {
    StartXboard(engine);
    engine.Send("book off");
    engine.Send("setboard " + std::string(Middlegame));
    engine.Send("hard");
    engine.Send(level);
    engine.Send("time 6000");
    engine.Send("otim 6000");
    engine.Send("a2a3");
    return EngineMove(engine);
}

// The guess of the running ponder search, as HINT gives it.
std::string PonderGuess(Dialogue& engine) {
    engine.Send("hint");
    const std::string line = engine.WaitForLineContaining("Hint: ");
    return line.size() > 6 ? line.substr(6) : "";
}

TEST(XboardPonder, AHitIsPlayedFromThePonderSearch) {
    Dialogue engine;
    ASSERT_TRUE(IsGuiMove(PonderingGame(engine)));
    const std::string guess = PonderGuess(engine);
    ASSERT_TRUE(IsGuiMove(guess)) << guess;
    ASSERT_TRUE(Synchronise(engine, 1));  // answered while pondering
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    engine.Send("time 5900");
    engine.Send("otim 5800");
    engine.Send("usermove " + guess);  // the word usermove does not hide the hit
    EXPECT_TRUE(IsGuiMove(EngineMove(engine)));
    engine.Send("force");
    engine.Send("stat");
    ASSERT_TRUE(Synchronise(engine, 2));
    const std::string log = Log(engine);
    EXPECT_NE(log.find("ponder on move (last pv): " + guess), std::string::npos);
    EXPECT_NE(log.find("ponder hits = 1"), std::string::npos);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(XboardPonder, AnyOtherLineEndsThePonderSearchAndIsHandledAsUsual) {
    struct Case {
        const char* Name;
        std::string Line;      // sent while pondering ("" closes the input)
        std::string Expected;  // a line the engine must answer; "" when it ends
    };
    const std::vector<Case> cases = {
        {"another move", "h7h6", "move "},
        {"an illegal move", "e2e5", "Error (unknown command or illegal move): e2e5"},
        {"an unknown command", "dance", "Error (unknown command or illegal move): dance"},
        {"a bad set-up", "setboard 8/8/8 w", "incomplete FEN string"},
        {"new", "new", "pong 77"},
        {"quit", "quit", ""},
        {"the end of the input", "", ""},
    };
    for (const Case& c : cases) {
        Dialogue engine;
        ASSERT_TRUE(IsGuiMove(PonderingGame(engine))) << c.Name;
        ASSERT_TRUE(Synchronise(engine, 1)) << c.Name;
        std::string line = c.Line;
        if (c.Name == std::string("another move")) {
            // Some move of White's that is not the guess.
            const std::string guess = PonderGuess(engine);
            line = guess == "h2h3" ? "g2g3" : "h2h3";
        }
        if (line.empty())
            engine.CloseInput();
        else
            engine.Send(line);
        if (c.Expected.empty()) {
            EXPECT_EQ(engine.WaitForExit(), 0) << c.Name;
            continue;
        }
        if (c.Expected == "pong 77") engine.Send("ping 77");
        EXPECT_NE(engine.WaitForLineContaining(c.Expected), "") << c.Name;
        engine.Send("quit");
        EXPECT_EQ(engine.WaitForExit(), 0) << c.Name;
    }
}

// How often the log names a ponder search's guess.
int PonderStarts(Dialogue& engine) {
    const std::string log = Log(engine);
    int count = 0;
    for (size_t at = log.find("ponder on move"); at != std::string::npos;
         at = log.find("ponder on move", at + 1))
        ++count;
    return count;
}

TEST(XboardPonder, PonderingGoesOnAfterALineThatIsNoMove) {
    Dialogue engine;
    ASSERT_TRUE(IsGuiMove(PonderingGame(engine)));
    const std::string guess = PonderGuess(engine);
    ASSERT_TRUE(IsGuiMove(guess)) << guess;
    // Each line ends the ponder search; once the last is handled the engine ponders again.
    for (const char* line : {"computer", "name Somebody", "draw", "post"}) engine.Send(line);
    ASSERT_TRUE(Synchronise(engine, 1));
    for (int i = 0; i < 200 && PonderStarts(engine) < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GE(PonderStarts(engine), 2);
    // It is the same guess, and the opponent playing it is a ponder hit.
    EXPECT_EQ(PonderGuess(engine), guess);
    engine.Send("time 5900");
    engine.Send("otim 5800");
    engine.Send(guess);
    EXPECT_TRUE(IsGuiMove(EngineMove(engine)));
    engine.Send("force");
    engine.Send("stat");
    ASSERT_TRUE(Synchronise(engine, 2));
    EXPECT_NE(Log(engine).find("ponder hits = 1"), std::string::npos);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(XboardPonder, NoPonderingUnderAFixedDepthOrTimePerMove) {
    for (const char* level : {"sd 3", "st 1"}) {
        Dialogue engine;
        ASSERT_TRUE(IsGuiMove(PonderingGame(engine, level))) << level;
        ASSERT_TRUE(Synchronise(engine, 1));
        EXPECT_EQ(Log(engine).find("ponder on move"), std::string::npos) << level;
        engine.Send("quit");
        EXPECT_EQ(engine.WaitForExit(), 0);
    }
}

// ---- Pondering under UCI
// --------------------------------------------------------------------------

// The "bestmove" line, "" when none came within the time.
std::string BestMoveLine(Dialogue& engine, int timeoutMs = DialogueTimeoutMs) {
    std::string line;
    while (engine.ReadLine(line, timeoutMs))
        if (line.rfind("bestmove", 0) == 0) return line;
    return "";
}

// Its move and expected reply.
void SplitBestMove(const std::string& line, std::string& move, std::string& reply) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m,
                                 std::regex("bestmove ([a-h][1-8][a-h][1-8][qrbn]?)"
                                            "( ponder ([a-h][1-8][a-h][1-8][qrbn]?))?")))
        << line;
    move = m[1];
    reply = m[3];
}

void StartUci(Dialogue& engine) {
    engine.Send("uci");
    ASSERT_TRUE(engine.WaitForLine("uciok"));
    engine.Send("setoption name OwnBook value false");
    engine.Send("setoption name Ponder value true");
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok"));
}

TEST(UciPonder, AGuisPonderingSequenceGetsEveryReplyInTurn) {
    Dialogue engine;
    StartUci(engine);
    std::string moves = "e2e4";
    engine.Send("position startpos moves " + moves);
    engine.Send("go wtime 3000 btime 3000 winc 100 binc 100");
    std::string move, reply;
    SplitBestMove(BestMoveLine(engine), move, reply);
    ASSERT_FALSE(reply.empty());

    // A hit: nothing answers before "ponderhit"; afterwards a move comes under the clock.
    moves += " " + move + " " + reply;
    engine.Send("position startpos moves " + moves);
    engine.Send("go ponder wtime 3000 btime 3000 winc 100 binc 100");
    EXPECT_EQ(BestMoveLine(engine, 1500), "");
    engine.Send("isready");
    EXPECT_TRUE(engine.WaitForLine("readyok"));
    engine.Send("ponderhit");
    SplitBestMove(BestMoveLine(engine), move, reply);

    // A miss: "stop" answers at once (the GUI drops that move), then the real position is
    // searched.
    moves += " " + move;
    const std::string expected = reply;
    engine.Send("position startpos moves " + moves + " " + expected);
    engine.Send("go ponder wtime 3000 btime 3000 winc 100 binc 100");
    EXPECT_EQ(BestMoveLine(engine, 500), "");
    engine.Send("stop");
    SplitBestMove(BestMoveLine(engine, 5000), move, reply);
    // Some other move of White's than the expected one: a man that has not moved and is not
    // taken.
    std::string other;
    for (const char* candidate : {"a2a3", "h2h3", "b1a3", "g1h3", "a2a4", "h2h4"}) {
        const std::string c = candidate;
        if (other.empty() && c != expected && moves.find(c.substr(0, 2)) == std::string::npos &&
            moves.find(c.substr(2, 2)) == std::string::npos)
            other = c;
    }
    ASSERT_FALSE(other.empty()) << moves;
    engine.Send("position startpos moves " + moves + " " + other);
    engine.Send("go wtime 3000 btime 3000 winc 100 binc 100");
    SplitBestMove(BestMoveLine(engine), move, reply);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(UciPonder, ASearchThatEndsEarlyWaitsForPonderhitOrStop) {
    for (const char* word : {"ponderhit", "stop"}) {
        Dialogue engine;
        StartUci(engine);
        // White mates in one: the search ends at once, its answer waits.
        engine.Send("position fen 7k/8/6K1/8/8/8/8/1Q6 w - - 0 1");
        engine.Send("go ponder wtime 3000 btime 3000");
        EXPECT_EQ(BestMoveLine(engine, 1000), "") << word;
        engine.Send(word);
        EXPECT_EQ(BestMoveLine(engine, 5000).substr(0, 13), "bestmove b1b8") << word;
        engine.Send("quit");
        EXPECT_EQ(engine.WaitForExit(), 0);
    }
}

TEST(UciPonder, QuitAndTheEndOfTheInputDuringAPonderSearch) {
    for (bool quit : {true, false}) {
        Dialogue engine;
        StartUci(engine);
        engine.Send("position startpos moves e2e4 e7e5");
        engine.Send("go ponder wtime 60000 btime 60000");
        EXPECT_EQ(BestMoveLine(engine, 300), "");
        if (quit)
            engine.Send("quit");
        else
            engine.CloseInput();
        EXPECT_EQ(engine.WaitForExit(), 0) << "quit: " << quit;
    }
}

}  // namespace
