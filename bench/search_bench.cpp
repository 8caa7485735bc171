// The search benchmark: searches the positions of bench.in (opening, middlegame, tactical and
// endgame positions) to a fixed depth with the engine's own root search and prints the nodes,
// the time and the nodes per second. Every position starts from a new game with empty tables and
// killers, so the node total is the same in every run of one build (the search's signature; the
// tripwire of "make test" checks it at a lower depth). When Stockfish is installed it searches the
// same positions in the same run (one thread, 16 MB hash, "go depth N"), position by position in
// turn with ours, so that the load of the machine falls on both alike. Each engine's own processor
// time is measured as well: on a shared machine it says more about speed than the clock on the wall
// does.
//
// Usage: search_bench [--depth N] [--stockfish-depth N] [--no-stockfish] [--positions K]
//                     [--file bench.in] [--tablebases FOLDER] [--fen FEN]
// --tablebases searches with the tables of FOLDER (the node total then changes where a
// search reaches three men a side); --fen searches that position instead of the set.

#include <dirent.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "bench_positions.h"
#include "shell/settings.h"
#include "stockfish_peer.h"
#include "tablebase/tablebases.h"

namespace {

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
    size_t count = 0;
    bool withStockfish = true;
    std::string file = RAVENMOOR_BENCH_IN;
    std::string tablebases, fen;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--depth" && i + 1 < argc)
            depth = std::atoi(argv[++i]);
        else if (argument == "--stockfish-depth" && i + 1 < argc)
            stockfishDepth = std::atoi(argv[++i]);
        else if (argument == "--positions" && i + 1 < argc)
            count = static_cast<size_t>(std::max(std::atoi(argv[++i]), 0));
        else if (argument == "--file" && i + 1 < argc)
            file = argv[++i];
        else if (argument == "--no-stockfish")
            withStockfish = false;
        else if (argument == "--tablebases" && i + 1 < argc)
            tablebases = argv[++i];
        else if (argument == "--fen" && i + 1 < argc)
            fen = argv[++i];
    }
    std::vector<BenchPosition> positions;
    if (fen.empty()) {
        if (!ReadBenchPositions(file, positions)) return 2;
    } else {
        positions = {BenchPosition{"given", fen}};
    }
    if (count == 0 || count > positions.size()) count = positions.size();

    PrepareBenchEngine();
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
        const BenchPosition& position = positions[i];
        Clock::time_point start = Clock::now();
        double processor = OwnProcessorSeconds();
        std::uint64_t nodes = 0;
        if (!SearchBenchPosition(position.Fen, depth, nodes)) {
            std::fprintf(stderr, "bad FEN: %s\n", position.Fen.c_str());
            return 2;
        }
        const double seconds = SecondsSince(start);
        own.Add(nodes, seconds, OwnProcessorSeconds() - processor);
        std::printf("%-3zu %-11s %12llu %9.3f %10s", i + 1, position.Kind.c_str(),
                    static_cast<unsigned long long>(nodes), seconds, Rate(nodes, seconds).c_str());
        if (compare) {
            start = Clock::now();
            processor = ProcessorSecondsOf(stockfish.Pid);
            const std::uint64_t peerNodes =
                StockfishSearch(stockfish, position.Fen.c_str(), stockfishDepth);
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
