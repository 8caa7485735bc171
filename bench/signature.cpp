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

namespace {

// The signature file: "depth N" and "nodes N" lines; lines beginning with "#" are comments.
struct Signature {
    int Depth = 0;
    std::uint64_t Nodes = 0;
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
    }
    if (signature.Depth > 0 && signature.Nodes > 0) return true;
    std::fprintf(stderr, "%s: no \"depth\" and \"nodes\" lines\n", path.c_str());
    return false;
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
    std::uint64_t total = 0;
    for (const BenchPosition& position : positions) {
        std::uint64_t nodes = 0;
        if (!SearchBenchPosition(position.Fen, signature.Depth, nodes)) {
            std::fprintf(stderr, "bad FEN: %s\n", position.Fen.c_str());
            return 2;
        }
        total += nodes;
    }
    std::printf("Bench: %llu\n", static_cast<unsigned long long>(total));
    if (total == signature.Nodes) return 0;
    std::printf(
        "the signature in %s is %llu: the search has changed. If that was meant, put the new\n"
        "total there and quote it in the commit message as \"Bench: %llu\".\n",
        argv[2], static_cast<unsigned long long>(signature.Nodes),
        static_cast<unsigned long long>(total));
    return 1;
}
