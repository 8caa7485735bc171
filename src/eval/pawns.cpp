#include "eval/pawns.h"

#include <algorithm>
#include <cstdlib>

#include "eval/eval_state.h"
#include "eval/eval_table.h"
#include "params/parameters.h"

// ---- Private helpers -------------------------------------------------------------------------

namespace {

template <int Side>
inline bool IsEnemyPiece(PieceCode code) {
    return Side == White ? code < 0 : (code > 0 && code != OffBoard);
}

// Isolated, doubled and supported pawn; shared by both phases with their own weights.
template <int Side>
int StructureTerms(Square square, int file, int rank, const EvalWeights& weights) {
    constexpr int us = Us<Side>;
    int value = 0;
    if (PawnsOnFile[file - 1][us] == 0 && PawnsOnFile[file + 1][us] == 0) {
        value -= weights.Isolani;
        if (PawnsOnFile[file][us] > 1) value -= weights.IsolatedDoublePawn;
    }
    if (PawnsOnFile[file][us] > 1) value -= weights.DoublePawn;
    // A neighbour on the same rank (it attacks the square ahead) is worth more than a defender.
    if (PawnAttacks[square + Up<Side>][us] > 0)
        value += rank + 1;
    else if (PawnAttacks[square][us] > 0)
        value += rank;
    return value;
}

// An undefended pawn whose front square the enemy pawns hold.
template <int Side>
bool IsBackward(Square square) {
    constexpr int us = Us<Side>, them = Them<Side>;
    const Square front = square + Up<Side>;
    return PawnAttacks[square][us] == 0 && PawnAttacks[front][them] > PawnAttacks[front][us];
}

// Backward and passed pawn terms of a pawn on a file without enemy pawns. `pawnEndingFactor` is
// the extra passed-pawn factor of a pawn ending (0 otherwise). A passed pawn blocked by a piece
// is scored apart (BlockedPassedPawnTerm): pieces are not in the pawn hash's key.
template <int Side>
int HalfOpenFileTerms(Square square, int file, int rank, const EvalWeights& weights,
                      int pawnEndingFactor) {
    constexpr int us = Us<Side>, them = Them<Side>;
    if (PawnsOnFile[file][them] != 0) return 0;
    if (IsBackward<Side>(square)) return -weights.BackwardPawnOnHalfopenLine;
    if (!IsPassedPawn<Side>(square)) return 0;
    const Square front = square + Up<Side>;
    int value = rank * weights.PassedPawnFactor;
    value += rank * pawnEndingFactor;
    if (PawnAttacks[square][us] > 0 || PawnAttacks[front][us] > 0)
        value += rank * weights.PassedPawnWithHelpFactor;
    return value;
}

// A passed pawn whose front square an enemy piece holds, and no own pawn guards.
template <int Side>
int BlockedPassedPawnTerm(Square square, int file, int rank, const EvalWeights& weights) {
    constexpr int us = Us<Side>, them = Them<Side>;
    const Square front = square + Up<Side>;
    if (!IsEnemyPiece<Side>(Board[front]) || PawnAttacks[front][us] != 0) return 0;
    if (PawnsOnFile[file][them] != 0 || !IsPassedPawn<Side>(square)) return 0;
    return -rank * weights.PassedPawnBlockedFactor;
}

// Rule of the square: whether each king can still reach the pawn's path. The opponent's king
// gets one tempo more when the opponent is to move.
template <int Side>
int SquareRuleTerms(int file, int rank) {
    const bool pawnEnding = PieceMaterial[Ply] == 0;
    const int opponentBonus =
        pawnEnding ? SquareRuleOpponentKingBonusInPEG : SquareRuleOpponentKingBonus;
    const int ownBonus = pawnEnding ? SquareRuleOwnKingBonusInPEG : SquareRuleOwnKingBonus;
    int distance = 8 - rank;  // ranks still to go
    int pawnRank = rank;

    const Square ownKing = PieceList[Us<Side>][1];
    const int ownFile = PlayingFile(ownKing), ownRank = RelativeRank<Side>(ownKing);
    int value = 0;
    if (ownFile > file + distance || ownFile < file - distance || ownRank + 1 < pawnRank)
        value -= ownBonus;
    else
        value += ownBonus;

    if (rank <= 2) {  // the double step
        pawnRank += 1;
        distance -= 1;
    }

    const Square opponentKing = PieceList[Them<Side>][1];
    const int kingFile = PlayingFile(opponentKing), kingRank = RelativeRank<Side>(opponentKing);
    bool outside;
    if (SideToMove == Side)
        outside =
            kingFile > file + distance || kingFile < file - distance || kingRank + 1 < pawnRank;
    else
        outside = kingFile - 1 > file + distance || kingFile + 1 < file - distance ||
                  kingRank + 2 < pawnRank;
    value += outside ? opponentBonus : -opponentBonus;
    return value;
}

// Whether a rook of the side stands behind the pawn on its file, looking down to the back rank.
template <int Side>
bool RookBehind(Square square) {
    for (Square x = square; RelativeRank<Side>(x) >= 2;) {
        x -= Up<Side>;
        if (Board[x] == Rook * Side) return true;
    }
    return false;
}

// How a passed pawn's weight grows with its rank: 1, 3, 6, 10, 15 on ranks 3 to 7.
int PassedRankShare(int rank) { return rank < 3 ? 0 : (rank - 2) * (rank - 1) / 2; }

// King distance (the moves a king needs) between two squares.
int KingSteps(Square a, Square b) {
    return std::max(std::abs(PlayingFile(a) - PlayingFile(b)),
                    std::abs(PlayingRank(a) - PlayingRank(b)));
}

// Whether every square ahead of the pawn up to its promotion square is empty.
template <int Side>
bool PathIsFree(Square square) {
    for (Square x = square + Up<Side>; RelativeRank<Side>(x) <= 8 && IsPlayingSquare(x);
         x += Up<Side>)
        if (Board[x] != Empty) return false;
    return true;
}

// Enemy pawns marching on the king: on its file and the two beside it, on the third to fifth
// rank seen from the king's side, the nearer the more they cost.
template <int Side>
int PawnStormScore(Square kingSquare) {
    const int weights[3] = {PawnStormRank3, PawnStormRank4, PawnStormRank5};
    const int file = PlayingFile(kingSquare);
    int value = 0;
    for (int f = std::max(1, file - 1); f <= std::min(8, file + 1); ++f)
        for (int rank = 3; rank <= 5; ++rank) {
            const int boardRank = Side == White ? rank : 9 - rank;
            if (Board[10 * (boardRank + 1) + f] == -Pawn * Side) value += weights[rank - 3];
        }
    return value;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

template <int Side>
int MgPawnScore(Square square) {
    const int file = PlayingFile(square), rank = RelativeRank<Side>(square);
    int value = Side == White ? WhitePawnTable[square] : BlackPawnTable[square];
    value += StructureTerms<Side>(square, file, rank, Mg);
    value += HalfOpenFileTerms<Side>(square, file, rank, Mg, 0);
    if (PassedPawnAdditions && rank >= 3 && IsPassedPawn<Side>(square))
        value += MgAdd.PassedPawnRank * PassedRankShare(rank);
    return value;
}

template <int Side>
int EgPawnScore(Square square) {
    const int file = PlayingFile(square), rank = RelativeRank<Side>(square);
    int value = (rank - 1) * RowFactorForPawns;
    value += StructureTerms<Side>(square, file, rank, Eg);
    value += SquareRuleTerms<Side>(file, rank);
    const int pawnEndingFactor = PieceMaterial[Ply] == 0 ? PassedPawnInPegFactor : 0;
    value += HalfOpenFileTerms<Side>(square, file, rank, Eg, pawnEndingFactor);
    if (PassedPawnAdditions && rank >= 3 && IsPassedPawn<Side>(square)) {
        value += EgAdd.PassedPawnRank * PassedRankShare(rank);
        // The kings race to the square in front of the pawn: its own king escorts it, the
        // enemy king stops it. Further than five steps away neither king counts for more.
        const Square front = square + Up<Side>;
        const int own = std::min(KingSteps(PieceList[Us<Side>][1], front), 5);
        const int enemy = std::min(KingSteps(PieceList[Them<Side>][1], front), 5);
        value += EgPassedPawnKingDistance * (rank - 2) * (enemy - own);
    }
    return value;
}

template <int Side>
int MgKingPawnScore(Square kingSquare) {
    int value = -KingCentreTable[kingSquare] * KingSafetyFactor;
    const Square near = kingSquare + Up<Side>, far = kingSquare + 2 * Up<Side>;
    int shield = 0;
    for (int step = -1; step <= 1; ++step) {
        if (Board[near + step] == Pawn * Side) shield += NearPawnshield;
        if (Board[far + step] == Pawn * Side) shield += FarPawnshield;
    }
    // Three pawns in front of the king, or two in front and one a rank further: an intact
    // shelter. The sums are those of the built-in weights.
    if (shield == 42) shield += PawnshieldBonus3;
    if (shield == 33) shield += PawnshieldBonus2;
    if (PawnStorm) value -= PawnStormScore<Side>(kingSquare);
    return value + shield;
}

int EgOppositionScore() {
    const Square white = PieceList[0][1], black = PieceList[1][1];
    const bool pawnEnding = PieceMaterial[Ply] == 0;
    const int apart = std::abs(white - black);
    int value;
    if (apart == 20 || apart == 2) {
        value = pawnEnding ? CloseOppositionInPEG : CloseOpposition;
    } else if (PieceCount[0] + PieceCount[1] < 19) {
        const int row = std::abs(PlayingRank(white) + 1 - PlayingRank(black));
        const int column = std::abs(PlayingFile(white) - PlayingFile(black));
        value =
            (pawnEnding ? FarOppositionInPEG : FarOpposition) * OppositionTable[10 * row + column];
    } else {
        return 0;
    }
    // The side that has the opposition is the one not to move.
    return SideToMove == White ? -value : value;
}

template <int Side>
int MgPawnPieceTerms(Square square, int development) {
    const int file = PlayingFile(square), rank = RelativeRank<Side>(square);
    int value = BlockedPassedPawnTerm<Side>(square, file, rank, Mg);
    // Wing pawns pushed before the pieces are out weaken the position.
    if (development < 4 && (file <= 2 || file >= 6) && rank > 3) value -= EdgePawnDevelopmentMalus;
    if (PawnsOnFile[file][Them<Side>] == 0 && IsBackward<Side>(square) &&
        RooksOnFile[file][Them<Side>] > 0)
        value -= Mg.RookAttacksBackwardPawn;
    return value;
}

template <int Side>
int EgPawnPieceTerms(Square square) {
    constexpr int them = Them<Side>;
    const int file = PlayingFile(square), rank = RelativeRank<Side>(square);
    if (PawnsOnFile[file][them] != 0) return 0;
    int value = BlockedPassedPawnTerm<Side>(square, file, rank, Eg);
    if (IsBackward<Side>(square) && RooksOnFile[file][them] > 0)
        value -= Eg.RookAttacksBackwardPawn;
    if (IsPassedPawn<Side>(square)) {
        if (RooksOnFile[file][them] > 0) value -= rank * RookAttacksPassedPawnFactor;
        if (RookBehind<Side>(square)) value += rank * RookHelpsPassedPawnFactor;
        if (PassedPawnAdditions && rank >= 3 && PathIsFree<Side>(square))
            value += EgPassedPawnFreePath * (rank - 2);
    }
    return value;
}

template <int Side>
bool IsPassedPawn(Square square) {
    constexpr int them = Them<Side>;
    if (PawnsOnFile[PlayingFile(square)][them] != 0) return false;
    for (Square x = square; RelativeRank<Side>(x) <= 6; x += Up<Side>)
        if (PawnAttacks[x][them] > 0) return false;
    return true;
}

template bool IsPassedPawn<White>(Square);
template bool IsPassedPawn<Black>(Square);
template int MgPawnScore<White>(Square);
template int MgPawnScore<Black>(Square);
template int EgPawnScore<White>(Square);
template int EgPawnScore<Black>(Square);
template int MgKingPawnScore<White>(Square);
template int MgKingPawnScore<Black>(Square);
template int MgPawnPieceTerms<White>(Square, int);
template int MgPawnPieceTerms<Black>(Square, int);
template int EgPawnPieceTerms<White>(Square);
template int EgPawnPieceTerms<Black>(Square);
