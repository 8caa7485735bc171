#include "eval/pieces.h"

#include <algorithm>
#include <cstdlib>

#include "board/position.h"
#include "eval/eval_state.h"
#include "eval/eval_table.h"
#include "eval/pawns.h"
#include "params/parameters.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr int KnightJumps[] = {8, 12, 19, 21, -8, -12, -19, -21};
constexpr int Diagonals[] = {9, 11, -9, -11};
constexpr int Orthogonals[] = {1, -1, 10, -10};
constexpr int Neighbours[] = {1, -1, 9, -9, 10, -10, 11, -11};

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

// What the piece walk collects for the whole-board terms.
struct SideCounts {
    int LightBishops = 0;
    int DarkBishops = 0;
    int RooksOnSeventh = 0;  // rooks on the two farthest ranks
    int OddFilePawns = 0;    // pawns on files a, c, e, g
    int EvenFilePawns = 0;   // pawns on files b, d, f, h
};

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// Whether every square at the given offsets from `square` is occupied (the border counts).
template <std::size_t N>
bool Hemmed(Square square, const int (&offsets)[N]) {
    for (int offset : offsets)
        if (Board[square + offset] == Empty) return false;
    return true;
}

void CountPawnFile(Square square, SideCounts& counts) {
    if ((PlayingFile(square) & 1) != 0)
        ++counts.OddFilePawns;
    else
        ++counts.EvenFilePawns;
}

void CountBishopColour(Square square, SideCounts& counts) {
    if (SquareColour[square] > 0)
        ++counts.LightBishops;
    else
        ++counts.DarkBishops;
}

// Manhattan distance of a queen to the enemy king: a queen close to the king builds attacks.
int KingDistance(Square from, Square king) {
    return std::abs(PlayingRank(king) - PlayingRank(from)) +
           std::abs(PlayingFile(king) - PlayingFile(from));
}

// ---- Private helpers: the middlegame pieces --------------------------------------------------

template <int Side>
int MgKingTerms(Square square, bool pawnHashHit, int& ownPawnScore) {
    constexpr int us = Us<Side>, them = Them<Side>;
    constexpr Square homeKing = Side == White ? E1 : E8;
    constexpr Square kingRook = Side == White ? H1 : H8, queenRook = Side == White ? A1 : A8;
    int value = 0;
    if (CastleDone[us] == 0 &&
        (TouchCount[homeKing] > 0 || (TouchCount[kingRook] > 0 && TouchCount[queenRook] > 0)))
        value -= LostCastelingRight;
    if (!pawnHashHit) ownPawnScore += MgKingPawnScore<Side>(square);

    const int file = PlayingFile(square);
    for (int f = file - 1; f <= file + 1; ++f)
        if (PawnsOnFile[f][them] == 0 && RooksOnFile[f][them] > 0) value -= RookOnHalfopenKingLine;

    // Enemy attacks on the king and the eight squares around it.
    const int attacks = KingZoneAttacks[them];
    if (attacks == 1)
        value -= KingSafety / 4;
    else
        value -= (attacks - 1) * KingSafety;
    return value;
}

template <int Side, int Kind>
int MgPieceTerms(Square square, int development, SideCounts& counts) {
    int value = 0;
    switch (Kind) {
        case Knight:
            value += KnightTable[square];
            if (development > 3 && Hemmed(square, KnightJumps)) value -= ImmobileKnightMalus;
            break;
        case Bishop: {
            value += BishopTable[square];
            const int file = PlayingFile(square);
            // A bishop on d3/e3 in front of its own pawn shuts in the centre.
            if (RelativeRank<Side>(square) == 3 && (file == 4 || file == 5) &&
                Board[square - Up<Side>] == Pawn * Side)
                value -= BishopBlocksOwnPawnMalus;
            CountBishopColour(square, counts);
            if (development > 3 && Hemmed(square, Diagonals)) value -= ImmobileBishopMalus;
            break;
        }
        case Queen:
            if (development < 4) {
                if (RelativeRank<Side>(square) >= 2) value -= EarlyQueenMoveMalus;
            } else {
                value -= KingDistance(square, PieceList[Them<Side>][1]) *
                         Mg.QueenOpponentKingDistanceFactor;
                if (Hemmed(square, Neighbours)) value -= ImmobileQueenMalus;
            }
            break;
        case Rook: {
            if (RelativeRank<Side>(square) >= 7) ++counts.RooksOnSeventh;
            const int file = PlayingFile(square);
            if (file >= 3 && file <= 5) value += RookOnCenterLineBonus;
            if (PawnsOnFile[file][Them<Side>] == 0) {
                value += Mg.RookOnHalfopenLine;
                if (PawnsOnFile[file][Us<Side>] == 0) value += Mg.RookOnOpenLine;
            }
            if (development > 3 && Hemmed(square, Orthogonals)) value -= ImmobileRookMalus;
            break;
        }
        default:
            break;
    }
    return value;
}

// The terms of one side's men of a kind (not pawns, not the king), found from its kind set, and
// whether their own side covers them: a piece its own side covers can be left alone.
template <int Side, int Kind>
[[gnu::always_inline]] inline int MgKindTerms(int development, SideCounts& counts) {
    constexpr int us = Us<Side>;
    int value = 0;
    for (Bitboard men = KindSquares[us][Kind]; men != 0; men &= men - 1) {
        const Square64 square64 = __builtin_ctzll(men);
        const bool covered = (ControlledSquares[us] & SquareBit(square64)) != 0;
        value += (covered ? PieceSaveBonus : -PieceSaveMalus) +
                 MgPieceTerms<Side, Kind>(SquareOf64[square64], development, counts);
    }
    return value;
}

// All middlegame terms of one side's men, from that side's point of view, kind by kind.
template <int Side>
int MgSideTerms(int development, bool pawnHashHit, int& ownPawnScore, SideCounts& counts) {
    constexpr int us = Us<Side>;
    int value = 0;
    for (Bitboard pawns = KindSquares[us][Pawn]; pawns != 0; pawns &= pawns - 1) {
        const Square64 square64 = __builtin_ctzll(pawns);
        const Square square = SquareOf64[square64];
        const bool covered = (ControlledSquares[us] & SquareBit(square64)) != 0;
        value += (covered ? PieceSaveBonus : -PieceSaveMalus) +
                 MgPawnPieceTerms<Side>(square, development);
        if (!pawnHashHit) ownPawnScore += MgPawnScore<Side>(square);
        CountPawnFile(square, counts);
    }
    value += MgKindTerms<Side, Knight>(development, counts);
    value += MgKindTerms<Side, Bishop>(development, counts);
    value += MgKindTerms<Side, Rook>(development, counts);
    value += MgKindTerms<Side, Queen>(development, counts);
    value += MgKingTerms<Side>(PieceList[us][1], pawnHashHit, ownPawnScore);
    return value;
}

// ---- Private helpers: the endgame pieces -----------------------------------------------------

template <int Side>
int EgSideTerms(bool pawnHashHit, int& ownPawnScore, SideCounts& counts) {
    constexpr int us = Us<Side>, them = Them<Side>;
    int value = 0;
    for (int slot = 1; slot <= PieceCount[us]; ++slot) {
        const Square square = PieceList[us][slot];
        switch (KindOf(Board[square])) {
            case Pawn:
                if (!pawnHashHit) ownPawnScore += EgPawnScore<Side>(square);
                value += EgPawnPieceTerms<Side>(square);
                CountPawnFile(square, counts);
                break;
            case Knight:
                value += KnightTable[square];
                break;
            case Bishop:
                CountBishopColour(square, counts);
                break;
            case Queen:
                value -=
                    KingDistance(square, PieceList[them][1]) * Eg.QueenOpponentKingDistanceFactor;
                break;
            case Rook: {
                if (RelativeRank<Side>(square) >= 7) ++counts.RooksOnSeventh;
                const int file = PlayingFile(square);
                if (PawnsOnFile[file][them] == 0) {
                    value += Eg.RookOnHalfopenLine;
                    if (PawnsOnFile[file][us] == 0) value += Eg.RookOnOpenLine;
                }
                break;
            }
            case King:
                // Centralise the king; the opposition is scored once for both kings.
                if (!pawnHashHit) ownPawnScore += KingCentreTable[square];
                break;
            default:
                break;
        }
    }
    return value;
}

// ---- Private helpers: the whole-board terms, White's point of view ---------------------------

// Bishops against the colours of the promotion squares: a White pawn on an odd file and a Black
// pawn on an even file promote on a light square. `scale` multiplies every bishop count.
int PromotionColourTerms(const SideCounts& white, const SideCounts& black, int scale) {
    const int lightMinusDark =
        white.OddFilePawns - white.EvenFilePawns - black.OddFilePawns + black.EvenFilePawns;
    int value = 0;
    value += white.LightBishops * scale * lightMinusDark;
    value += white.DarkBishops * scale * -lightMinusDark;
    value += black.DarkBishops * scale * lightMinusDark;
    value += black.LightBishops * scale * -lightMinusDark;
    return value;
}

// The bishop pair gains as pawns leave the board.
int BishopPairTerms(const SideCounts& white, const SideCounts& black, const EvalWeights& weights) {
    const int pair =
        weights.BishopPairBasisValue + (8 - PawnCount[0] - PawnCount[1]) * weights.BishopPairFactor;
    int value = 0;
    if (white.LightBishops > 0 && white.DarkBishops > 0) value += pair;
    if (black.LightBishops > 0 && black.DarkBishops > 0) value -= pair;
    return value;
}

// Rooks on the seventh (or eighth) rank count while the enemy king is held on its last two.
int RooksOnSeventhTerms(const SideCounts& white, const SideCounts& black, int one, int two) {
    int value = 0;
    if (white.RooksOnSeventh > 0 && PieceList[1][1] >= 81) {
        value += one;
        if (white.RooksOnSeventh > 1) value += two;
    }
    if (black.RooksOnSeventh > 0 && PieceList[0][1] <= 38) {
        value -= one;
        if (black.RooksOnSeventh > 1) value -= two;
    }
    return value;
}

// Undeveloped corners: the White test looks at the king side, the Black test at the queen side.
int CornerDevelopmentTerms(int whiteDevelopment, int blackDevelopment) {
    int value = 0;
    if (whiteDevelopment > 3 && Board[H1] == Rook && Board[F1] == Bishop && Board[H1 + 9] == Pawn &&
        (Board[H1 + 10] == Pawn || Board[H1 + 20] == Pawn))
        value -= CornerDevelopementMalus;
    if (blackDevelopment > 3 && Board[A8] == -Rook && Board[C8] == -Bishop &&
        Board[A8 - 9] == -Pawn && (Board[A8 - 10] == -Pawn || Board[A8 - 20] == -Pawn))
        value += CornerDevelopementMalus;
    return value;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

int DevelopmentCount(int side) {
    const int us = SideIndex(side);
    const Square base = side == White ? 0 : A8 - A1;
    int count = CastleDone[us];
    for (Square square : {B1, C1, F1, G1})
        if (TouchCount[square + base] > 0) ++count;
    return count;
}

int MiddlegameTerms(bool pawnHashHit, int& pawnScore) {
    const int whiteDevelopment = DevelopmentCount(White);
    const int blackDevelopment = DevelopmentCount(Black);
    SideCounts white, black;
    int whitePawnScore = 0, blackPawnScore = 0;
    int value = MgSideTerms<White>(whiteDevelopment, pawnHashHit, whitePawnScore, white);
    value -= MgSideTerms<Black>(blackDevelopment, pawnHashHit, blackPawnScore, black);
    if (!pawnHashHit) pawnScore += whitePawnScore - blackPawnScore;

    if (whiteDevelopment < 4) value -= DevelopementMalus;
    if (blackDevelopment < 4) value += DevelopementMalus;
    value += CornerDevelopmentTerms(whiteDevelopment, blackDevelopment);
    value += PromotionColourTerms(white, black, 1);
    value += BishopPairTerms(white, black, Mg);
    value += RooksOnSeventhTerms(white, black, OneRookOnRow7, TwoRooksOnRow7);
    return value;
}

int EndgameTerms(bool pawnHashHit, int& pawnScore) {
    SideCounts white, black;
    int whitePawnScore = 0, blackPawnScore = 0;
    int value = EgSideTerms<White>(pawnHashHit, whitePawnScore, white);
    value -= EgSideTerms<Black>(pawnHashHit, blackPawnScore, black);
    if (!pawnHashHit) pawnScore += whitePawnScore - blackPawnScore + EgOppositionScore();

    // With few pieces left a bishop that guards a promotion square decides more.
    const int scale = std::max(PieceCount[0], PieceCount[1]) < 6
                          ? BishopControlsPromotionSquareInFarEg
                          : BishopControlsPromotionSquare;
    value += PromotionColourTerms(white, black, scale);
    value += BishopPairTerms(white, black, Eg);
    value += RooksOnSeventhTerms(white, black, 12, 30);
    return value;
}
