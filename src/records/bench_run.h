#pragma once
// The benchmark (BENCH): fixed engine settings, every position of "bench.in" searched to depth
// 10 as GO searches it, and a report of the elapsed time, the speed and the search
// counters summed over the positions in "bench.out", followed by the whole log of the run. Then
// the program ends.
//
// "bench.in" holds one FEN a line (the text SETBOARD takes); empty lines and lines beginning
// with ";" are skipped. It is read from the program's folder, or from beside the executable,
// where the build puts the engine's own. Every position is searched from empty tables and
// empty move-ordering hints, so the node total depends on the build alone: the same on every
// run and every machine, and the search's signature.

#include <string>

constexpr const char* BenchInputName = "bench.in";
constexpr const char* BenchOutputName = "bench.out";
// The depth every position is searched to.
constexpr int BenchDepth = 10;

// BENCH. Without "bench.in" it only answers and returns; otherwise it ends the program.
void RunBenchmark();
