// The evaluation micro-benchmark: the full static evaluation (no lazy cut) of a fixed set of
// middlegame and endgame positions, one benchmark per position, reported as evaluations per
// second. "hash hit" evaluates with the pawn score found in the pawn hash, as most evaluations
// in a search do; "hash miss" changes the search age before every call, so the pawn score is
// computed afresh each time.
//
// Usage: eval_bench [Google Benchmark flags], e.g. --benchmark_filter=miss

#include <benchmark/benchmark.h>

#include <array>

#include "board/fen.h"
#include "board/position.h"
#include "board/score.h"
#include "eval/evaluate.h"
#include "eval/pawn_hash.h"
#include "params/parameters.h"
#include "shell/channels.h"

namespace {

struct BenchPosition {
    const char* Name;
    const char* Fen;
};

constexpr std::array<BenchPosition, 12> Positions = {{
    {"mg opening", "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"},
    {"mg queen's gambit", "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 8"},
    {"mg sicilian", "r1b1k2r/2qnbppp/p2ppn2/1p4B1/3NPP2/2N2Q2/PPP3PP/2KR1B1R w kq - 0 11"},
    {"mg castled", "2rq1rk1/pp1bppbp/3p1np1/4n3/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 0 12"},
    {"mg closed", "r2q1rk1/1b1nbppp/pp1ppn2/8/2PNP3/1PN1B3/P3BPPP/R2Q1RK1 w - - 0 11"},
    {"mg attack", "r4rk1/1bq1bppp/p2ppn2/1p6/3NPP2/P1NB1Q2/1PP3PP/R4R1K w - - 0 15"},
    {"eg rooks", "8/5pk1/6p1/3P4/2K5/8/5rPP/4R3 w - - 0 40"},
    {"eg minor pieces", "8/3k1p2/2p1bnp1/p1P5/1p1N4/1P2B1P1/P4PK1/8 b - - 0 35"},
    {"eg queens", "6k1/5pp1/7p/3q4/8/1Q5P/5PP1/6K1 w - - 0 38"},
    {"eg pawns", "8/5pk1/6p1/3P4/2K5/8/6PP/8 w - - 0 40"},
    {"eg passed pawns", "8/1p6/p1k5/P1P5/2K5/8/8/8 w - - 0 50"},
    {"eg rook and bishop", "4r1k1/1p3ppp/p7/8/8/1B3P2/PP4PP/4R1K1 w - - 0 25"},
}};

void SetUp(const BenchPosition& position) {
    OutputEnabled = false;
    ResetParameters();
    NewGamePosition();
    FillSquareWeights();
    if (PawnHashEntries() < 2) AllocatePawnHash(131072);
    SetupFromFen(position.Fen);
    ComputeKeys(0);
    ClearPawnHash();
}

void EvaluateWithHashHit(benchmark::State& state) {
    const BenchPosition& position = Positions[state.range(0)];
    SetUp(position);
    for (auto _ : state) benchmark::DoNotOptimize(Evaluate(-MateScore, MateScore, SideToMove));
    state.SetLabel(position.Name);
    state.SetItemsProcessed(state.iterations());
}

void EvaluateWithHashMiss(benchmark::State& state) {
    const BenchPosition& position = Positions[state.range(0)];
    SetUp(position);
    for (auto _ : state) {
        ++HashAge;  // the stored entry belongs to another search now
        benchmark::DoNotOptimize(Evaluate(-MateScore, MateScore, SideToMove));
    }
    state.SetLabel(position.Name);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(EvaluateWithHashHit)->DenseRange(0, Positions.size() - 1)->Name("eval/hash hit");
BENCHMARK(EvaluateWithHashMiss)->DenseRange(0, Positions.size() - 1)->Name("eval/hash miss");

}  // namespace

BENCHMARK_MAIN();
