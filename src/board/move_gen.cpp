// Attack detection, pseudo-legal move generation with ordering scores, the legality filter and
// picking moves in score order. Generation walks the piece lists, never the board.

#include "board/move_gen.h"

#include "board/bitboard.h"
#include "board/position.h"
#include "board/score.h"
#include "params/parameters.h"

// ---- Constants -------------------------------------------------------------------------------

constexpr std::array<int, 16> Directions = {-9, -11, 9,  11, -1,  10,  1,   -10,
                                            19, 21,  12, -8, -19, -21, -12, 8};

namespace {

constexpr int PickedScore = -MateScore;

constexpr int MaxAttackDistance = 77;  // a1 to h8

// The offsets of each kind in the order of Directions.
constexpr int DiagonalSteps[] = {-9, -11, 9, 11};
constexpr int StraightSteps[] = {-1, 10, 1, -10};
constexpr int AllSteps[] = {-9, -11, 9, 11, -1, 10, 1, -10};
constexpr int KnightSteps[] = {19, 21, 12, -8, -19, -21, -12, 8};

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

// What a piece standing a given distance from a square can do to it (index: square - from +
// MaxAttackDistance): the kinds that attack the square from there when nothing stands between,
// and the step of the ray a sliding piece takes. Every distance lies on at most one ray of the
// 10x12 board, and a ray that would wrap round an edge runs into the border first, so walking
// the step settles the question. Knight jumps and king steps never wrap: the border columns
// are two squares wide.
struct AttackLine {
    std::uint8_t Kinds;  // bit k: a piece of kind k
    std::int8_t Step;    // ray step of a sliding attack, 0 for none
};
constexpr std::array<AttackLine, 2 * MaxAttackDistance + 1> MakeAttackLines() {
    std::array<AttackLine, 2 * MaxAttackDistance + 1> table{};
    for (int j = 0; j < 8; ++j) {
        const int offset = Directions[j];
        const int sliders = (1 << Queen) | (1 << (j < 4 ? Bishop : Rook));
        table[offset + MaxAttackDistance].Kinds |= 1 << King;
        for (int k = 1; k <= 7; ++k) {
            table[k * offset + MaxAttackDistance].Kinds |= sliders;
            table[k * offset + MaxAttackDistance].Step = static_cast<std::int8_t>(offset);
        }
    }
    for (int j = 8; j < 16; ++j) table[Directions[j] + MaxAttackDistance].Kinds |= 1 << Knight;
    return table;
}
constexpr std::array<AttackLine, 2 * MaxAttackDistance + 1> AttackLines = MakeAttackLines();

// The last move PickBestMove gave of each ply's list and its score; Index -1 for a new list.
struct LastPick {
    int Index;
    int Score;
};

// Everything one generation needs, gathered once so that appending a move is a few stores.
struct Generator {
    Move* fill;  // next free entry
    int side;    // side to move: +1 or -1
    MovePair pv, killer1, killer2, counter;
    Square recaptureSquare;  // LastTo of the previous ply, or -1 at the root
    int lastCaptureBonus;
    const std::array<int, 7>& share;  // attacker's share: PieceValue / CaptureOrder
    bool history;                     // quiet moves carry their cut-off history

    int Bonus(Square from, Square to) const {
        if (pv.From == from && pv.To == to) return BonusPV;
        if (killer1.From == from && killer1.To == to) return BonusKiller1;
        if (killer2.From == from && killer2.To == to) return BonusKiller2;
        if (counter.From == from && counter.To == to) return BonusCounterMove;
        return 0;
    }
    int Recapture(Square to) const { return to == recaptureSquare ? lastCaptureBonus : 0; }

    void Add(Square from, Square to, int captured, int promotion, int castle, Square ep, int base) {
        *fill++ = Move{from, to, captured, promotion, castle, ep, base + Bonus(from, to)};
    }
    int Quiet(Square from, Square to) const {
        return history ? HistoryOrderingScore(side, from, to) : 0;
    }
    void AddQuiet(Square from, Square to) { Add(from, to, 0, 0, 0, 0, Quiet(from, to)); }
    void AddCapture(Square from, Square to, int attacker, int captured) {
        Add(from, to, captured, 0, 0, 0, PieceValue[captured] - share[attacker] + Recapture(to));
    }
    // Promotions in the order queen, knight, bishop, rook; `onlyQueen` for the tactical list.
    void AddPromotions(Square from, Square to, int captured, bool onlyQueen) {
        static constexpr int Order[4] = {Queen, Knight, Bishop, Rook};
        int extra = captured != 0 ? PieceValue[captured] + Recapture(to) : 0;
        for (int i = 0; i < (onlyQueen ? 1 : 4); ++i)
            Add(from, to, captured, Order[i], 0, 0, PieceValue[Order[i]] - share[Pawn] + extra);
    }
};

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

thread_local std::uint64_t FullGenerations = 0;
thread_local std::uint64_t TacticalGenerations = 0;

namespace {

thread_local std::array<LastPick, PlySlots> LastPicks = [] {
    std::array<LastPick, PlySlots> picks{};
    picks.fill(LastPick{-1, 0});
    return picks;
}();

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The counter move of the move that led to ply p, when the ordering uses them.
MovePair CounterMoveFor(int p) {
    if (!CounterMoveOrdering || p == 0 || LastTo[p] == 0) return MovePair{0, 0};
    return CounterMoveEntry(Board[LastTo[p]], LastTo[p]);
}

// The attacker's shares of the capture scores, PieceValue / CaptureOrder: worked out again only
// when the piece values (a new game) or the factor (a new profile) have changed.
const std::array<int, 7>& CaptureShares() {
    thread_local std::array<int, 7> values{}, shares{};
    thread_local int divisor = 0;
    const int wanted = CaptureOrder != 0 ? CaptureOrder : 1;  // a profile may hold 0
    if (wanted != divisor || values != PieceValue) {
        divisor = wanted;
        values = PieceValue;
        for (int k = 0; k < 7; ++k) shares[k] = values[k] / divisor;
    }
    return shares;
}

// A piece of the opponent that may be captured (not its king, not the border, not own).
inline bool Capturable(PieceCode code, int side) {
    const int signedCode = code * side;  // -1..-5 for a capturable piece; the border is 100
    return signedCode < 0 && signedCode > -King;
}

template <bool Full>
void GeneratePawnMoves(Generator& gen, Square s) {
    const int side = gen.side;
    const int forward = 10 * side;
    // A pawn promotes from its seventh rank and double-steps from its second.
    const bool promoting = side == White ? s >= 81 : s <= 38;
    const bool onHomeRank = side == White ? s <= 38 : s >= 81;
    if (Board[s + forward] == Empty) {
        if (promoting) {
            gen.AddPromotions(s, s + forward, 0, !Full);
        } else if (Full) {
            gen.AddQuiet(s, s + forward);
            if (onHomeRank && Board[s + 2 * forward] == Empty)
                gen.Add(s, s + 2 * forward, 0, 0, 0, s + forward, gen.Quiet(s, s + 2 * forward));
        }
    }
    // Captures towards the h-file side first for White (+11), the a-file side for Black (-11).
    for (int offset : {forward + side, forward - side}) {
        PieceCode target = Board[s + offset];
        if (!Capturable(target, side)) continue;
        if (promoting)
            gen.AddPromotions(s, s + offset, KindOf(target), !Full);
        else
            gen.AddCapture(s, s + offset, Pawn, KindOf(target));
    }
}

// The moves of a piece along its offsets, in their order; along each ray the quiet moves from
// near to far, then the capture that ends it.
template <bool Full, bool Slides, std::size_t N>
inline void GenerateAlong(Generator& gen, Square s, int kind, const int (&offsets)[N]) {
    for (const int offset : offsets) {
        Square to = s + offset;
        if constexpr (Slides) {
            while (Board[to] == Empty) {
                if constexpr (Full) gen.AddQuiet(s, to);
                to += offset;
            }
        } else if (Board[to] == Empty) {
            if constexpr (Full) gen.AddQuiet(s, to);
            continue;
        }
        const PieceCode target = Board[to];
        if (Capturable(target, gen.side)) gen.AddCapture(s, to, kind, KindOf(target));
    }
}

// The capture that ends one ray of a slider, if the first man on it is an enemy piece: the
// ray found in the square sets rather than walked square by square.
template <RayDirection Direction>
inline void AddRayCapture(Generator& gen, Square s, Square64 from, int kind, Bitboard occupied) {
    const int first = FirstOnRay<Direction>(from, occupied);
    if (first < 0) return;
    const Square to = SquareOf64[first];
    const PieceCode target = Board[to];
    if (Capturable(target, gen.side)) gen.AddCapture(s, to, kind, KindOf(target));
}

// The captures of a slider along its rays, in the order of its offsets.
template <RayDirection... Directions>
inline void GenerateRayCaptures(Generator& gen, Square s, int kind, Bitboard occupied) {
    const Square64 from = Square64Of[s];
    (AddRayCapture<Directions>(gen, s, from, kind, occupied), ...);
}

template <bool Full>
void GeneratePieceMoves(Generator& gen, Square s, int kind, Bitboard occupied, Bitboard enemy) {
    if constexpr (!Full) {
        // The tactical list: a slider's rays from the square sets, in the order of its offsets
        // (-9, -11, 9, 11 diagonally; -1, 10, 1, -10 straight); a knight or king with no enemy
        // man in reach has nothing to take.
        switch (kind) {
            case Rook:
                GenerateRayCaptures<West, North, East, South>(gen, s, Rook, occupied);
                return;
            case Bishop:
                GenerateRayCaptures<SouthEast, SouthWest, NorthWest, NorthEast>(gen, s, Bishop,
                                                                                occupied);
                return;
            case Queen:
                GenerateRayCaptures<SouthEast, SouthWest, NorthWest, NorthEast, West, North, East,
                                    South>(gen, s, Queen, occupied);
                return;
            case Knight:
                if ((KnightAttacks[Square64Of[s]] & enemy) == 0) return;
                break;
            case King:
                if ((KingAttacks[Square64Of[s]] & enemy) == 0) return;
                break;
            default:
                return;
        }
    }
    switch (kind) {
        case Rook:
            GenerateAlong<Full, true>(gen, s, Rook, StraightSteps);
            break;
        case Bishop:
            GenerateAlong<Full, true>(gen, s, Bishop, DiagonalSteps);
            break;
        case Knight:
            GenerateAlong<Full, false>(gen, s, Knight, KnightSteps);
            break;
        case Queen:
            GenerateAlong<Full, true>(gen, s, Queen, AllSteps);
            break;
        case King:
            GenerateAlong<Full, false>(gen, s, King, AllSteps);
            break;
        default:
            break;
    }
}

// The squares from which a pawn of the side has something to do in the tactical list: an enemy
// man on a square it takes on, or its seventh rank (a promotion).
inline Bitboard TacticalPawnSquares(int us, Bitboard enemy) {
    constexpr Bitboard SecondRank = 0xFF00ULL, SeventhRank = SecondRank << 40;
    if (us == 0) return ((enemy & ~FileHBits) >> 7) | ((enemy & ~FileABits) >> 9) | SeventhRank;
    return ((enemy & ~FileABits) << 7) | ((enemy & ~FileHBits) << 9) | SecondRank;
}

template <bool Full>
void GenerateListMoves(Generator& gen) {
    const int us = SideIndex(gen.side);
    const Bitboard occupied = SideSquares[0] | SideSquares[1], enemy = SideSquares[1 - us];
    const Bitboard tacticalPawns = Full ? 0 : TacticalPawnSquares(us, enemy);
    const auto& list = PieceList[us];
    for (int slot = PieceCount[us]; slot >= 1; --slot) {
        const Square s = list[slot];
        const int pieceKind = KindOf(Board[s]);
        if (pieceKind == Pawn) {
            if (!Full && (tacticalPawns & SquareBit(Square64Of[s])) == 0) continue;
            GeneratePawnMoves<Full>(gen, s);
        } else {
            GeneratePieceMoves<Full>(gen, s, pieceKind, occupied, enemy);
        }
    }
}

void GenerateEnPassant(Generator& gen, Square target) {
    const int side = gen.side;
    // A target on the wrong rank for the side to move was not passed by an enemy pawn.
    const int rank = RankOf(target);
    if (rank != (side == White ? 6 : 3)) return;
    // En passant is scored like any other pawn takes pawn.
    const int base = PawnValue - gen.share[Pawn];
    for (int offset : {9, 11}) {
        Square from = target - side * offset;
        if (Board[from] == Pawn * side) gen.Add(from, target, Pawn, 0, 0, target - 10 * side, base);
    }
}

void GenerateCastling(Generator& gen) {
    const int side = gen.side;
    const Square king = side == White ? E1 : E8;
    if (Board[king] != King * side || TouchCount[king] != 0) return;
    const Square rookKingSide = king + 3, rookQueenSide = king - 4;
    const bool kingSide = Board[rookKingSide] == Rook * side && TouchCount[rookKingSide] == 0 &&
                          Board[king + 1] == Empty && Board[king + 2] == Empty;
    const bool queenSide = Board[rookQueenSide] == Rook * side && TouchCount[rookQueenSide] == 0 &&
                           Board[king - 1] == Empty && Board[king - 2] == Empty &&
                           Board[king - 3] == Empty;
    // The attack tests last, and the king's own square tested once for both sides.
    if ((!kingSide && !queenSide) || IsAttacked(king, -side)) return;
    if (kingSide && !IsAttacked(king + 1, -side) && !IsAttacked(king + 2, -side))
        gen.Add(king, king + 2, 0, 0, 1, 0, BonusCasteling);
    if (queenSide && !IsAttacked(king - 1, -side) && !IsAttacked(king - 2, -side))
        gen.Add(king, king - 2, 0, 0, 2, 0, BonusCasteling);
}

// Whether the move at `index` leaves the mover's king attacked. Only the board matters to the
// attack test, so the move is played on the board alone and put back, which gives the same
// answer as MakeMove/TakeBack at a fraction of the cost.
bool LeavesKingAttacked(const Move& m, int mover) {
    const PieceCode moving = Board[m.From];
    const PieceCode captured = Board[m.To];
    Square king = KindOf(moving) == King ? m.To : PieceList[SideIndex(mover)][1];
    // The square sets follow the trial, so the attack test sees the board as it stands.
    const std::array<Bitboard, 2> squares = SideSquares;
    Bitboard& own = SideSquares[SideIndex(mover)];
    Bitboard& other = SideSquares[1 - SideIndex(mover)];
    own ^= SquareBit(Square64Of[m.From]) | SquareBit(Square64Of[m.To]);
    if (captured != Empty) other ^= SquareBit(Square64Of[m.To]);
    Board[m.To] = moving;
    Board[m.From] = Empty;
    PieceCode victim = Empty;
    const bool enPassant = m.Ep != 0 && m.Captured != 0;
    if (enPassant) {
        victim = Board[m.Ep];
        Board[m.Ep] = Empty;
        other ^= SquareBit(Square64Of[m.Ep]);
    }
    bool attacked;
    if (m.Castle != 0) {
        // The rook joins the king; the squares it leaves and enters decide nothing else.
        Square rookFrom = m.Castle == 1 ? m.To + 1 : m.To - 2;
        Square rookTo = m.Castle == 1 ? m.To - 1 : m.To + 1;
        Board[rookTo] = Board[rookFrom];
        Board[rookFrom] = Empty;
        own ^= SquareBit(Square64Of[rookFrom]) | SquareBit(Square64Of[rookTo]);
        attacked = IsAttacked(king, -mover);
        Board[rookFrom] = Board[rookTo];
        Board[rookTo] = Empty;
    } else {
        attacked = IsAttacked(king, -mover);
    }
    if (enPassant) Board[m.Ep] = victim;
    Board[m.From] = moving;
    Board[m.To] = captured;
    SideSquares = squares;
    return attacked;
}

// Whether the first man along a ray from the square is one of the sliders given (those of the
// attacking side that move along it).
template <RayDirection Direction>
inline bool SliderOnRay(Square64 square, Bitboard occupied, Bitboard sliders) {
    const Bitboard ray = Rays[Direction][square];
    if ((ray & sliders) == 0) return false;
    // A slider stands on the ray, so it is not empty.
    const Bitboard blockers = ray & occupied;
    const int first =
        Direction <= NorthWest ? __builtin_ctzll(blockers) : 63 - __builtin_clzll(blockers);
    return (sliders & SquareBit(first)) != 0;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

bool IsAttacked(Square square, int side) {
    // Pawns attack diagonally forward: a white pawn attacks from below (-9, -11).
    if (Board[square - 9 * side] == Pawn * side || Board[square - 11 * side] == Pawn * side)
        return true;
    // The other men of the side from the kind sets: knights and the king a step away, and the
    // first man along each ray when it is a slider that moves that way. The side's square set
    // masks the kind sets, so a man taken in a trial move (LeavesKingAttacked) attacks nothing.
    const Square64 target = Square64Of[square];
    const int us = SideIndex(side);
    const Bitboard attackers = SideSquares[us];
    const auto& kinds = KindSquares[us];
    if ((KnightAttacks[target] & kinds[Knight] & attackers) != 0) return true;
    if ((KingAttacks[target] & kinds[King] & attackers) != 0) return true;
    const Bitboard occupied = SideSquares[0] | SideSquares[1];
    const Bitboard straight = (kinds[Rook] | kinds[Queen]) & attackers;
    const Bitboard diagonal = (kinds[Bishop] | kinds[Queen]) & attackers;
    return SliderOnRay<North>(target, occupied, straight) ||
           SliderOnRay<South>(target, occupied, straight) ||
           SliderOnRay<East>(target, occupied, straight) ||
           SliderOnRay<West>(target, occupied, straight) ||
           SliderOnRay<NorthEast>(target, occupied, diagonal) ||
           SliderOnRay<NorthWest>(target, occupied, diagonal) ||
           SliderOnRay<SouthEast>(target, occupied, diagonal) ||
           SliderOnRay<SouthWest>(target, occupied, diagonal);
}

bool InCheck(int side) { return IsAttacked(PieceList[SideIndex(side)][1], -side); }

void GenerateMoves(int kind) {
    const bool full = kind > 0;
    if (full)
        ++FullGenerations;
    else
        ++TacticalGenerations;
    const int p = Ply;
    Generator gen{&MoveList[ListStart[p]],
                  SideToMove,
                  PvMove[p],
                  Killer1[p],
                  Killer2[p],
                  CounterMoveFor(p),
                  p > 0 ? LastTo[p - 1] : -1,
                  BonusLastCapture,
                  CaptureShares(),
                  HistoryOrdering};
    if (full)
        GenerateListMoves<true>(gen);
    else
        GenerateListMoves<false>(gen);
    if (EnPassantSquare[p] != 0) GenerateEnPassant(gen, EnPassantSquare[p]);
    // Castling wins no material: only the classic tactical list keeps it.
    if (full || !QuiescenceNoCastling) GenerateCastling(gen);
    ListStart[p + 1] = static_cast<int>(gen.fill - MoveList.data());
    LastPicks[p].Index = -1;
}

bool MayExposeKing(const Move& m, Square king) {
    // Out of check, only a piece that stands on a line through its king with nothing between
    // them can uncover an attack on it, and the square it goes to can only block one.
    if (m.From == king || (m.Ep != 0 && m.Captured != 0)) return true;
    const int step = AttackLines[m.From - king + MaxAttackDistance].Step;
    if (step == 0) return false;
    Square at = king + step;
    while (at != m.From && Board[at] == Empty) at += step;
    return at == m.From;
}

void RemoveIllegalMoves(int ply) {
    const int mover = SideToMove;
    const Square king = PieceList[SideIndex(mover)][1];
    const bool inCheck = IsAttacked(king, -mover);
    int end = ListStart[ply + 1];
    for (int j = end - 1; j >= ListStart[ply]; --j) {
        const Move& m = MoveList[j];
        const bool needsTest = inCheck || MayExposeKing(m, king);
        if (!needsTest || !LeavesKingAttacked(m, mover)) continue;
        for (int k = j; k < end - 1; ++k) MoveList[k] = MoveList[k + 1];
        --end;
    }
    ListStart[ply + 1] = end;
    LastPicks[ply].Index = -1;
}

int PickBestMove() {
    const int start = ListStart[Ply], end = ListStart[Ply + 1];
    LastPick& last = LastPicks[Ply];
    int best = -1, bestScore = PickedScore;
    int i = start;
    if (last.Index >= start && last.Index < end && MoveList[last.Index].Score == PickedScore) {
        // The moves before the last pick score less than it did, those after it no more: the
        // first one after it with the same score is the best, and the long runs of equal scores
        // (the quiet moves) are picked without a scan of the list each.
        for (i = last.Index + 1; i < end; ++i) {
            const int score = MoveList[i].Score;
            if (score == last.Score) {
                MoveList[i].Score = PickedScore;
                last.Index = i;
                return i;
            }
            if (score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
        // None: the best after it competes with the best before it, which wins ties.
        const int after = best, afterScore = bestScore;
        best = -1;
        bestScore = PickedScore;
        for (i = start; i < last.Index; ++i) {
            if (MoveList[i].Score > bestScore) {
                bestScore = MoveList[i].Score;
                best = i;
            }
        }
        if (afterScore > bestScore) {
            best = after;
            bestScore = afterScore;
        }
    } else {
        for (; i < end; ++i) {
            if (MoveList[i].Score > bestScore) {
                bestScore = MoveList[i].Score;
                best = i;
            }
        }
    }
    if (best >= 0) MoveList[best].Score = PickedScore;
    last = LastPick{best, bestScore};
    return best;
}

int AddNullMove() {
    const Square king = PieceList[SideIndex(SideToMove)][1];
    const int index = ListStart[Ply];
    MoveList[index] = Move{king, king, 0, 0, 0, 0, 0};
    ListStart[Ply + 1] = index + 1;
    LastPicks[Ply].Index = -1;
    return index;
}
