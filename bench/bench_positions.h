#pragma once
// The fixed positions of the benchmarks and the search of one of them. The positions come from
// a file in the form BENCH reads ("bench.in": one FEN per line, the text SETBOARD takes; empty
// lines and lines beginning with ";" are skipped). Each position is searched as the engine's own
// turn searches it (RootSearch of the thinking driver), from a new game in that position with
// empty tables and killers, so its node count is the same in every run of one build: summed over
// the file, the search's signature.

#include <cstdint>
#include <string>
#include <vector>

struct BenchPosition {
    std::string Kind;  // the text of the last ";" line before it ("middlegame")
    std::string Fen;
};

// The positions of a bench.in file in file order; false (and a message on stderr) when the
// file cannot be read or holds no position.
bool ReadBenchPositions(const std::string& path, std::vector<BenchPosition>& positions);
// Built-in settings and parameters, the hash tables allocated, no output: the engine every
// benchmark run starts from.
void PrepareBenchEngine();
// Searches one position to `depth` with the engine to move, as a depth level ("SD depth") has
// it search; the nodes searched. False for a FEN the set-up refuses.
bool SearchBenchPosition(const std::string& fen, int depth, std::uint64_t& nodes);
