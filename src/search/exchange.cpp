#include "search/exchange.h"

#include <algorithm>

#include "board/bitboard.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// The king may take part in an exchange only as its last capture: valued far above the queen,
// a king that takes a defended man loses the exchange outright.
constexpr int KingExchangeValue = 5000;
constexpr int MaxExchangeLength = 32;

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

// The squares a bishop and a rook on the target would reach with the men still in the
// exchange: the sliders that attack it. A man that leaves the exchange opens only the lines it
// stood on, so only those are worked out again.
struct TargetLines {
    Bitboard Diagonal;
    Bitboard Straight;
};

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

inline int ExchangeWorth(int kind) { return kind == King ? KingExchangeValue : PieceValue[kind]; }

// The square of the least valuable man of `side` among `occupied` that attacks `target`, and its
// kind; -1 when there is none. Sliders are looked for along the rays of the occupancy given, so
// a man behind one that has already taken joins in.
Square64 LeastValuableAttacker(Square64 target, int side, Bitboard occupied,
                               const TargetLines& lines, int& kind) {
    const int us = SideIndex(side);
    const auto& kinds = KindSquares[us];
    const Bitboard own = SideSquares[us] & occupied;
    // Pawns of the side that attack the target stand one rank behind it, one file to either side.
    const Square square = SquareOf64[target];
    for (const int offset : {9, 11}) {
        const Square from = square - side * offset;
        if (Board[from] == Pawn * side && (own & SquareBit(Square64Of[from])) != 0) {
            kind = Pawn;
            return Square64Of[from];
        }
    }
    Bitboard found = KnightAttacks[target] & kinds[Knight] & own;
    if (found != 0) {
        kind = Knight;
        return __builtin_ctzll(found);
    }
    const Bitboard diagonal = lines.Diagonal;
    found = diagonal & kinds[Bishop] & own;
    if (found != 0) {
        kind = Bishop;
        return __builtin_ctzll(found);
    }
    const Bitboard straight = lines.Straight;
    found = straight & kinds[Rook] & own;
    if (found != 0) {
        kind = Rook;
        return __builtin_ctzll(found);
    }
    found = (diagonal | straight) & kinds[Queen] & own;
    if (found != 0) {
        kind = Queen;
        return __builtin_ctzll(found);
    }
    found = KingAttacks[target] & kinds[King] & own;
    if (found != 0) {
        kind = King;
        return __builtin_ctzll(found);
    }
    return -1;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

int ExchangeValue(const Move& m) {
    const Square64 target = Square64Of[m.To];
    int side = Board[m.From] > 0 ? White : Black;
    Bitboard occupied = (SideSquares[0] | SideSquares[1]) & ~SquareBit(Square64Of[m.From]);
    // An en-passant victim does not stand on the target square.
    if (m.Ep != 0 && m.Captured != 0) occupied &= ~SquareBit(Square64Of[m.Ep]);
    // gain[d]: what the side that made capture d has won when the exchange stops after it.
    int gain[MaxExchangeLength];
    int onTarget = m.Promotion != 0 ? m.Promotion : KindOf(Board[m.From]);
    gain[0] = PieceValue[m.Captured];
    if (m.Promotion != 0) gain[0] += PieceValue[m.Promotion] - PieceValue[Pawn];
    int depth = 0;
    side = -side;
    TargetLines lines{BishopAttacks(target, occupied), RookAttacks(target, occupied)};
    while (depth + 1 < MaxExchangeLength) {
        int kind = 0;
        const Square64 from = LeastValuableAttacker(target, side, occupied, lines, kind);
        if (from < 0) break;
        ++depth;
        gain[depth] = ExchangeWorth(onTarget) - gain[depth - 1];
        onTarget = kind;
        occupied &= ~SquareBit(from);
        // A pawn, bishop or queen took along a diagonal, a rook or queen along a line; the
        // king along either.
        if (kind == Pawn || kind == Bishop || kind == Queen || kind == King)
            lines.Diagonal = BishopAttacks(target, occupied);
        if (kind == Rook || kind == Queen || kind == King)
            lines.Straight = RookAttacks(target, occupied);
        side = -side;
    }
    // Back from the end: each side takes only when taking beats stopping.
    while (depth > 0) {
        gain[depth - 1] = -std::max(-gain[depth - 1], gain[depth]);
        --depth;
    }
    return gain[0];
}

bool LosesExchange(const Move& m) {
    const int attacker = KindOf(Board[m.From]);
    if (attacker != King && m.Promotion == 0 && PieceValue[attacker] <= PieceValue[m.Captured])
        return false;
    return ExchangeValue(m) < 0;
}

bool WinsByTaking(Square square) {
    const Square64 target = Square64Of[square];
    const Bitboard occupied = SideSquares[0] | SideSquares[1];
    const TargetLines lines{BishopAttacks(target, occupied), RookAttacks(target, occupied)};
    int kind = 0;
    const Square64 from = LeastValuableAttacker(target, SideToMove, occupied, lines, kind);
    if (from < 0) return false;
    Move m{};
    m.From = SquareOf64[from];
    m.To = square;
    m.Captured = KindOf(Board[square]);
    // Whatever follows, the taker may stop after the recapture: taking with a man worth less
    // than the one taken wins at least the difference, with no exchange to work out.
    if (kind != King && PieceValue[kind] < PieceValue[m.Captured]) return true;
    return ExchangeValue(m) > 0;
}
