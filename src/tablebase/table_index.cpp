/*
 * Converts material counts to table numbers and positions to packed indices, and back again. Both
 * directions rest on the same two orders: base-4 digits with the first count lowest, and six-bit
 * squares with the first king lowest. Packing and unpacking begin by decoding the table number,
 * because the counts tell them how many fields follow the kings. The routines keep no state, and a
 * failure is reported through the return value.
 */
#include "tablebase/table_index.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr int SquareBits = 6;
constexpr int SlotsPerKind = 3;  // slots of one kind in a square array
constexpr int KingSlot = 15;

// ---- Private helpers -------------------------------------------------------------------------

// The rank-1 square of a square's file: the mark of a pawn that may be taken en passant.
inline int EnPassantMark(int square) { return square & 7; }

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

int TableNumberOf(const std::int32_t counters[2 * CountedKinds]) {
    // Running from the last counter down leaves the first one as the lowest digit. One rook (slot
    // 3) against one pawn (slot 5) gives 64 + 1024 = 1088, so the number is 1089. The added one
    // keeps 0 free to mean failure.
    int number = 0;
    for (int i = 2 * CountedKinds - 1; i >= 0; --i) {
        if (counters[i] < 0 || counters[i] > 3) return 0;
        number = number * 4 + counters[i];
    }
    return number + 1;
}

bool MaterialOfTable(int table, TableMaterial& material) {
    if (table < 1 || table > MaxTableNumber) return false;
    // Undoes the added one and then peels digits from the low end, so the loops must run in
    // counter order.
    int digits = table - 1;
    for (int side = 0; side < 2; ++side) {
        for (int kind = 0; kind < CountedKinds; ++kind) {
            material.Count[side][kind] = digits % 4;
            digits /= 4;
        }
    }
    return true;
}

int MenBesidesKings(const TableMaterial& material) {
    int men = 0;
    for (const auto& side : material.Count)
        for (int count : side) men += count;
    return men;
}

std::int32_t PackPositionIndex(int table, int side, const std::int32_t* first,
                               const std::int32_t* second, int enPassant, bool exchanged) {
    TableMaterial material;
    if (!MaterialOfTable(table, material) || MenBesidesKings(material) > MaxIndexedMen)
        return InvalidPositionIndex;
    if (side != 0 && side != 1) return InvalidPositionIndex;
    // XOR with 56 flips the three rank bits and keeps the file: a1 (0) becomes a8 (56).
    const int mirror = exchanged ? 56 : 0;
    const std::int32_t* lists[2] = {first, second};

    // The pawn that has just moved two squares stands in front of the en-passant target, seen
    // from the side that may take it: it belongs to the side not to move.
    int markedSide = -1, markedSquare = -1;
    // The target is mirrored like the men before its rank is tested. With side 0 to move and
    // target 44, the pawn is on 36 and will be stored as 4. A target on another rank sets no mark.
    if (enPassant >= 0 && enPassant < 64) {
        const int target = enPassant ^ mirror;
        if (side == 0 && target >= 40 && target < 48) {
            markedSide = 1;
            markedSquare = target - 8;
        } else if (side == 1 && target >= 16 && target < 24) {
            markedSide = 0;
            markedSquare = target + 8;
        }
    }

    std::uint32_t index = 0;
    int shift = 0;
    // Fields are laid down from the low bits upwards. At most five of them are put, so the index
    // stays below 2^30 and is never negative as a signed number.
    auto put = [&](std::int32_t square) {
        index |= static_cast<std::uint32_t>(square) << shift;
        shift += SquareBits;
    };
    for (const std::int32_t* list : lists) {
        if (list[KingSlot] < 0 || list[KingSlot] > 63) return InvalidPositionIndex;
        put(list[KingSlot] ^ mirror);
    }
    for (int s = 0; s < 2; ++s) {
        for (int kind = 0; kind < CountedKinds; ++kind) {
            for (int j = 0; j < material.Count[s][kind]; ++j) {
                const std::int32_t raw = lists[s][SlotsPerKind * kind + j];
                if (raw < 0 || raw > 63) return InvalidPositionIndex;
                int square = raw ^ mirror;
                // The comparison uses the mirrored square, because the marked square was worked
                // out after mirroring too.
                if (kind + 1 == TablePawn && s == markedSide && square == markedSquare)
                    square = EnPassantMark(square);
                put(square);
            }
        }
    }
    return static_cast<std::int32_t>(index);
}

bool UnpackPositionIndex(int table, int side, std::int64_t index, TablePosition& position) {
    TableMaterial material;
    if (!MaterialOfTable(table, material)) return false;
    const int men = MenBesidesKings(material);
    if (men > MaxIndexedMen || (side != 0 && side != 1)) return false;
    // The limit depends on the table: with one man besides the kings there are three fields, so
    // the index must be below 2^18 = 262144.
    if (index < 0 || index >= (std::int64_t{1} << (SquareBits * (2 + men)))) return false;

    // Consumes the index from the low end, so the calls must come in the order in which the fields
    // were packed.
    auto take = [&index]() {
        const int square = static_cast<int>(index & 63);
        index >>= SquareBits;
        return square;
    };
    position.EnPassant = NoEnPassantSquare;
    for (int s = 0; s < 2; ++s) {
        position.Count[s] = 1;
        position.Square[s][0] = take();
        position.Kind[s][0] = TableKing;
    }
    std::uint64_t taken =
        (std::uint64_t{1} << position.Square[0][0]) | (std::uint64_t{1} << position.Square[1][0]);
    if (position.Square[0][0] == position.Square[1][0]) return false;
    for (int s = 0; s < 2; ++s) {
        for (int kind = 0; kind < CountedKinds; ++kind) {
            for (int j = 0; j < material.Count[s][kind]; ++j) {
                int square = take();
                if (kind + 1 == TablePawn) {
                    if (square >= 56) return false;
                    if (square < 8) {
                        // The pawn that may be taken en passant, marked by its file.
                        if (position.EnPassant != NoEnPassantSquare) return false;
                        // A marked pawn must belong to the side not to move. With side 0 to move,
                        // a field of 4 yields target 44 and a pawn on 36, the reverse of the
                        // packing.
                        if (s == 1 && side == 0) {
                            position.EnPassant = 40 + square;
                            square += 32;
                        } else if (s == 0 && side == 1) {
                            position.EnPassant = 16 + square;
                            square += 24;
                        } else {
                            return false;
                        }
                    }
                }
                // The overlap test comes after a marked pawn has been put back on its real square;
                // testing the raw field would compare the wrong square.
                const std::uint64_t bit = std::uint64_t{1} << square;
                if (taken & bit) return false;
                taken |= bit;
                const int n = position.Count[s]++;
                position.Square[s][n] = square;
                position.Kind[s][n] = kind + 1;
            }
        }
    }
    return true;
}
