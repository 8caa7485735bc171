// The bench tripwire: searches every position of bench.in to the depth the signature file names
// and compares the node total with the signature kept there. A refactor must leave the total
// alone; a change that alters the search updates the signature file in the same commit and
// quotes the new total in its message ("Bench: N").
//
// Usage: signature <bench.in> <signature file>
// Prints "Bench: N"; exit code 0 when N is the signature, 1 when it is not, 2 when a file is
// missing or wrong.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_positions.h"
#include "params/parameters.h"

namespace {

// The signature file: "depth N", "nodes N" and "classic N" lines; lines beginning with "#" are
// comments. "classic" is the total with every search addition switched off.
struct Signature {
    int Depth = 0;
    std::uint64_t Nodes = 0;
    std::uint64_t Classic = 0;
};

bool ReadSignature(const std::string& path, Signature& signature) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "depth") words >> signature.Depth;
        if (key == "nodes") words >> signature.Nodes;
        if (key == "classic") words >> signature.Classic;
    }
    if (signature.Depth > 0 && signature.Nodes > 0 && signature.Classic > 0) return true;
    std::fprintf(stderr, "%s: no \"depth\", \"nodes\" and \"classic\" lines\n", path.c_str());
    return false;
}

// The node total of every position at the depth; 0 for a position that cannot be set up.
std::uint64_t BenchTotal(const std::vector<BenchPosition>& positions, int depth) {
    std::uint64_t total = 0;
    for (const BenchPosition& position : positions) {
        std::uint64_t nodes = 0;
        if (!SearchBenchPosition(position.Fen, depth, nodes)) {
            std::fprintf(stderr, "bad FEN: %s\n", position.Fen.c_str());
            return 0;
        }
        total += nodes;
    }
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: signature <bench.in> <signature file>\n");
        return 2;
    }
    std::vector<BenchPosition> positions;
    Signature signature;
    if (!ReadBenchPositions(argv[1], positions) || !ReadSignature(argv[2], signature)) return 2;

    PrepareBenchEngine();
    const std::uint64_t total = BenchTotal(positions, signature.Depth);
    if (total == 0) return 2;
    // The classic search: every addition off, which must count exactly as it always has.
    SwitchAdditionsOff();
    const std::uint64_t classic = BenchTotal(positions, signature.Depth);
    if (classic == 0) return 2;
    std::printf("Bench: %llu\n", static_cast<unsigned long long>(total));
    std::printf("Classic: %llu\n", static_cast<unsigned long long>(classic));
    bool same = true;
    if (total != signature.Nodes) {
        same = false;
        std::printf(
            "the signature in %s is %llu: the search has changed. If that was meant, put the new\n"
            "total there and quote it in the commit message as \"Bench: %llu\".\n",
            argv[2], static_cast<unsigned long long>(signature.Nodes),
            static_cast<unsigned long long>(total));
    }
    if (classic != signature.Classic) {
        same = false;
        std::printf(
            "with every search addition off the total is %llu, not %llu: the classic search has\n"
            "changed, which no addition may do.\n",
            static_cast<unsigned long long>(classic),
            static_cast<unsigned long long>(signature.Classic));
    }
    return same ? 0 : 1;
}
