// The perft benchmark: counts the move trees of the reference positions at their deepest
// listed depths with the engine's own move routines, checks every count, and prints the nodes
// per second. When Stockfish is installed it counts the same trees in the same run (one
// thread), so the two speeds can be compared on one machine at one moment.
//
// Usage: perft_bench [perft.epd] [--max-nodes N] [--no-stockfish]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/perft.h"
#include "board/position.h"
#include "shell/channels.h"
#include "stockfish_peer.h"

namespace {

// One line of the file cut down to a single depth. Depth stays 0 until a count within the limit
// turns up.
struct PerftCase {
    std::string Fen;
    int Depth;
    std::uint64_t Nodes;
};

// The deepest listed depth of every line whose count stays within `maxNodes`.
std::vector<PerftCase> ReadCases(const std::string& path, std::uint64_t maxNodes) {
    std::vector<PerftCase> cases;
    std::ifstream file(path);
    std::string text;
    while (std::getline(file, text)) {
        std::istringstream fields(text);
        std::string fen, part;
        std::getline(fields, fen, ';');
        PerftCase deepest{fen, 0, 0};
        // Each fitting field overwrites the one before, so the depths must be listed in ascending
        // order. With a limit of 1000, "FEN ;D1 20 ;D2 400 ;D3 8902" ends as depth 2 with 400
        // nodes.
        while (std::getline(fields, part, ';')) {
            std::istringstream field(part);
            std::string depth;
            std::uint64_t nodes = 0;
            field >> depth >> nodes;
            if (depth.size() > 1 && nodes <= maxNodes)
                deepest = {fen, std::atoi(depth.c_str() + 1), nodes};
        }
        // Drops blank lines and lines whose counts are all above the limit.
        if (deepest.Depth > 0) cases.push_back(deepest);
    }
    return cases;
}

}  // namespace

int main(int argc, char** argv) {
    std::string path = std::string(RAVENMOOR_DATA) + "/perft.epd";
    std::uint64_t maxNodes = UINT64_MAX;
    bool withStockfish = true;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--max-nodes" && i + 1 < argc)
            maxNodes = std::strtoull(argv[++i], nullptr, 10);
        else if (argument == "--no-stockfish")
            withStockfish = false;
        else
            path = argument;
    }
    const std::vector<PerftCase> cases = ReadCases(path, maxNodes);
    if (cases.empty()) {
        std::fprintf(stderr, "no perft positions in %s\n", path.c_str());
        return 2;
    }

    Stockfish stockfish;
    const char* stockfishPath = withStockfish ? FindStockfish() : nullptr;
    // Start runs only when a program was found. From here on compare, not withStockfish, decides
    // whether the peer takes part.
    const bool compare = stockfishPath != nullptr && stockfish.Start(stockfishPath, {});
    if (withStockfish && !compare) std::printf("stockfish not found: Ravenmoor figures only\n");

    OutputEnabled = false;
    NewGamePosition();
    std::uint64_t totalNodes = 0;
    double ownSeconds = 0, peerSeconds = 0;
    bool allCorrect = true;
    std::printf("%-4s %5s %12s %10s %9s %10s %9s\n", "line", "depth", "nodes", "ravenmoor", "Mnps",
                "stockfish", "Mnps");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const PerftCase& c = cases[i];
        // A refused FEN makes the run fail, but the remaining lines are still counted.
        if (!SetupFromFen(c.Fen)) {
            std::printf("%-4zu rejected: %s\n", i + 1, c.Fen.c_str());
            allCorrect = false;
            continue;
        }
        ComputeKeys(0);
        auto start = Clock::now();
        const std::uint64_t nodes = Perft(c.Depth);
        const double own = SecondsSince(start);
        double peer = 0;
        if (compare) {
            stockfish.Send("position fen " + c.Fen);
            // Waiting for "readyok" keeps the handling of the position command out of the timed
            // stretch, which begins just before "go perft" is sent.
            stockfish.Send("isready");
            stockfish.WaitFor("readyok");
            start = Clock::now();
            stockfish.Send("go perft " + std::to_string(c.Depth));
            stockfish.WaitFor("Nodes searched");
            peer = SecondsSince(start);
        }
        const bool correct = nodes == c.Nodes;
        allCorrect = allCorrect && correct;
        // A wrong count still enters the total, because the speed is worked out from the nodes
        // actually visited.
        totalNodes += nodes;
        ownSeconds += own;
        peerSeconds += peer;
        std::printf("%-4zu %5d %12llu %9.3fs %9.1f", i + 1, c.Depth,
                    static_cast<unsigned long long>(nodes), own, nodes / own / 1e6);
        // The peer's output is waited for but its count is not read, so its rate uses our own node
        // count for the same tree.
        if (compare) std::printf(" %9.3fs %9.1f", peer, nodes / peer / 1e6);
        std::printf("%s\n", correct ? "" : "  WRONG COUNT");
    }
    std::printf("total %llu nodes: ravenmoor %.3f s, %.1f Mnps",
                static_cast<unsigned long long>(totalNodes), ownSeconds,
                totalNodes / ownSeconds / 1e6);
    if (compare) {
        // Both engines are credited with the same nodes, so the ratio of speeds is the inverse
        // ratio of times: 4 s for ours against 2 s for the peer gives 0.500, and above 1 ours is
        // the faster.
        std::printf("; stockfish %.3f s, %.1f Mnps; ratio %.3f", peerSeconds,
                    totalNodes / peerSeconds / 1e6, peerSeconds / ownSeconds);
        stockfish.Stop();
    }
    std::printf("\n");
    // Exit code 0 means every count matched and 1 a wrong count or a refused FEN; 2 was returned
    // earlier when there was nothing to run.
    return allCorrect ? 0 : 1;
}
