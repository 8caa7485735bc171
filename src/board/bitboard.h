#pragma once
// Sets of playing squares as 64-bit words (bit n is Square64 n: a1 = 0, h1 = 7, h8 = 63), for
// the routines that ask about many squares at once, such as the evaluation's square control.
// The mailbox board stays the position's one model; these sets are worked out from it.
//
// The squares a sliding piece attacks come from fixed rays: the first occupied square along a
// ray ends it (the lowest set bit for the rays towards h8, the highest for those towards a1), and
// the part of the ray beyond it is cut off with the ray that starts there.

#include <array>
#include <cstdint>

#include "board/position.h"

using Bitboard = std::uint64_t;

constexpr Bitboard SquareBit(Square64 square) { return Bitboard{1} << square; }

constexpr Bitboard FileABits = 0x0101010101010101ULL;
constexpr Bitboard FileHBits = FileABits << 7;

// Ray directions: the first four run towards h8 (higher Square64 numbers), the others towards a1.
enum RayDirection { North, East, NorthEast, NorthWest, South, West, SouthWest, SouthEast };

namespace bitboard_tables {

struct Step {
    int File, Rank;
};
constexpr Step RaySteps[8] = {{0, 1}, {1, 0}, {1, 1}, {-1, 1}, {0, -1}, {-1, 0}, {-1, -1}, {1, -1}};
constexpr Step KnightJumps[8] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                 {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};

constexpr bool OnBoard(int file, int rank) {
    return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}

constexpr std::array<std::array<Bitboard, 64>, 8> MakeRays() {
    std::array<std::array<Bitboard, 64>, 8> rays{};
    for (int d = 0; d < 8; ++d)
        for (int s = 0; s < 64; ++s) {
            int file = s % 8 + RaySteps[d].File, rank = s / 8 + RaySteps[d].Rank;
            for (; OnBoard(file, rank); file += RaySteps[d].File, rank += RaySteps[d].Rank)
                rays[d][s] |= SquareBit(8 * rank + file);
        }
    return rays;
}

template <std::size_t N>
constexpr std::array<Bitboard, 64> MakeSteps(const Step (&steps)[N]) {
    std::array<Bitboard, 64> table{};
    for (int s = 0; s < 64; ++s)
        for (const Step& step : steps) {
            const int file = s % 8 + step.File, rank = s / 8 + step.Rank;
            if (OnBoard(file, rank)) table[s] |= SquareBit(8 * rank + file);
        }
    return table;
}

}  // namespace bitboard_tables

// Squares along each ray from a square to the edge, the square itself not included.
inline constexpr std::array<std::array<Bitboard, 64>, 8> Rays = bitboard_tables::MakeRays();
// Squares a knight or a king on a square attacks.
inline constexpr std::array<Bitboard, 64> KnightAttacks =
    bitboard_tables::MakeSteps(bitboard_tables::KnightJumps);
inline constexpr std::array<Bitboard, 64> KingAttacks =
    bitboard_tables::MakeSteps(bitboard_tables::RaySteps);

// The first occupied square along a ray from `square`, or -1 when the ray is empty to the edge.
template <RayDirection Direction>
inline int FirstOnRay(Square64 square, Bitboard occupied) {
    const Bitboard blockers = Rays[Direction][square] & occupied;
    if (blockers == 0) return -1;
    return Direction <= NorthWest ? __builtin_ctzll(blockers) : 63 - __builtin_clzll(blockers);
}

// The squares of one ray a slider on `square` attacks: up to and including the first occupied.
// Without a branch: a ray towards h8 that meets no man is cut at h8, one towards a1 at a1, and
// from those corners every ray of these directions is empty, so the cut takes nothing away.
template <RayDirection Direction>
inline Bitboard RayAttacks(Square64 square, Bitboard occupied) {
    const Bitboard ray = Rays[Direction][square];
    const Bitboard blockers = ray & occupied;
    const int first = Direction <= NorthWest ? __builtin_ctzll(blockers | SquareBit(63))
                                             : 63 - __builtin_clzll(blockers | SquareBit(0));
    return ray ^ Rays[Direction][first];
}
static_assert(Rays[North][63] == 0 && Rays[East][63] == 0 && Rays[NorthEast][63] == 0 &&
              Rays[NorthWest][63] == 0 && Rays[South][0] == 0 && Rays[West][0] == 0 &&
              Rays[SouthWest][0] == 0 && Rays[SouthEast][0] == 0);

inline Bitboard BishopAttacks(Square64 square, Bitboard occupied) {
    return RayAttacks<NorthEast>(square, occupied) | RayAttacks<NorthWest>(square, occupied) |
           RayAttacks<SouthWest>(square, occupied) | RayAttacks<SouthEast>(square, occupied);
}

inline Bitboard RookAttacks(Square64 square, Bitboard occupied) {
    return RayAttacks<North>(square, occupied) | RayAttacks<East>(square, occupied) |
           RayAttacks<South>(square, occupied) | RayAttacks<West>(square, occupied);
}

// Squares a piece of the kind (knight, bishop, rook, queen, king) attacks from a square.
inline Bitboard PieceAttacks(int kind, Square64 square, Bitboard occupied) {
    switch (kind) {
        case Knight:
            return KnightAttacks[square];
        case Bishop:
            return BishopAttacks(square, occupied);
        case Rook:
            return RookAttacks(square, occupied);
        case Queen:
            return BishopAttacks(square, occupied) | RookAttacks(square, occupied);
        case King:
            return KingAttacks[square];
        default:
            return 0;
    }
}
