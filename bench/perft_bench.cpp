// The perft benchmark: counts the move trees of the reference positions at their deepest
// listed depths with the engine's own move routines, checks every count, and prints the nodes
// per second. When Stockfish is installed it counts the same trees in the same run (one
// thread), so the two speeds can be compared on one machine at one moment.
//
// Usage: perft_bench [perft.epd] [--max-nodes N] [--no-stockfish]

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

namespace {

struct PerftCase {
    std::string Fen;
    int Depth;
    std::uint64_t Nodes;
};

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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
        while (std::getline(fields, part, ';')) {
            std::istringstream field(part);
            std::string depth;
            std::uint64_t nodes = 0;
            field >> depth >> nodes;
            if (depth.size() > 1 && nodes <= maxNodes)
                deepest = {fen, std::atoi(depth.c_str() + 1), nodes};
        }
        if (deepest.Depth > 0) cases.push_back(deepest);
    }
    return cases;
}

// A Stockfish process on two pipes.
struct Peer {
    pid_t Pid = -1;
    int ToPeer = -1;
    std::FILE* FromPeer = nullptr;

    bool Start(const std::string& program) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return false;
        Pid = fork();
        if (Pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            execlp(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        ToPeer = in[1];
        FromPeer = fdopen(out[0], "r");
        Send("uci");
        Send("setoption name Threads value 1");
        Send("isready");
        return WaitFor("readyok", nullptr);
    }
    void Send(const std::string& line) {
        const std::string text = line + "\n";
        if (write(ToPeer, text.data(), text.size()) < 0) return;
    }
    // Reads lines until one starts with `prefix`; its text goes to `found`.
    bool WaitFor(const std::string& prefix, std::string* found) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, FromPeer)) {
            std::string line(buffer);
            if (line.rfind(prefix, 0) == 0) {
                if (found) *found = line;
                return true;
            }
        }
        return false;
    }
    void Stop() {
        if (Pid <= 0) return;
        Send("quit");
        close(ToPeer);
        std::fclose(FromPeer);
        waitpid(Pid, nullptr, 0);
    }
};

std::string FindStockfish() {
    for (const char* candidate : {"/usr/games/stockfish", "/usr/bin/stockfish"})
        if (access(candidate, X_OK) == 0) return candidate;
    return "";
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

    Peer stockfish;
    const std::string stockfishPath = withStockfish ? FindStockfish() : "";
    const bool compare = !stockfishPath.empty() && stockfish.Start(stockfishPath);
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
            stockfish.Send("isready");
            stockfish.WaitFor("readyok", nullptr);
            start = Clock::now();
            stockfish.Send("go perft " + std::to_string(c.Depth));
            std::string line;
            stockfish.WaitFor("Nodes searched", &line);
            peer = SecondsSince(start);
        }
        const bool correct = nodes == c.Nodes;
        allCorrect = allCorrect && correct;
        totalNodes += nodes;
        ownSeconds += own;
        peerSeconds += peer;
        std::printf("%-4zu %5d %12llu %9.3fs %9.1f", i + 1, c.Depth,
                    static_cast<unsigned long long>(nodes), own, nodes / own / 1e6);
        if (compare) std::printf(" %9.3fs %9.1f", peer, nodes / peer / 1e6);
        std::printf("%s\n", correct ? "" : "  WRONG COUNT");
    }
    std::printf("total %llu nodes: ravenmoor %.3f s, %.1f Mnps",
                static_cast<unsigned long long>(totalNodes), ownSeconds,
                totalNodes / ownSeconds / 1e6);
    if (compare) {
        std::printf("; stockfish %.3f s, %.1f Mnps; ratio %.3f", peerSeconds,
                    totalNodes / peerSeconds / 1e6, peerSeconds / ownSeconds);
        stockfish.Stop();
    }
    std::printf("\n");
    return allCorrect ? 0 : 1;
}
