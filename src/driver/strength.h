#pragma once
// Play below full strength, for people: with LimitStrength on, every turn of the engine (the
// thinking driver's search of its own move) is held to a node budget that shrinks as the Elo
// setting falls, and each root move gets a random bonus of its own, drawn anew every turn, whose
// spread grows as the setting falls. The budget makes the engine see less; the bonus makes it
// take a worse move now and then, more often the lower the setting, while a clearly better move
// still wins. Analysis, pondering, the benchmark and the test runs search at full strength.
//
// The table of budgets and spreads per Elo is calibrated by matches (README, "Strength limit").

#include <cstdint>

#include "board/position.h"

// What one Elo setting plays with: the nodes a turn may search (at least the whole first
// iteration is searched whatever the budget) and the spread of the root moves' bonus, which
// lies in -Noise..Noise centipawns.
struct StrengthPlan {
    std::uint64_t Nodes;
    int Noise;
};
// The plan of an Elo setting (clamped to LowestStrengthElo..HighestStrengthElo).
StrengthPlan PlanForElo(int elo);

// Holds the limit for the search of one turn: from its construction (when LimitStrength is on)
// to its end. The search's poll asks StrengthBudgetSpent, the root search RootMoveBonus.
class LimitedTurn {
public:
    LimitedTurn();
    ~LimitedTurn();
    LimitedTurn(const LimitedTurn&) = delete;
    LimitedTurn& operator=(const LimitedTurn&) = delete;
};
// A limited turn is being searched.
bool StrengthLimitActive();
// The node budget of the limited turn is spent and its first iteration is complete: the turn
// ends with the best move found so far. False outside a limited turn.
bool StrengthBudgetSpent();
// The bonus of a root move in this limited turn, in centipawns (0 outside one).
int RootMoveBonus(const Move& move);
// Makes the bonuses repeatable from here on (tests): every later turn draws from `seed`.
void SeedStrengthNoise(std::uint64_t seed);
