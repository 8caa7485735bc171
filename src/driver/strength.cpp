#include "driver/strength.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "driver/thinking.h"
#include "search/search.h"
#include "search/statistics.h"
#include "search/threads.h"
#include "shell/settings.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// Polls this often at least during a limited turn, so the budget is not overshot by much.
constexpr int LeastPollInterval = 64;

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

// The calibration points, by rising Elo: each point's Elo is the rating its plan measured in
// matches (README, "The strength limit"). Between two points the budget is interpolated on a
// log scale (each doubling of the nodes is worth about the same Elo), the spread linearly.
struct PlanPoint {
    int Elo;
    double Nodes;
    int Noise;
};
constexpr std::array<PlanPoint, 8> PlanPoints{{
    {725, 500, 50},
    {950, 1200, 30},
    {1175, 3000, 20},
    {1400, 7000, 15},
    {1650, 15000, 10},
    {1750, 30000, 5},
    {2000, 60000, 0},
    {2125, 250000, 0},
}};

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

namespace {

bool active = false;
std::uint64_t budget = 0;
int noise = 0;
std::uint64_t turnSeed = 0;

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The source of the turns' seeds: unpredictable, unless a test fixed it.
std::mt19937_64& SeedSource() {
    static std::mt19937_64 source{std::random_device{}()};
    return source;
}

std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

StrengthPlan PlanForElo(int elo) {
    elo = std::clamp(elo, LowestStrengthElo, HighestStrengthElo);
    const PlanPoint* upper = PlanPoints.data();
    while (upper->Elo < elo && upper != &PlanPoints.back()) ++upper;
    if (upper == PlanPoints.data() || upper->Elo == elo)
        return {static_cast<std::uint64_t>(upper->Nodes), upper->Noise};
    const PlanPoint* lower = upper - 1;
    const double t = static_cast<double>(elo - lower->Elo) / (upper->Elo - lower->Elo);
    const double nodes = std::exp(std::log(lower->Nodes) * (1 - t) + std::log(upper->Nodes) * t);
    const double spread = lower->Noise * (1 - t) + upper->Noise * t;
    return {static_cast<std::uint64_t>(std::lround(nodes)), static_cast<int>(std::lround(spread))};
}

LimitedTurn::LimitedTurn() {
    if (!LimitStrength) return;
    const StrengthPlan plan = PlanForElo(StrengthElo);
    active = true;
    budget = plan.Nodes;
    noise = plan.Noise;
    turnSeed = SeedSource()();
    ShortenPollInterval(
        std::max(LeastPollInterval, static_cast<int>(std::min<std::uint64_t>(budget / 8, 1 << 20))));
}

LimitedTurn::~LimitedTurn() { active = false; }

bool StrengthLimitActive() { return active; }

bool StrengthBudgetSpent() { return active && Iteration >= 2 && SearchNodes() >= budget; }

int RootMoveBonus(const Move& move) {
    if (!active || noise == 0) return 0;
    const std::uint64_t key = static_cast<std::uint64_t>(move.From) |
                              static_cast<std::uint64_t>(move.To) << 8 |
                              static_cast<std::uint64_t>(move.Promotion) << 16;
    const std::uint64_t draw = Mix(turnSeed ^ Mix(key));
    return static_cast<int>(draw % static_cast<std::uint64_t>(2 * noise + 1)) - noise;
}

void SeedStrengthNoise(std::uint64_t seed) { SeedSource().seed(seed); }
