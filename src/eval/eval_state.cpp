#include "eval/eval_state.h"

#include "params/parameters.h"
#include "shell/system_facts.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// The squares of the two weights besides the plain one (see FillSquareWeights).
constexpr Bitboard CentreBits = SquareBit(27) | SquareBit(28) | SquareBit(35) | SquareBit(36);
constexpr Bitboard RingBits = SquareBit(19) | SquareBit(20) | SquareBit(26) | SquareBit(29) |
                              SquareBit(34) | SquareBit(37) | SquareBit(43) | SquareBit(44);

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

// The population count of a set: one instruction where the processor has it (the maps are
// built by a copy compiled for it), a portable sequence otherwise.
[[gnu::always_inline]] inline int Count(Bitboard set) { return __builtin_popcountll(set); }

// What one side's attacks add up to: the squares covered, the attacks counted per square on
// each weight's squares, and those on the nine squares around the enemy king.
struct ControlTally {
    Bitboard zone;  // the enemy king's square and its neighbours
    Bitboard covered = 0;
    int squares = 0, ring = 0, centre = 0, zoneAttacks = 0;

    [[gnu::always_inline]] void Add(Bitboard attacked) {
        covered |= attacked;
        squares += Count(attacked);
        ring += Count(attacked & RingBits);
        centre += Count(attacked & CentreBits);
        zoneAttacks += Count(attacked & zone);
    }
};

// Pawn captures onto the border squares beside the board that lie next to a king: for each
// side and king square, the squares from which a pawn of that side makes one such capture and
// those from which it makes two. In a game only a pawn on the a- or h-file next to the king's
// rank makes one; a set-up may put pawns on the first and last rank as well.
struct BorderCaptureSquares {
    Bitboard Once, Twice;
};
using BorderCaptureTable = std::array<std::array<BorderCaptureSquares, 64>, 2>;
constexpr BorderCaptureTable MakeBorderCaptureSquares() {
    BorderCaptureTable table{};
    for (int us = 0; us < 2; ++us)
        for (int king = 0; king < 64; ++king)
            for (int from = 0; from < 64; ++from) {
                const Square kingSquare = 10 * (king / 8 + 2) + king % 8 + 1;
                const Square fromSquare = 10 * (from / 8 + 2) + from % 8 + 1;
                const int forward = us == 0 ? 10 : -10;
                int captures = 0;
                for (const Square target : {fromSquare + forward - 1, fromSquare + forward + 1}) {
                    bool nextToKing = false;
                    for (int rankStep = -10; rankStep <= 10; rankStep += 10)
                        for (int fileStep = -1; fileStep <= 1; ++fileStep)
                            if (target == kingSquare + rankStep + fileStep) nextToKing = true;
                    if (nextToKing && !IsPlayingSquare(target)) ++captures;
                }
                if (captures == 1) table[us][king].Once |= SquareBit(from);
                if (captures == 2) table[us][king].Twice |= SquareBit(from);
            }
    return table;
}
constexpr BorderCaptureTable BorderCaptures = MakeBorderCaptureSquares();

// What the additions count of one side's men: the reach of each kind into its mobility area
// and the attack units on the enemy king's squares.
struct ExtrasTally {
    Bitboard area;  // neither the side's own men nor attacked by an enemy pawn
    Bitboard zone;
    Bitboard attackedBy[7] = {};
    int mobility[7] = {};
    int units = 0, attackers = 0;
};

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

thread_local std::array<Bitboard, 2> ControlledSquares{};                // rebuilt by each middlegame evaluation
thread_local std::array<int, 2> KingZoneAttacks{};                      // rebuilt by each middlegame evaluation
thread_local std::array<std::array<std::int8_t, 2>, 120> PawnAttacks{};  // rebuilt by each full evaluation
thread_local std::array<std::array<int, 2>, 10> PawnsOnFile{};
thread_local std::array<std::array<int, 2>, 10> RooksOnFile{};
thread_local std::array<int, 2> PawnCount{};
std::array<int, 120> SquareWeight{};  // filled by FillSquareWeights at each new game
thread_local bool InCheckFlag = false;
thread_local std::array<std::array<int, 7>, 2> MobilityCount{};
thread_local std::array<int, 2> KingAttackUnits{};
thread_local std::array<int, 2> KingAttackers{};
thread_local std::array<std::array<Bitboard, 7>, 2> AttackedBy{};

namespace {

// Weighted control of each side.
thread_local std::array<int, 2> WeightedControl{};

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The captures of a side's pawns onto the border squares next to the enemy king.
[[gnu::always_inline]] inline int BorderZoneAttacks(int us, Square64 king, Bitboard pawns) {
    const BorderCaptureSquares& squares = BorderCaptures[us][king];
    if ((pawns & (squares.Once | squares.Twice)) == 0) return 0;
    return Count(pawns & squares.Once) + 2 * Count(pawns & squares.Twice);
}

// The lowest square of a set (not empty), and the set without it.
[[gnu::always_inline]] inline Square64 LowestSquare(Bitboard set) { return __builtin_ctzll(set); }
[[gnu::always_inline]] inline Bitboard WithoutLowest(Bitboard set) { return set & (set - 1); }

// The squares a side's pawns attack.
[[gnu::always_inline]] inline Bitboard PawnAttackSet(int us, Bitboard pawns) {
    if (us == 0) return ((pawns & ~FileABits) << 7) | ((pawns & ~FileHBits) << 9);
    return ((pawns & ~FileABits) >> 9) | ((pawns & ~FileHBits) >> 7);
}

int KingAttackUnit(int kind) {
    switch (kind) {
        case Knight:
            return KingAttackKnight;
        case Bishop:
            return KingAttackBishop;
        case Rook:
            return KingAttackRook;
        case Queen:
            return KingAttackQueen;
        default:
            return 0;
    }
}

// The attacks of the side's men of one kind (not pawns) added to the tally, and with
// `WithExtras` to what the additions count.
template <int Kind, bool WithExtras>
[[gnu::always_inline]] inline void AddKindControl(ControlTally& tally, ExtrasTally& extras,
                                                  Bitboard men, Bitboard occupied) {
    for (; men != 0; men = WithoutLowest(men)) {
        const Bitboard attacked = PieceAttacks(Kind, LowestSquare(men), occupied);
        tally.Add(attacked);
        if constexpr (WithExtras) extras.attackedBy[Kind] |= attacked;
        if constexpr (WithExtras && Kind != King) {
            extras.mobility[Kind] += Count(attacked & extras.area);
            const Bitboard hits = attacked & extras.zone;
            if (hits != 0) {
                extras.units += KingAttackUnit(Kind) * Count(hits);
                ++extras.attackers;
            }
        }
    }
}

// The maps of one side's men, found from its kind sets; with the control, `occupied` holds every
// man on the board.
template <bool WithControl, bool WithExtras = false>
[[gnu::always_inline]] inline void AddSideMaps(int us, Bitboard occupied) {
    const int forward = us == 0 ? 10 : -10;
    const auto& kinds = KindSquares[us];
    // Counted in locals: the byte-sized pawn attack counts may alias anything, and the compiler
    // would otherwise reload and store the counters at every man.
    const Bitboard pawns = kinds[Pawn];
    int pawnCount = 0, queenCount = 0;
    for (Bitboard set = pawns; set != 0; set = WithoutLowest(set)) {
        const Square64 square64 = LowestSquare(set);
        const Square square = SquareOf64[square64];
        // The two capture squares, border or not.
        ++PawnAttacks[square + forward - 1][us];
        ++PawnAttacks[square + forward + 1][us];
        ++PawnsOnFile[square64 % 8 + 1][us];
        ++pawnCount;
    }
    for (Bitboard set = kinds[Rook]; set != 0; set = WithoutLowest(set))
        ++RooksOnFile[LowestSquare(set) % 8 + 1][us];
    for (Bitboard set = kinds[Queen]; set != 0; set = WithoutLowest(set)) ++queenCount;
    PawnCount[us] = pawnCount;
    QueenCount[us] = queenCount;
    if constexpr (WithControl) {
        const Square64 enemyKing = Square64Of[PieceList[1 - us][1]];
        ControlTally tally{KingAttacks[enemyKing] | SquareBit(enemyKing)};
        ExtrasTally extras;
        if constexpr (WithExtras) {
            extras.area = ~(SideSquares[us] | PawnAttackSet(1 - us, KindSquares[1 - us][Pawn]));
            extras.zone = tally.zone;
        }
        AddKindControl<Knight, WithExtras>(tally, extras, kinds[Knight], occupied);
        AddKindControl<Bishop, WithExtras>(tally, extras, kinds[Bishop], occupied);
        AddKindControl<Rook, WithExtras>(tally, extras, kinds[Rook], occupied);
        AddKindControl<Queen, WithExtras>(tally, extras, kinds[Queen], occupied);
        AddKindControl<King, WithExtras>(tally, extras, kinds[King], occupied);
        if constexpr (WithExtras) {
            for (int kind = 0; kind < 7; ++kind) MobilityCount[us][kind] = extras.mobility[kind];
            KingAttackUnits[us] = extras.units;
            KingAttackers[us] = extras.attackers;
            for (int kind = 0; kind < 7; ++kind) AttackedBy[us][kind] = extras.attackedBy[kind];
            AttackedBy[us][Pawn] = PawnAttackSet(us, pawns);
        }
        // Captures towards the a-file, then towards the h-file.
        if (us == 0) {
            tally.Add((pawns & ~FileABits) << 7);
            tally.Add((pawns & ~FileHBits) << 9);
        } else {
            tally.Add((pawns & ~FileABits) >> 9);
            tally.Add((pawns & ~FileHBits) >> 7);
        }
        const int plain = SquareWeight[A1];
        WeightedControl[us] = plain * tally.squares + (SquareWeight[44] - plain) * tally.ring +
                              (SquareWeight[54] - plain) * tally.centre;
        ControlledSquares[us] = tally.covered;
        KingZoneAttacks[us] = tally.zoneAttacks + BorderZoneAttacks(us, enemyKing, pawns);
    }
}

// Whether the square control also counts what the additions need.
bool ExtrasInMaps() { return PieceMobility || KingAttack || Threats || SafeChecks || Outposts; }

[[gnu::always_inline]] inline void AddControlMaps() {
    const Bitboard occupied = SideSquares[0] | SideSquares[1];
    if (ExtrasInMaps()) {
        AddSideMaps<true, true>(0, occupied);
        AddSideMaps<true, true>(1, occupied);
        return;
    }
    AddSideMaps<true>(0, occupied);
    AddSideMaps<true>(1, occupied);
}

// The mobility alone, for the endgame, whose maps count no control.
[[gnu::always_inline]] inline void CountMobilityOnly() {
    const Bitboard occupied = SideSquares[0] | SideSquares[1];
    for (int us = 0; us < 2; ++us) {
        const Bitboard area =
            ~(SideSquares[us] | PawnAttackSet(1 - us, KindSquares[1 - us][Pawn]));
        for (int kind : {Knight, Bishop, Rook, Queen}) {
            int count = 0;
            for (Bitboard men = KindSquares[us][kind]; men != 0; men = WithoutLowest(men))
                count += Count(PieceAttacks(kind, LowestSquare(men), occupied) & area);
            MobilityCount[us][kind] = count;
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("popcnt")]] void AddControlMapsWithPopcount() { AddControlMaps(); }
[[gnu::target("popcnt")]] void CountMobilityWithPopcount() { CountMobilityOnly(); }
#endif
void AddControlMapsPortable() { AddControlMaps(); }
void CountMobilityPortable() { CountMobilityOnly(); }

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void FillSquareWeights() {
    SquareWeight.fill(0);
    for (Square square = 21; square <= 98; ++square)
        if (IsPlayingSquare(square)) SquareWeight[square] = FieldControlBonus;
    for (Square square : {44, 45, 53, 56, 63, 66, 74, 75})  // d3 e3 c4 f4 c5 f5 d6 e6
        SquareWeight[square] = FieldControlBonus + 1;
    for (Square square : {54, 55, 64, 65})  // d4 e4 d5 e5
        SquareWeight[square] = CenterControlBonus;
}

void BuildEvaluationMaps(bool withControl) {
    PawnAttacks = {};
    PawnsOnFile = {};
    RooksOnFile = {};
    if (!withControl) {
        AddSideMaps<false>(0, 0);
        AddSideMaps<false>(1, 0);
        return;
    }
#if defined(__x86_64__) || defined(__i386__)
    if (ProcessorHasPopcount()) {
        AddControlMapsWithPopcount();
        return;
    }
#endif
    AddControlMapsPortable();
}

void CountMobility() {
#if defined(__x86_64__) || defined(__i386__)
    if (ProcessorHasPopcount()) {
        CountMobilityWithPopcount();
        return;
    }
#endif
    CountMobilityPortable();
}

int SquareControlScore() { return WeightedControl[0] - WeightedControl[1]; }
