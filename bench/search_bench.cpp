// The search benchmark: searches a fixed set of middlegame, tactical and endgame positions to a
// fixed depth and prints the nodes, the time and the nodes per second. Every position starts
// from empty tables and killers, so the node total is the same in every run of one build (the
// search's signature). When Stockfish is installed it searches the same positions in the same
// run (one thread, 16 MB hash, "go depth N"), position by position in turn with ours, so that
// the load of the machine falls on both alike. Each engine's own processor time is measured as
// well: on a shared machine it says more about speed than the clock on the wall does.
//
// Usage: search_bench [--depth N] [--stockfish-depth N] [--no-stockfish] [--positions K]
//                     [--tablebases FOLDER] [--fen FEN]
// --tablebases searches with the tables of FOLDER (the node total then changes where a
// search reaches three men a side); --fen searches that position instead of the set.

#include <dirent.h>
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/parameters.h"
#include "eval/pawn_hash.h"
#include "search/root_moves.h"
#include "search/search.h"
#include "search/statistics.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "stockfish_peer.h"
#include "tablebase/tablebases.h"

namespace {

// ---- The positions ---------------------------------------------------------------------------

struct BenchPosition {
    const char* Kind;
    const char* Fen;
};

constexpr std::array<BenchPosition, 24> Positions = {{
    {"opening", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
    {"opening", "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"},
    {"middlegame", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
    {"middlegame", "2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - - 0 1"},
    {"middlegame", "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1"},
    {"middlegame", "2kr1bnr/pbpq4/2n1pp2/3p3p/3P1P1B/2N2N1Q/PPP3PP/2KR1B1R w - - 0 1"},
    {"middlegame", "2r1nrk1/p2q1ppp/bp1p4/n1pPp3/P1P1P3/2PBB1N1/4QPPP/R4RK1 w - - 0 1"},
    {"middlegame", "r2q1rk1/1ppnbppp/p2p1nb1/3Pp3/2P1P1P1/2N2N1P/PPB1QP2/R1B2RK1 b - - 0 1"},
    {"middlegame", "r1bq1rk1/pp2ppbp/2np2p1/2n5/P3PP2/N1P2N2/1PB3PP/R1B1QRK1 b - - 0 1"},
    {"middlegame", "r2qnrnk/p2b2b1/1p1p2pp/2pPpp2/1PP1P3/PRNBB3/3QNPPP/5RK1 w - - 0 1"},
    {"tactical", "1k1r4/pp1b1R2/3q2pp/4p3/2B5/4Q3/PPP2B2/2K5 b - - 0 1"},
    {"tactical", "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1"},
    {"tactical", "r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - - 0 1"},
    {"tactical", "r4q1k/p2bR1rp/2p2Q1N/5p2/5p2/2P5/PP3PPP/R5K1 w - - 0 1"},
    {"tactical", "3q1rk1/p4pp1/2pb3p/3p4/6Pr/1PNQ4/P1PB1PP1/4RRK1 b - - 0 1"},
    {"tactical", "r1b1kb1r/3q1ppp/pBp1pn2/8/Np3P2/5B2/PPP3PP/R2Q1RK1 w kq - 0 1"},
    {"endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"},
    {"endgame", "8/7p/5k2/5p2/p1p2P2/Pr1pPK2/1P1R3P/8 b - - 0 1"},
    {"endgame", "4b3/p3kp2/6p1/3pP2p/2pP1P2/4K1P1/P3N2P/8 w - - 0 1"},
    {"endgame", "8/8/1p1k4/p1p5/P1P1K3/1P6/8/8 w - - 0 1"},
    {"endgame", "8/5pk1/6p1/1R5p/7P/6P1/r4PK1/8 w - - 0 1"},
    {"endgame", "8/8/4k3/8/8/2B2N2/4K3/8 w - - 0 1"},
    {"endgame", "6k1/5p2/6p1/8/7p/8/6PP/6K1 b - - 0 1"},
    {"endgame", "8/2k5/8/8/8/8/3QK3/7r w - - 0 1"},
}};

// Processor time of this process in seconds.
double OwnProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Processor time of another process in seconds: the sum over its threads of the time the
// scheduler ran them (nanoseconds, first field of each thread's schedstat).
double ProcessorSecondsOf(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) return 0;
    double seconds = 0;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream file(tasks + "/" + entry->d_name + "/schedstat");
        unsigned long long nanoseconds = 0;
        if (file >> nanoseconds) seconds += nanoseconds / 1e9;
    }
    closedir(dir);
    return seconds;
}

// ---- Our search ------------------------------------------------------------------------------

// Iterative deepening to `depth` over the root list with a full window: the first root move
// sets the bound, later moves are tried with a null window and searched again when they beat
// it. Returns the nodes searched.
std::uint64_t SearchPosition(const char* fen, int depth) {
    if (!SetupFromFen(fen)) {
        std::fprintf(stderr, "bad FEN: %s (%s)\n", fen, FenError.c_str());
        std::exit(2);
    }
    ComputeKeys(0);
    ClearHashTables();
    ClearOrderingHints();
    ResetSearchState();
    HashAge = static_cast<std::uint8_t>(HalfMoveCount % 253 + 2);
    BuildRootMoveList();
    OrderRootMoves();
    for (int iteration = 1; iteration <= depth; ++iteration) {
        IterationDepth = iteration;
        ExtensionLimit = iteration + MaxExtensions;
        RootAlpha = -MateScore;
        RootBeta = MateScore;
        for (int i = 0; i < RootMoveCount; ++i) {
            MakeMove(i);
            int score = -Search(-RootBeta, -RootAlpha, iteration - 1, true);
            TakeBack(i);
            if (i == 0) {
                RootAlpha = score;
                RootBeta = score + 1;
                UpdatePrincipalVariation(0);
            } else if (score > RootAlpha) {
                const int oldAlpha = RootAlpha;
                MakeMove(i);
                score = -Search(-MateScore, -score, iteration - 1, true);
                TakeBack(i);
                if (score > oldAlpha) {
                    RootAlpha = score;
                    RootBeta = score + 1;
                    UpdatePrincipalVariation(i);
                    MoveToFront(i);
                }
            }
        }
    }
    return Stats.Nodes;
}

// ---- Stockfish ---------------------------------------------------------------------------------

// Stockfish searches a position from a fresh game; the nodes it reports (those of its last
// "info" line with a node count).
std::uint64_t StockfishSearch(Stockfish& stockfish, const char* fen, int depth) {
    stockfish.Send("ucinewgame");
    stockfish.Send("position fen " + std::string(fen));
    stockfish.Send("isready");
    stockfish.WaitFor("readyok");
    stockfish.Send("go depth " + std::to_string(depth));
    std::string info;
    const auto keepNodeInfo = [&info](const std::string& line) {
        if (line.rfind("info depth", 0) == 0 && line.find(" nodes ") != std::string::npos)
            info = line;
    };
    if (!stockfish.WaitFor("bestmove", keepNodeInfo)) return 0;
    const size_t at = info.find(" nodes ");
    return at == std::string::npos ? 0 : std::strtoull(info.c_str() + at + 7, nullptr, 10);
}

std::string Rate(std::uint64_t nodes, double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", seconds > 0 ? nodes / seconds : 0.0);
    return text;
}

double Ratio(double ours, double theirs) { return theirs > 0 ? ours / theirs : 0.0; }

// The sums of one engine over all positions.
struct Totals {
    std::uint64_t Nodes = 0;
    double Seconds = 0;    // by the clock on the wall
    double Processor = 0;  // processor time of the engine's own process
    void Add(std::uint64_t nodes, double seconds, double processor) {
        Nodes += nodes;
        Seconds += seconds;
        Processor += processor;
    }
    void Print(const char* name) const {
        std::printf(
            "%s: %llu nodes in %.3f s, %s nodes per second (processor time %.3f s, %s nodes "
            "per second)\n",
            name, static_cast<unsigned long long>(Nodes), Seconds, Rate(Nodes, Seconds).c_str(),
            Processor, Rate(Nodes, Processor).c_str());
    }
};

}  // namespace

int main(int argc, char** argv) {
    int depth = 7, stockfishDepth = 13;
    size_t count = Positions.size();
    bool withStockfish = true;
    std::string tablebases;
    std::vector<BenchPosition> chosen(Positions.begin(), Positions.end());
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--depth" && i + 1 < argc)
            depth = std::atoi(argv[++i]);
        else if (argument == "--stockfish-depth" && i + 1 < argc)
            stockfishDepth = std::atoi(argv[++i]);
        else if (argument == "--positions" && i + 1 < argc)
            count = std::min(Positions.size(), static_cast<size_t>(std::atoi(argv[++i])));
        else if (argument == "--no-stockfish")
            withStockfish = false;
        else if (argument == "--tablebases" && i + 1 < argc)
            tablebases = argv[++i];
        else if (argument == "--fen" && i + 1 < argc)
            chosen = {BenchPosition{"given", argv[++i]}};
    }
    count = std::min(count, chosen.size());

    OutputEnabled = false;
    ResetSettings();
    ResetParameters();
    NewGamePosition();
    FillSquareWeights();
    AllocateHashTables();
    // The set-ups would show every board; the figures below are printed directly.
    if (!tablebases.empty()) {
        TBPath = tablebases;
        SetupTablebases();
        std::printf("tablebases: %s\n", TablebasesAvailable ? "in use" : "none found");
    }

    Stockfish stockfish;
    const char* stockfishPath = withStockfish ? FindStockfish() : nullptr;
    const bool compare = stockfishPath != nullptr &&
                         stockfish.Start(stockfishPath, {"setoption name Hash value 16"});
    if (withStockfish && !compare) std::printf("stockfish not found: Ravenmoor figures only\n");

    std::printf("Ravenmoor depth %d, %d MB hash", depth, Hash);
    if (compare) std::printf("; Stockfish depth %d, 1 thread, 16 MB hash", stockfishDepth);
    std::printf("\n%-3s %-11s %12s %9s %10s", "#", "kind", "nodes", "seconds", "nps");
    if (compare) std::printf(" %12s %9s %10s", "sf nodes", "sf sec", "sf nps");
    std::printf("\n");

    Totals own, peer;
    for (size_t i = 0; i < count; ++i) {
        const BenchPosition& position = chosen[i];
        Clock::time_point start = Clock::now();
        double processor = OwnProcessorSeconds();
        const std::uint64_t nodes = SearchPosition(position.Fen, depth);
        const double seconds = SecondsSince(start);
        own.Add(nodes, seconds, OwnProcessorSeconds() - processor);
        std::printf("%-3zu %-11s %12llu %9.3f %10s", i + 1, position.Kind,
                    static_cast<unsigned long long>(nodes), seconds, Rate(nodes, seconds).c_str());
        if (compare) {
            start = Clock::now();
            processor = ProcessorSecondsOf(stockfish.Pid);
            const std::uint64_t peerNodes =
                StockfishSearch(stockfish, position.Fen, stockfishDepth);
            const double peerSeconds = SecondsSince(start);
            peer.Add(peerNodes, peerSeconds, ProcessorSecondsOf(stockfish.Pid) - processor);
            std::printf(" %12llu %9.3f %10s", static_cast<unsigned long long>(peerNodes),
                        peerSeconds, Rate(peerNodes, peerSeconds).c_str());
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    stockfish.Stop();

    std::printf("\n");
    own.Print("Ravenmoor");
    if (compare) {
        peer.Print("Stockfish");
        std::printf(
            "speed ratio Ravenmoor / Stockfish: %.2f by the clock, %.2f by processor time\n",
            Ratio(own.Nodes / own.Seconds, peer.Nodes / peer.Seconds),
            Ratio(own.Nodes / own.Processor, peer.Nodes / peer.Processor));
    }
    std::printf("Bench: %llu\n", static_cast<unsigned long long>(own.Nodes));
    return 0;
}
