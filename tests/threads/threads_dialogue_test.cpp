// The search on several threads, driven through the built engine as a GUI drives it: analysis,
// limits, readiness during a search, a game, and stop and quit at any moment. These tests also run
// under ThreadSanitizer (make test-tsan), where a data race between the threads ends the engine
// with an error status, so every dialogue here checks that the engine exits cleanly.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "support/dialogue.h"

namespace {

const char* const Middlegame = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R w KQ - 0 9";

bool IsUciMove(const std::string& move) {
    return std::regex_match(move, std::regex("[a-h][1-8][a-h][1-8][qrbn]?"));
}

// The nodes of an info line, -1 when it has none.
long long NodesOf(const std::string& line) {
    std::smatch m;
    if (!std::regex_search(line, m, std::regex(" nodes (\\d+)"))) return -1;
    return std::stoll(m[1]);
}

void StartUci(Dialogue& engine, int threads) {
    engine.Send("uci");
    ASSERT_TRUE(engine.WaitForLine("uciok"));
    engine.Send("setoption name OwnBook value false");
    engine.Send("setoption name Threads value " + std::to_string(threads));
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok"));
}

// Reads to the "bestmove" line and returns its move ("" when none came); the info lines read
// on the way go to `infos`.
std::string BestMove(Dialogue& engine, std::vector<std::string>* infos = nullptr) {
    std::string line;
    while (engine.ReadLine(line)) {
        if (line.rfind("bestmove ", 0) == 0) {
            const auto end = line.find(' ', 9);
            return line.substr(9, end == std::string::npos ? std::string::npos : end - 9);
        }
        if (infos != nullptr && line.rfind("info ", 0) == 0) infos->push_back(line);
    }
    return "";
}

void Quit(Dialogue& engine) {
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

}  // namespace

// An infinite analysis on 2 to 4 threads answers isready at once while it runs, counts the nodes
// of every thread in its lines, and stops with a legal move.
TEST(Threads, AnalysisOnSeveralThreadsAnswersReadinessAndStops) {
    for (int threads : {2, 3, 4}) {
        Dialogue engine;
        StartUci(engine, threads);
        engine.Send("position fen " + std::string(Middlegame));
        engine.Send("go infinite");
        ASSERT_FALSE(engine.WaitForLineContaining("info depth ").empty()) << threads;
        engine.Send("isready");
        ASSERT_TRUE(engine.WaitForLine("readyok")) << threads;
        engine.Send("stop");
        std::vector<std::string> infos;
        const std::string move = BestMove(engine, &infos);
        EXPECT_TRUE(IsUciMove(move)) << threads << ": " << move;
        long long last = 0;
        for (const std::string& info : infos) {
            const long long nodes = NodesOf(info);
            if (nodes < 0) continue;
            EXPECT_GE(nodes, last) << info;
            last = nodes;
        }
        Quit(engine);
    }
}

// The node limit counts the nodes of all threads: the search ends near it, not at twice it; the
// move time holds as on one thread.
TEST(Threads, NodeAndTimeLimitsHoldOnTwoThreads) {
    Dialogue engine;
    StartUci(engine, 2);
    engine.Send("position fen " + std::string(Middlegame));
    engine.Send("go nodes 300000");
    std::vector<std::string> infos;
    EXPECT_TRUE(IsUciMove(BestMove(engine, &infos)));
    long long nodes = -1;
    for (const std::string& info : infos)
        if (NodesOf(info) >= 0) nodes = NodesOf(info);
    EXPECT_GE(nodes, 300000);
    EXPECT_LT(nodes, 450000);

    engine.Send("position fen " + std::string(Middlegame));
    const auto start = std::chrono::steady_clock::now();
    engine.Send("go movetime 300");
    EXPECT_TRUE(IsUciMove(BestMove(engine)));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(5));  // a generous bound, for the sanitizer builds
    Quit(engine);
}

// A game on two threads under a clock: the engine plays both sides, every move it answers is
// legal in the position the GUI then sends (an illegal one would be reported).
TEST(Threads, AGameOnTwoThreadsIsPlayedWithLegalMoves) {
    Dialogue engine;
    StartUci(engine, 2);
    engine.Send("ucinewgame");
    std::string moves;
    int clock = 3000;
    for (int ply = 0; ply < 24; ++ply) {
        engine.Send("position startpos" + (moves.empty() ? std::string() : " moves" + moves));
        engine.Send("go wtime " + std::to_string(clock) + " btime " + std::to_string(clock) +
                    " winc 30 binc 30");
        std::vector<std::string> infos;
        const std::string move = BestMove(engine, &infos);
        if (move == "0000") break;  // the game ended
        ASSERT_TRUE(IsUciMove(move)) << "ply " << ply << ": " << move;
        for (const std::string& info : infos)
            EXPECT_EQ(info.find("illegal"), std::string::npos) << info;
        moves += " " + move;
        clock -= 60;
    }
    // Pondering on two threads: the ponder search runs until ponderhit, then plays on the clock.
    engine.Send("position startpos moves e2e4 e7e5");
    engine.Send("go ponder wtime 2000 btime 2000");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    engine.Send("ponderhit");
    EXPECT_TRUE(IsUciMove(BestMove(engine)));
    engine.Send("isready");
    std::vector<std::string> seen;
    ASSERT_TRUE(engine.WaitForLine("readyok", &seen));
    for (const std::string& line : seen) EXPECT_EQ(line.find("illegal"), std::string::npos) << line;
    Quit(engine);
}

// Stop and quit at random moments of a threaded search, in UCI and in xboard analysis: the
// engine answers stop with a move and ends on quit with a clean exit, every time.
TEST(Threads, StopAndQuitAtRandomMomentsEndCleanly) {
    std::mt19937 random(38);
    std::uniform_int_distribution<int> pause(0, 150);
    for (int round = 0; round < 6; ++round) {
        Dialogue engine;
        StartUci(engine, 2 + round % 3);
        engine.Send("position fen " + std::string(Middlegame));
        engine.Send("go infinite");
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        if (round % 2 == 0) {
            engine.Send("stop");
            EXPECT_TRUE(IsUciMove(BestMove(engine))) << round;
        }
        Quit(engine);
    }
    for (int round = 0; round < 3; ++round) {
        Dialogue engine;
        engine.Send("xboard");
        engine.Send("protover 2");
        engine.Send("cores 2");
        engine.Send("setboard " + std::string(Middlegame));
        engine.Send("analyze");
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        if (round == 0) {
            engine.Send("exit");
            engine.Send("ping 1");
            EXPECT_TRUE(engine.WaitForLine("pong 1"));
        }
        Quit(engine);
    }
}

// A system that refuses the threads (here: too little address space for their stacks) leaves
// the search on one thread with one error line, and the engine answers as before.
TEST(Threads, ThreadsTheSystemRefusesLeaveTheSearchOnOne) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' runtimes need more address space than the limit leaves";
#else
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
    rlimit low = old;
    low.rlim_cur = rlim_t{400} << 20;  // room for the tables, not for 63 thread stacks
    ASSERT_EQ(setrlimit(RLIMIT_AS, &low), 0);
    Dialogue engine;  // the engine inherits the limit
    ASSERT_EQ(setrlimit(RLIMIT_AS, &old), 0);
    StartUci(engine, 64);
    engine.Send("position startpos moves e2e4");
    engine.Send("go depth 6");
    std::vector<std::string> infos;
    EXPECT_TRUE(IsUciMove(BestMove(engine, &infos)));
    int errors = 0;
    for (const std::string& info : infos)
        if (info.rfind("info string Error (cannot start 63 search threads", 0) == 0) ++errors;
    EXPECT_EQ(errors, 1);
    engine.Send("go depth 6");  // the setting is back at one: no second error
    infos.clear();
    EXPECT_TRUE(IsUciMove(BestMove(engine, &infos)));
    for (const std::string& info : infos) EXPECT_EQ(info.find("Error"), std::string::npos) << info;
    Quit(engine);
#endif
}
