#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "shell/identity.h"
#include "shell/settings.h"
#include "support/dialogue.h"

namespace {

const std::vector<std::string> Identification = {
    "",
    "id name Ravenmoor 1.0u",
    "id author " + std::string(AuthorName),
    "option name Hash type spin default 8 min 1 max 1048576",
    "option name NalimovCache type spin default 1 min 1 max 64",
    "option name NalimovPath type string default <empty>",
    "option name GaviotaTbCache type spin default 1 min 1 max 64",
    "option name GaviotaTbPath type string default <empty>",
    "option name OwnBook type check default true",
    "option name Ponder type check default false",
    "option name Clear_Hash type button",
    "option name Move Overhead type spin default 10 min 0 max 5000",
    "option name MultiPV type spin default 1 min 1 max 64",
    "option name Threads type spin default 1 min 1 max 64",
    "option name UCI_LimitStrength type check default false",
    "option name UCI_Elo type spin default " + std::to_string(DefaultStrengthElo) + " min " +
        std::to_string(LowestStrengthElo) + " max " + std::to_string(HighestStrengthElo),
    "uciok",
};

// Sends "uci" and returns the lines from the empty line before "id name" to "uciok".
std::vector<std::string> SwitchToUci(Dialogue& engine) {
    engine.Send("uci");
    std::vector<std::string> seen;
    EXPECT_TRUE(engine.WaitForLine("uciok", &seen));
    for (size_t i = seen.size(); i-- > 1;)
        if (seen[i].rfind("id name ", 0) == 0)
            return {seen.begin() + static_cast<long>(i - 1), seen.end()};
    return seen;
}

bool IsUciMove(const std::string& move) {
    return std::regex_match(move, std::regex("[a-h][1-8][a-h][1-8][qrbn]?"));
}

// A position and the engine's answer to it.
struct PositionAnswer {
    const char* Position;
    const char* Answer;  // "" for any legal move
};

// The engine's answer is `expected`, or any legal move when `expected` is empty.
void ExpectAnswer(const std::string& move, const std::string& expected,
                  const std::string& position) {
    if (expected.empty())
        EXPECT_TRUE(IsUciMove(move)) << position << ": " << move;
    else
        EXPECT_EQ(move, expected) << position;
}

// Reads up to the "bestmove" line; its move, or "" when none came. `infos` gets the info lines.
// A reply the engine expects may follow as " ponder <move>": it goes to `ponder` when given,
// and must be a move in the same notation.
std::string BestMove(Dialogue& engine, std::vector<std::string>* infos = nullptr,
                     int timeoutMs = DialogueTimeoutMs, std::string* ponder = nullptr) {
    std::string line;
    while (engine.ReadLine(line, timeoutMs)) {
        if (line.rfind("bestmove ", 0) == 0) {
            const std::string rest = line.substr(9);
            const size_t blank = rest.find(" ponder ");
            if (blank == std::string::npos) return rest;
            const std::string reply = rest.substr(blank + 8);
            EXPECT_TRUE(IsUciMove(reply)) << line;
            if (ponder) *ponder = reply;
            return rest.substr(0, blank);
        }
        if (infos && line.rfind("info ", 0) == 0) infos->push_back(line);
    }
    return "";
}

// The last "info depth" line of `infos`, "" when there is none.
std::string LastDepthLine(const std::vector<std::string>& infos) {
    for (size_t i = infos.size(); i-- > 0;)
        if (infos[i].rfind("info depth ", 0) == 0) return infos[i];
    return "";
}

// True when no "bestmove" line arrives for `ms` milliseconds (lines seen go to `seen`).
bool NoBestMoveFor(Dialogue& engine, int ms, std::vector<std::string>* seen = nullptr) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::string line;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              end - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0 || !engine.ReadLine(line, static_cast<int>(left))) return true;
        if (seen) seen->push_back(line);
        if (line.rfind("bestmove", 0) == 0) return false;
    }
}

// The FEN of the engine's current position, as the text mode shows it (the engine leaves UCI).
std::string CurrentFen(Dialogue& engine) {
    engine.Send("textmode");
    EXPECT_TRUE(engine.WaitForLine("switched to text mode"));
    engine.Send("show");
    const std::regex fen("([1-8pnbrqkPNBRQK]+/){7}[1-8pnbrqkPNBRQK]+ [wb] .*");
    std::string line;
    while (engine.ReadLine(line))
        if (std::regex_match(line, fen)) return line;
    return "";
}

TEST(UciDialogue, IdentificationAndReadiness) {
    Dialogue engine;
    EXPECT_EQ(SwitchToUci(engine), Identification);
    engine.Send("isready");
    std::string line;
    ASSERT_TRUE(engine.ReadLine(line));
    EXPECT_EQ(line, "readyok");
    engine.Send("debug on");
    engine.Send("isready");
    ASSERT_TRUE(engine.ReadLine(line));
    EXPECT_EQ(line, "info string (command received: \"isready\")");
    ASSERT_TRUE(engine.ReadLine(line));
    EXPECT_EQ(line, "readyok");
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(UciDialogue, SetOptionChangesTheValuesShownAsDefaults) {
    Dialogue engine;
    SwitchToUci(engine);
    engine.Send("setoption name Hash value 16");
    engine.Send("setoption name NalimovCache value 4");
    engine.Send("setoption name NalimovPath value /no/tables here");
    engine.Send("setoption name OwnBook value false");
    engine.Send("setoption name Clear_Hash");
    engine.Send("setoption name PawnHash value 2");
    engine.Send("setoption name LogFile value true");
    engine.Send("setoption name Unknown value 3");
    engine.Send("setoption name Move Overhead value 25");
    engine.Send("setoption name MultiPV value 7");
    engine.Send("setoption name Threads value 3");
    std::vector<std::string> lines = SwitchToUci(engine);
    ASSERT_EQ(lines.size(), Identification.size());
    EXPECT_EQ(lines[3], "option name Hash type spin default 16 min 1 max 1048576");
    EXPECT_EQ(lines[4], "option name NalimovCache type spin default 4 min 1 max 64");
    EXPECT_EQ(lines[5], "option name NalimovPath type string default /no/tables");
    EXPECT_EQ(lines[6], "option name GaviotaTbCache type spin default 4 min 1 max 64");
    EXPECT_EQ(lines[7], "option name GaviotaTbPath type string default /no/tables");
    EXPECT_EQ(lines[8], "option name OwnBook type check default false");
    EXPECT_EQ(lines[11], "option name Move Overhead type spin default 25 min 0 max 5000");
    EXPECT_EQ(lines[12], "option name MultiPV type spin default 7 min 1 max 64");
    EXPECT_EQ(lines[13], "option name Threads type spin default 3 min 1 max 64");
    // The options answered nothing: "uci" was the next thing to reply.
    EXPECT_EQ(engine.Output().find("Error"), std::string::npos);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(UciDialogue, GoUnderEveryKindOfLimitAnswersALegalMove) {
    struct Case {
        const char* Position;
        const char* Go;
    };
    const Case cases[] = {
        {"position startpos", "go depth 3"},
        {"position startpos moves e2e4", "go movetime 300"},
        {"position startpos moves e2e4 e7e5", "go wtime 3000 btime 3000 winc 100 binc 100"},
        {"position startpos moves e2e4 e7e5 g1f3", "go wtime 2000 btime 5000 movestogo 10"},
        {"position startpos moves d2d4", "go nodes 20000"},
        {"position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "go mate 1"},
    };
    Dialogue engine;
    SwitchToUci(engine);
    engine.Send("setoption name OwnBook value false");  // the search is under test
    engine.Send("ucinewgame");
    for (const Case& c : cases) {
        engine.Send(c.Position);
        engine.Send(c.Go);
        std::vector<std::string> infos;
        const std::string move = BestMove(engine, &infos);
        EXPECT_TRUE(IsUciMove(move)) << c.Go << ": " << move;
        EXPECT_NE(LastDepthLine(infos), "") << c.Go;
    }
    // A fixed depth is searched to exactly that depth.
    engine.Send("position startpos");
    engine.Send("go depth 4");
    std::vector<std::string> infos;
    BestMove(engine, &infos);
    EXPECT_EQ(LastDepthLine(infos).rfind("info depth 4 ", 0), 0u) << LastDepthLine(infos);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(UciDialogue, EveryPositionGetsItsAnswer) {
    const PositionAnswer cases[] = {
        // The GUI decides about draws: threefold repetition, the fifty-move count and a lone
        // knight are all answered with a real move; only a position without a legal move gets
        // 0000.
        {"position startpos moves g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8", ""},
        {"position fen 8/8/4k3/8/8/3K4/8/R7 w - - 100 80", ""},
        {"position fen 8/8/4k3/8/8/3K4/8/N7 w - - 0 1", ""},
        {"position fen k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", "0000"},
        // Promotions are written in lower case.
        {"position fen 8/5P1k/8/8/8/8/8/K7 w - - 0 1", "f7f8q"},
    };
    Dialogue engine;
    SwitchToUci(engine);
    for (const PositionAnswer& c : cases) {
        engine.Send(c.Position);
        engine.Send("go depth 3");
        ExpectAnswer(BestMove(engine), c.Answer, c.Position);
    }
    // Without a legal move, the score a GUI reads from the line before the null move: mated,
    // or stalemate; also under "go infinite", where the answer waits for "stop".
    struct Case {
        const char* Fen;
        const char* Go;
        const char* Score;
    };
    const Case ends[] = {
        {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", "go depth 3", "info depth 0 score mate 0"},
        {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "go depth 3", "info depth 0 score cp 0"},
        {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", "go infinite", "info depth 0 score mate 0"},
    };
    for (const Case& c : ends) {
        engine.Send(std::string("position fen ") + c.Fen);
        engine.Send(c.Go);
        std::string line;
        ASSERT_TRUE(engine.ReadLine(line));
        EXPECT_EQ(line, c.Score) << c.Fen;
        if (std::string(c.Go) == "go infinite") {
            EXPECT_TRUE(NoBestMoveFor(engine, 300));
            engine.Send("stop");
        }
        std::vector<std::string> infos;
        EXPECT_EQ(BestMove(engine, &infos), "0000") << c.Fen;
        EXPECT_TRUE(infos.empty()) << infos.front();
    }
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(UciDialogue, AGoStoppedAtOnceOrOnAnEmptyClockStillGetsALegalMove) {
    Dialogue engine;
    SwitchToUci(engine);
    engine.Send("setoption name OwnBook value false");  // the search is under test
    for (const char* go : {"go infinite", "go depth 64", "go movetime 600000"}) {
        engine.Send("position startpos moves e2e4");
        engine.Send(go);
        engine.Send("stop");
        std::vector<std::string> infos;
        EXPECT_TRUE(IsUciMove(BestMove(engine, &infos))) << go;
        EXPECT_NE(LastDepthLine(infos).find(" pv "), std::string::npos) << LastDepthLine(infos);
    }
    // Clocks that are (nearly) empty, and a go without any limit, which reads as empty clocks.
    for (const char* go : {"go wtime 10 btime 10", "go wtime 0 btime 0 winc 0", "go"}) {
        engine.Send("position startpos moves e2e4 e7e5");
        engine.Send(go);
        EXPECT_TRUE(IsUciMove(BestMove(engine))) << go;
    }
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(UciDialogue, InfiniteSearchAnswersOnlyAfterStop) {
    const PositionAnswer cases[] = {
        {"position startpos moves e2e4", ""},
        // A mate in one is found at once, yet the answer still waits for "stop".
        {"position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8"},
    };
    Dialogue engine;
    SwitchToUci(engine);
    for (const PositionAnswer& c : cases) {
        engine.Send(c.Position);
        engine.Send("go infinite");
        std::vector<std::string> seen;
        EXPECT_TRUE(NoBestMoveFor(engine, 700, &seen)) << c.Position;
        // "isready" is answered while the search runs.
        engine.Send("isready");
        EXPECT_TRUE(engine.WaitForLine("readyok", &seen)) << c.Position;
        for (const std::string& line : seen)
            EXPECT_EQ(line.rfind("bestmove", 0), std::string::npos) << c.Position;
        engine.Send("stop");
        ExpectAnswer(BestMove(engine), c.Answer, c.Position);
    }
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(UciDialogue, SearchmovesRestrictsTheRootAndTheBook) {
    struct Case {
        const char* Go;
        std::vector<std::string> Allowed;  // empty: any legal move
        const char* Note;                  // an info string that must come, "" for none
    };
    const std::vector<Case> cases = {
        // The start position is in the book, but none of its moves is one of these.
        {"go searchmoves a2a3 h2h3 depth 4", {"a2a3", "h2h3"}, ""},
        {"go depth 3 searchmoves g2g4", {"g2g4"}, ""},
        // Unknown and illegal words are reported and passed over.
        {"go searchmoves e2e5 b1c3 xyz depth 3", {"b1c3"},
         "info string searchmoves: e2e5 is not a legal move here, ignored"},
        // Nothing legal is left: every move is searched (and the book may answer).
        {"go searchmoves e2e5 depth 3", {},
         "info string searchmoves names no legal move, every move is searched"},
    };
    Dialogue engine;
    SwitchToUci(engine);
    for (const Case& c : cases) {
        engine.Send("ucinewgame");
        engine.Send("position startpos");
        engine.Send(c.Go);
        std::vector<std::string> infos;
        const std::string move = BestMove(engine, &infos);
        ASSERT_TRUE(IsUciMove(move)) << c.Go << ": " << move;
        if (!c.Allowed.empty()) {
            EXPECT_NE(std::find(c.Allowed.begin(), c.Allowed.end(), move), c.Allowed.end())
                << c.Go << ": " << move;
        }
        bool noted = std::string(c.Note).empty();
        for (const std::string& line : infos) {
            // A list that keeps moves keeps the book to them too.
            if (!c.Allowed.empty()) {
                EXPECT_EQ(line.find("book move"), std::string::npos) << c.Go << ": " << line;
            }
            noted = noted || line == c.Note;
        }
        EXPECT_TRUE(noted) << c.Go;
    }
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

// The "info depth ... multipv i ..." lines of `infos`, by depth: the ranks, scores (centipawns,
// mates as +-100000) and first moves in the order they came.
struct RankedLines {
    std::vector<int> Ranks, Scores;
    std::vector<std::string> Firsts;
};
std::map<int, RankedLines> LinesByDepth(const std::vector<std::string>& infos) {
    static const std::regex line(
        "info depth (\\d+) seldepth \\d+ multipv (\\d+) .*score (cp|mate) (-?\\d+).* pv (\\S+).*");
    std::map<int, RankedLines> depths;
    for (const std::string& info : infos) {
        std::smatch m;
        if (!std::regex_match(info, m, line)) continue;
        RankedLines& d = depths[std::stoi(m[1])];
        d.Ranks.push_back(std::stoi(m[2]));
        const int value = std::stoi(m[4]);
        d.Scores.push_back(m[3] == "cp" ? value : value > 0 ? 100000 - value : -100000 - value);
        d.Firsts.push_back(m[5]);
    }
    return depths;
}

TEST(UciDialogue, MultiPvReportsTheBestLinesOfEveryDepth) {
    struct Case {
        const char* Position;
        const char* Go;
        int MultiPv;
        size_t Lines;                      // the lines every depth must have
        std::vector<std::string> Allowed;  // the first moves allowed; empty: any
    };
    const std::vector<Case> cases = {
        {"position startpos", "go depth 5", 3, 3, {}},
        // More lines asked for than there are legal moves: one line per legal move.
        {"position fen 7k/8/8/8/8/8/8/K6q w - - 0 1", "go depth 4", 64, 2, {}},
        // The lines come from the moves searchmoves leaves.
        {"position startpos moves e2e4", "go searchmoves e7e5 c7c5 g8f6 depth 4", 5, 3,
         {"e7e5", "c7c5", "g8f6"}},
    };
    Dialogue engine;
    SwitchToUci(engine);
    engine.Send("setoption name OwnBook value false");  // the search is under test
    for (const Case& c : cases) {
        engine.Send("setoption name MultiPV value " + std::to_string(c.MultiPv));
        engine.Send(c.Position);
        engine.Send(c.Go);
        std::vector<std::string> infos;
        const std::string move = BestMove(engine, &infos);
        const std::map<int, RankedLines> depths = LinesByDepth(infos);
        ASSERT_FALSE(depths.empty()) << c.Go;
        for (const auto& [depth, d] : depths) {
            ASSERT_EQ(d.Ranks.size(), c.Lines) << c.Go << " depth " << depth;
            for (size_t i = 0; i < d.Ranks.size(); ++i) {
                EXPECT_EQ(d.Ranks[i], static_cast<int>(i) + 1) << c.Go << " depth " << depth;
                if (i > 0) {
                    EXPECT_LE(d.Scores[i], d.Scores[i - 1]) << c.Go << " depth " << depth;
                }
                if (!c.Allowed.empty()) {
                    EXPECT_NE(std::find(c.Allowed.begin(), c.Allowed.end(), d.Firsts[i]),
                              c.Allowed.end())
                        << c.Go << ": " << d.Firsts[i];
                }
            }
            const std::set<std::string> distinct(d.Firsts.begin(), d.Firsts.end());
            EXPECT_EQ(distinct.size(), c.Lines) << c.Go << " depth " << depth;
        }
        // The move played is line 1 of the deepest depth.
        EXPECT_EQ(move, depths.rbegin()->second.Firsts[0]) << c.Go;
    }
    // One line again: the lines carry no rank, as before.
    engine.Send("setoption name MultiPV value 1");
    engine.Send("position startpos");
    engine.Send("go depth 3");
    std::vector<std::string> infos;
    BestMove(engine, &infos);
    ASSERT_FALSE(infos.empty());
    for (const std::string& info : infos) EXPECT_EQ(info.find("multipv"), std::string::npos) << info;
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(UciDialogue, QuitDuringASearchEndsTheProgram) {
    Dialogue engine;
    SwitchToUci(engine);
    engine.Send("position startpos");
    engine.Send("go infinite");
    EXPECT_TRUE(NoBestMoveFor(engine, 300));
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
    EXPECT_EQ(engine.Output().find("bestmove"), std::string::npos);  // nobody wants a move now
}

TEST(UciDialogue, StopAnswersAtOnceDuringATimedSearch) {
    Dialogue engine;
    SwitchToUci(engine);
    engine.Send("setoption name OwnBook value false");  // the search is under test
    engine.Send("position startpos");
    engine.Send("go wtime 600000 btime 600000");  // a long think at this clock
    EXPECT_TRUE(NoBestMoveFor(engine, 300));
    engine.Send("stop");
    EXPECT_TRUE(IsUciMove(BestMove(engine, nullptr, 10000)));
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(UciDialogue, PositionContinuesFromTheEnginesOwnMove) {
    Dialogue engine;
    SwitchToUci(engine);
    engine.Send("position startpos moves e2e4");
    engine.Send("go depth 2");
    const std::string reply = BestMove(engine);
    ASSERT_TRUE(IsUciMove(reply));
    // The GUI repeats the game with the engine's reply and one new move; the engine plays only
    // the new move on the game it holds, then answers and plays its own move.
    const std::string next = "position startpos moves e2e4 " + reply + " g1f3";
    engine.Send(next);
    engine.Send("go depth 2");
    const std::string secondReply = BestMove(engine);
    ASSERT_TRUE(IsUciMove(secondReply));
    const std::string held = CurrentFen(engine);

    // A fresh engine set up from the whole list reaches the same position.
    Dialogue fresh;
    SwitchToUci(fresh);
    fresh.Send(next + " " + secondReply);
    EXPECT_EQ(CurrentFen(fresh), held);
    EXPECT_FALSE(held.empty());

    // An illegal move in a list is reported, and the moves after it are still played.
    fresh.Send("uci");
    ASSERT_TRUE(fresh.WaitForLine("uciok"));
    fresh.Send("position startpos moves e2e4 e2e5 e7e5");
    std::string line;
    ASSERT_TRUE(fresh.ReadLine(line));
    EXPECT_EQ(line, "info string illegal move: e2e5");
    EXPECT_EQ(CurrentFen(fresh), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
}

TEST(UciDialogue, GoAfterARefusedPositionAnswersTheNullMoveUntilAGoodOne) {
    struct Case {
        const char* Position;
        const char* Reason;
    };
    const Case cases[] = {
        {"position fen 8/8/8/8/8/8/8/8 w - - 0 1", "illegal number of kings"},
        {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves e2e5",
         "illegal move: e2e5"},
        {"position startpos moves e2e4 e2e5 e7e5", "illegal move: e2e5"},
    };
    Dialogue engine;
    SwitchToUci(engine);
    engine.Send("setoption name OwnBook value false");
    for (const Case& c : cases) {
        // Whatever the engine held before, the refused position is not searched instead.
        engine.Send("position startpos moves d2d4");
        engine.Send(c.Position);
        engine.Send("go depth 3");
        std::vector<std::string> infos;
        EXPECT_EQ(BestMove(engine, &infos), "0000") << c.Position;
        ASSERT_FALSE(infos.empty()) << c.Position;
        EXPECT_EQ(infos.back(), std::string("info string no position to search, the last position "
                                            "was refused (") +
                                    c.Reason + ")")
            << c.Position;
        // It stays refused for every later "go", until a good position comes.
        engine.Send("go depth 1");
        EXPECT_EQ(BestMove(engine), "0000") << c.Position;
        engine.Send("position startpos moves e2e4");
        engine.Send("go depth 1");
        EXPECT_TRUE(IsUciMove(BestMove(engine))) << c.Position;
    }
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

}  // namespace
