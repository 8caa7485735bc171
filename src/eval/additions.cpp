#include "eval/additions.h"

#include <algorithm>

#include "board/position.h"
#include "eval/eval_state.h"
#include "params/parameters.h"

namespace {

int MobilityScore(const EvalAdditionWeights& weights) {
    const auto& white = MobilityCount[0];
    const auto& black = MobilityCount[1];
    return (white[Knight] - black[Knight]) * weights.KnightMobility +
           (white[Bishop] - black[Bishop]) * weights.BishopMobility +
           (white[Rook] - black[Rook]) * weights.RookMobility +
           (white[Queen] - black[Queen]) * weights.QueenMobility;
}

// Beyond this many units an attack counts no more: the penalty stays within the lazy margins'
// reach.
constexpr int MostAttackUnits = 60;

}  // namespace

int KingAttackPenalty(int units, int attackers) {
    // A single piece near the king is no attack: it needs help to mate.
    if (attackers < 2) return 0;
    units = std::min(units, MostAttackUnits);
    return KingAttackScale * units * units / 64;
}

int MiddlegameAdditions() {
    int value = 0;
    if (PieceMobility) value += MobilityScore(MgAdd);
    if (KingAttack)
        value += KingAttackPenalty(KingAttackUnits[0], KingAttackers[0]) -
                 KingAttackPenalty(KingAttackUnits[1], KingAttackers[1]);
    return value;
}

int EndgameAdditions() {
    if (!PieceMobility) return 0;
    CountMobility();
    return MobilityScore(EgAdd);
}

int TempoTerm(int side) {
    if (!SideToMoveBonus) return 0;
    return side == SideToMove ? TempoBonus : -TempoBonus;
}
