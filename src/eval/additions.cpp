#include "eval/additions.h"

#include <algorithm>
#include <cstdlib>

#include "board/position.h"
#include "eval/eval_state.h"
#include "params/parameters.h"
#include "shell/system_facts.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// Ranks 4 to 6 seen from each side.
constexpr Bitboard OutpostRanks[2] = {0x0000FFFFFF000000ULL, 0x000000FFFFFF0000ULL};

// Beyond this many units an attack counts no more: the penalty stays within the lazy margins'
// reach.
constexpr int MostAttackUnits = 60;

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

// For each side and square: the squares on the neighbouring files ahead of it (from the side's
// point of view), where an enemy pawn could one day attack it from.
using SpanTable = std::array<std::array<Bitboard, 64>, 2>;
constexpr SpanTable MakeAttackSpans() {
    SpanTable table{};
    for (int us = 0; us < 2; ++us)
        for (int square = 0; square < 64; ++square) {
            const int file = square % 8, rank = square / 8;
            for (int r = 0; r < 8; ++r) {
                if (us == 0 ? r <= rank : r >= rank) continue;
                if (file > 0) table[us][square] |= SquareBit(8 * r + file - 1);
                if (file < 7) table[us][square] |= SquareBit(8 * r + file + 1);
            }
        }
    return table;
}
constexpr SpanTable AttackSpans = MakeAttackSpans();

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

[[gnu::always_inline]] inline int MobilityScore(const EvalAdditionWeights& weights) {
    const auto& white = MobilityCount[0];
    const auto& black = MobilityCount[1];
    return (white[Knight] - black[Knight]) * weights.KnightMobility +
           (white[Bishop] - black[Bishop]) * weights.BishopMobility +
           (white[Rook] - black[Rook]) * weights.RookMobility +
           (white[Queen] - black[Queen]) * weights.QueenMobility;
}

[[gnu::always_inline]] inline int Count(Bitboard set) { return __builtin_popcountll(set); }

// The enemy pieces (not pawns) one side attacks that no man of their own side guards.
[[gnu::always_inline]] inline int HangingCount(int us) {
    const auto& theirs = KindSquares[1 - us];
    const Bitboard pieces = theirs[Knight] | theirs[Bishop] | theirs[Rook] | theirs[Queen];
    return Count(pieces & ControlledSquares[us] & ~ControlledSquares[1 - us]);
}

// What one side's men threaten of the other's pieces (knights, bishops, rooks, queens): those
// its pawns attack, the rooks and queens its minor pieces attack, the queens its rooks attack,
// and those it attacks that nothing of their own side guards.
[[gnu::always_inline]] inline int ThreatScore(int us) {
    const int them = 1 - us;
    const auto& attacks = AttackedBy[us];
    const auto& theirs = KindSquares[them];
    const Bitboard pieces = theirs[Knight] | theirs[Bishop] | theirs[Rook] | theirs[Queen];
    return Count(pieces & attacks[Pawn]) * ThreatByPawn +
           Count((theirs[Rook] | theirs[Queen]) & (attacks[Knight] | attacks[Bishop])) *
               ThreatByMinor +
           Count(theirs[Queen] & attacks[Rook]) * ThreatByRook +
           (ThreatHanging != 0 ? HangingCount(us) * ThreatHanging : 0);
}

// The checks one side's pieces could give the enemy king from squares they reach that hold
// none of their own men and that the king's side does not guard; each kind counts once.
[[gnu::always_inline]] inline int SafeCheckScore(int us) {
    const int them = 1 - us;
    const Square64 king = Square64Of[PieceList[them][1]];
    const Bitboard occupied = SideSquares[0] | SideSquares[1];
    const Bitboard safe = ~(SideSquares[us] | ControlledSquares[them]);
    const Bitboard diagonal = BishopAttacks(king, occupied) & safe;
    const Bitboard straight = RookAttacks(king, occupied) & safe;
    const auto& attacks = AttackedBy[us];
    int value = 0;
    if (KnightAttacks[king] & safe & attacks[Knight]) value += SafeCheckKnight;
    if (diagonal & attacks[Bishop]) value += SafeCheckBishop;
    if (straight & attacks[Rook]) value += SafeCheckRook;
    if ((diagonal | straight) & attacks[Queen]) value += SafeCheckQueen;
    return value;
}

// One side's knights and bishops on outposts: ranks 4 to 6, guarded by a pawn of their own,
// where no enemy pawn can ever attack them.
[[gnu::always_inline]] inline int OutpostScore(int us) {
    const int them = 1 - us;
    const Bitboard enemyPawns = KindSquares[them][Pawn];
    const Bitboard candidates = OutpostRanks[us] & AttackedBy[us][Pawn];
    int value = 0;
    for (Bitboard men = KindSquares[us][Knight] & candidates; men != 0; men &= men - 1)
        if ((AttackSpans[us][__builtin_ctzll(men)] & enemyPawns) == 0) value += OutpostKnight;
    for (Bitboard men = KindSquares[us][Bishop] & candidates; men != 0; men &= men - 1)
        if ((AttackSpans[us][__builtin_ctzll(men)] & enemyPawns) == 0) value += OutpostBishop;
    return value;
}

// The terms of the middlegame, counted with the popcount instruction where the processor has
// it (the copy compiled for it below); without it every count is a library call.
[[gnu::always_inline]] inline int MiddlegameAdditionTerms() {
    int value = 0;
    if (PieceMobility) value += MobilityScore(MgAdd);
    if (KingAttack) {
        // With KingAttackNeedsQueen an attack without the queen counts for nothing.
        const bool white = !KingAttackNeedsQueen || QueenCount[0] > 0;
        const bool black = !KingAttackNeedsQueen || QueenCount[1] > 0;
        if (white) value += KingAttackPenalty(KingAttackUnits[0], KingAttackers[0]);
        if (black) value -= KingAttackPenalty(KingAttackUnits[1], KingAttackers[1]);
    }
    if (Threats) {
        value += ThreatScore(0) - ThreatScore(1);
        // The side to move can take what hangs at once. (Both hanging weights are 0 by
        // default: the count is skipped then.)
        if (ThreatHangingOnMove != 0) {
            const int mover = SideIndex(SideToMove);
            const int hanging = HangingCount(mover) * ThreatHangingOnMove;
            value += mover == 0 ? hanging : -hanging;
        }
    }
    if (SafeChecks) value += SafeCheckScore(0) - SafeCheckScore(1);
    if (Outposts) value += OutpostScore(0) - OutpostScore(1);
    return value;
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("popcnt")]] int MiddlegameAdditionsWithPopcount() {
    return MiddlegameAdditionTerms();
}
#endif
int MiddlegameAdditionsPortable() { return MiddlegameAdditionTerms(); }

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

int MiddlegameAdditions() {
#if defined(__x86_64__) || defined(__i386__)
    if (ProcessorHasPopcount()) return MiddlegameAdditionsWithPopcount();
#endif
    return MiddlegameAdditionsPortable();
}

int EndgameAdditions() {
    if (!PieceMobility) return 0;
    CountMobility();
    return MobilityScore(EgAdd);
}

int EndgameScale() {
    if (!EndgameScaling) return 64;
    const int material = MaterialBalance[Ply];
    // The balance is the side to move's.
    const int mover = SideIndex(SideToMove);
    const int stronger = material > 0 ? mover : 1 - mover;
    const auto& strong = KindSquares[stronger];
    const auto& weak = KindSquares[1 - stronger];
    // The stronger side without pawns, at most a minor piece ahead in pieces: hard to win. (With
    // the material even neither side is the stronger, and the score is left alone.)
    if (material != 0 && strong[Pawn] == 0) {
        const int lead = std::abs(material) + PawnValue * Count(weak[Pawn]);
        if (lead <= BishopValue && (strong[Knight] | strong[Bishop] | strong[Rook] | strong[Queen]))
            return NoPawnsScale;
    }
    // A bishop each, on squares of other colours, and nothing else but pawns.
    constexpr Bitboard Light = 0x55AA55AA55AA55AAULL;
    const Bitboard whiteBishops = KindSquares[0][Bishop], blackBishops = KindSquares[1][Bishop];
    const Bitboard others = KindSquares[0][Knight] | KindSquares[0][Rook] | KindSquares[0][Queen] |
                            KindSquares[1][Knight] | KindSquares[1][Rook] | KindSquares[1][Queen];
    if (others == 0 && Count(whiteBishops) == 1 && Count(blackBishops) == 1 &&
        ((whiteBishops & Light) != 0) != ((blackBishops & Light) != 0))
        return OppositeBishopsScale;
    return 64;
}

int TempoTerm(int side) {
    if (!SideToMoveBonus) return 0;
    return side == SideToMove ? TempoBonus : -TempoBonus;
}

int KingAttackPenalty(int units, int attackers) {
    // A single piece near the king is no attack: it needs help to mate.
    if (attackers < 2) return 0;
    units = std::min(units, MostAttackUnits);
    return KingAttackScale * units * units / 64;
}
