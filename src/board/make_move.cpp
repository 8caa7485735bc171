// Making and taking back moves, the game-level ply reset, the game record, repetition counting,
// the rule draws of the search, and taking back game moves (UNDO).
//
// MakeMove keeps everything incremental: board, piece lists, touch counters, and the per-ply
// material, en-passant square and keys of the new ply. TakeBack restores only what the move
// changed on the board and in the lists; the per-ply slots of the previous ply were never
// overwritten, so it costs nothing for them.

#include "board/make_move.h"

#include <cassert>

#include "board/game_status.h"
#include "board/move_gen.h"
#include "board/position.h"
#include "params/parameters.h"
#include "shell/channels.h"
#include "shell/settings.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// The full board check costs more than the move itself: unoptimised (debug) builds run it
// after every make and take-back, optimised builds leave it out.
#ifdef __OPTIMIZE__
constexpr bool CheckEveryMove = false;
#else
constexpr bool CheckEveryMove = true;
#endif

// Bits of the castling rights (in Zobrist entry order 2..5) that depend on each square.
constexpr int RightWhiteKing = 1, RightWhiteQueen = 2, RightBlackKing = 4, RightBlackQueen = 8;
constexpr std::array<int, 120> MakeRightsOfSquare() {
    std::array<int, 120> table{};
    table[E1] = RightWhiteKing | RightWhiteQueen;
    table[H1] = RightWhiteKing;
    table[A1] = RightWhiteQueen;
    table[E8] = RightBlackKing | RightBlackQueen;
    table[H8] = RightBlackKing;
    table[A8] = RightBlackQueen;
    return table;
}
constexpr std::array<int, 120> RightsOfSquare = MakeRightsOfSquare();

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

int CastlingRights() {
    return (CastlingRight(ZobristWhiteKingSide) ? RightWhiteKing : 0) |
           (CastlingRight(ZobristWhiteQueenSide) ? RightWhiteQueen : 0) |
           (CastlingRight(ZobristBlackKingSide) ? RightBlackKing : 0) |
           (CastlingRight(ZobristBlackQueenSide) ? RightBlackQueen : 0);
}

inline std::uint64_t BitOf(Square square) { return std::uint64_t{1} << Square64Of[square]; }

// Removes the piece (of the kind given) on `square` from a list: the last piece takes its slot,
// and the removed square is left just past the new count, where TakeBack finds it again.
inline void RemoveFromList(int side, Square square, int kind) {
    auto& list = PieceList[side];
    const int slot = PieceIndex[square];
    const int last = PieceCount[side];
    const Square lastSquare = list[last];
    list[slot] = lastSquare;
    PieceIndex[lastSquare] = slot;
    list[last] = square;
    PieceIndex[square] = 0;
    PieceCount[side] = last - 1;
    SideSquares[side] ^= BitOf(square);
    KindSquares[side][kind] ^= BitOf(square);
}

// Moves a piece on the board and in its list.
inline void Relocate(int side, Square from, Square to) {
    const PieceCode code = Board[from];
    Board[to] = code;
    Board[from] = Empty;
    const int slot = PieceIndex[from];
    PieceList[side][slot] = to;
    PieceIndex[to] = slot;
    PieceIndex[from] = 0;
    const std::uint64_t bits = BitOf(from) | BitOf(to);
    SideSquares[side] ^= bits;
    KindSquares[side][KindOf(code)] ^= bits;
}

// Puts a captured piece back into the slot just past its side's count.
inline void Restore(int side, Square square, PieceCode code) {
    Board[square] = code;
    const int slot = ++PieceCount[side];
    PieceIndex[square] = slot;
    SideSquares[side] |= BitOf(square);
    KindSquares[side][KindOf(code)] |= BitOf(square);
}

inline bool IsPawnOrKing(PieceCode code) {
    const int kind = KindOf(code);
    return kind == Pawn || kind == King;
}

// The en-passant target that the position before game half-move n had: the square passed by
// half-move n - 1 when that was a double step, the set-up's target before the first move.
Square EnPassantBefore(int n) {
    if (n - 1 <= HistoryStart) return SetupEnPassantSquare;
    const Move& previous = GameRecord[n - 1].Played;
    bool doubleStep = previous.Ep != 0 && previous.Captured == 0;
    return doubleStep ? previous.Ep : 0;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void MakeMove(int index) {
    const Move m = MoveList[index];
    const int p = Ply;
    const int mover = SideToMove;
    const int own = SideIndex(mover), other = 1 - own;
    const PieceCode moving = Board[m.From];
    const bool pawnMove = KindOf(moving) == Pawn;

    // Counters and the new ply's slots.
    ++HalfMoveCount;
    LastMadeMove = index;
    Ply = p + 1;
    LastTo[p + 1] = m.To;
    EnPassantSquare[p + 1] = 0;
    int balance = -MaterialBalance[p];
    int pieceMaterial = PieceMaterial[p];
    const int touchedRights = RightsOfSquare[m.From] | RightsOfSquare[m.To];
    const int rightsBefore = touchedRights != 0 ? CastlingRights() : 0;
    ++TouchCount[m.From];
    ++TouchCount[m.To];

    // Double step, en-passant capture or ordinary capture.
    Square victimSquare = 0;
    if (m.Ep != 0) {
        if (Board[m.Ep] == Empty) {
            EnPassantSquare[p + 1] = m.Ep;
        } else {
            victimSquare = m.Ep;
            Board[m.Ep] = Empty;
            balance -= PieceValue[Pawn];
            RemoveFromList(other, m.Ep, Pawn);
        }
    } else if (m.Captured != 0) {
        victimSquare = m.To;
        balance -= PieceValue[m.Captured];
        if (m.Captured != Pawn) pieceMaterial -= PieceValue[m.Captured];
        RemoveFromList(other, m.To, m.Captured);
    }

    Relocate(own, m.From, m.To);

    // Promotion or the castling rook.
    if (m.Promotion != 0) {
        Board[m.To] = m.Promotion * mover;
        KindSquares[own][Pawn] ^= BitOf(m.To);
        KindSquares[own][m.Promotion] ^= BitOf(m.To);
        balance -= PieceValue[m.Promotion] - PieceValue[Pawn];
        pieceMaterial += PieceValue[m.Promotion];
    } else if (m.Castle != 0) {
        if (m.Castle == 1)
            Relocate(own, m.To + 1, m.To - 1);
        else
            Relocate(own, m.To - 2, m.To + 1);
        CastleDone[own] = 1;
    }

    SideToMove = -mover;
    MaterialBalance[p + 1] = balance;
    PieceMaterial[p + 1] = pieceMaterial;
    const int line = HistoryLength + p;
    FiftyCount[line + 1] = (pawnMove || m.Captured != 0) ? 0 : FiftyCount[line] + 1;

    // Keys: side to move, the moving piece, the castling rook, lost rights, the captured piece
    // and the en-passant entries. The phase is no part of the pawn key: the evaluation adds what
    // its cached pawn score depends on when it probes.
    HashKey key = Key[p] ^ ZobristTable[ZobristBlackToMove];
    HashKey pawnKey = PawnKey[p] ^ ZobristTable[ZobristBlackToMove];
    const PieceCode toCode = Board[m.To];
    const PieceCode fromCode = m.Promotion != 0 ? Pawn * mover : toCode;
    const HashKey fromEntry = PieceKey(m.From, fromCode), toEntry = PieceKey(m.To, toCode);
    key ^= fromEntry ^ toEntry;
    if (IsPawnOrKing(fromCode)) pawnKey ^= fromEntry;
    if (IsPawnOrKing(toCode)) pawnKey ^= toEntry;
    if (m.Castle == 1)
        key ^= PieceKey(m.To + 1, Rook * mover) ^ PieceKey(m.To - 1, Rook * mover);
    else if (m.Castle == 2)
        key ^= PieceKey(m.To - 2, Rook * mover) ^ PieceKey(m.To + 1, Rook * mover);
    if (touchedRights != 0) {
        const int lost = rightsBefore & ~CastlingRights();
        for (int bit = 0; bit < 4; ++bit)
            if (lost & (1 << bit)) key ^= ZobristTable[ZobristWhiteKingSide + bit];
    }
    if (victimSquare != 0) {
        const HashKey entry = PieceKey(victimSquare, -m.Captured * mover);
        key ^= entry;
        if (m.Captured == Pawn) pawnKey ^= entry;
    }
    if (EpKeyIndex[p] != 0) key ^= ZobristTable[5 + EpKeyIndex[p]];
    const int epIndex =
        EnPassantSquare[p + 1] != 0 ? EnPassantKeyIndex(EnPassantSquare[p + 1], -mover) : 0;
    EpKeyIndex[p + 1] = epIndex;
    if (epIndex != 0) key ^= ZobristTable[5 + epIndex];
    Key[p + 1] = key;
    PawnKey[p + 1] = pawnKey;
    HistoryKey[line + 1] = key;
    if constexpr (CheckEveryMove) assert(BoardIsConsistent());
}

void TakeBack(int index) {
    --HalfMoveCount;
    SideToMove = -SideToMove;
    --Ply;
    UnmakeOnBoard(MoveList[index], SideToMove);
    if constexpr (CheckEveryMove) assert(BoardIsConsistent());
}

void MakeNullMove() {
    AddNullMove();
    const int from = Ply, to = Ply + 1;
    Ply = to;
    SideToMove = -SideToMove;
    MaterialBalance[to] = -MaterialBalance[from];
    PieceMaterial[to] = PieceMaterial[from];
    FiftyCount[HistoryLength + to] = FiftyCount[HistoryLength + from] + 1;
    HashKey key = Key[from] ^ ZobristTable[ZobristBlackToMove];
    // The en-passant right lapses: the opponent did not answer the double step.
    if (EpKeyIndex[from] != 0) key ^= ZobristTable[5 + EpKeyIndex[from]];
    Key[to] = key;
    PawnKey[to] = PawnKey[from] ^ ZobristTable[ZobristBlackToMove];
    EpKeyIndex[to] = 0;
    EnPassantSquare[to] = 0;
    // A null move lands on no square: no recapture or pawn-push extension may follow from it.
    LastTo[to] = 0;
    HistoryKey[HistoryLength + to] = key;
}

void UnmakeNullMove() {
    --Ply;
    SideToMove = -SideToMove;
}

void UnmakeOnBoard(const Move& m, int mover) {
    const int own = SideIndex(mover), other = 1 - own;

    Relocate(own, m.To, m.From);
    if (m.Ep != 0 && m.Captured == Pawn)
        Restore(other, m.Ep, -Pawn * mover);
    else if (m.Captured != 0)
        Restore(other, m.To, -m.Captured * mover);
    --TouchCount[m.From];
    --TouchCount[m.To];
    if (m.Castle != 0) {
        if (m.Castle == 1)
            Relocate(own, m.To - 1, m.To + 1);
        else
            Relocate(own, m.To + 1, m.To - 2);
        CastleDone[own] = 0;
    }
    if (m.Promotion != 0) {
        Board[m.From] = Pawn * mover;
        KindSquares[own][m.Promotion] ^= BitOf(m.From);
        KindSquares[own][Pawn] ^= BitOf(m.From);
    }
}

void ResetPly() {
    // TODO(driver): clear the three search counters of the thinking driver here.
    if (Ply > 0) {
        EnPassantSquare[0] = EnPassantSquare[1];
        MaterialBalance[0] = MaterialBalance[1];
        PieceMaterial[0] = PieceMaterial[1];
        Ply = 0;
    }
}

void AppendGameMove(int index) {
    MakeMove(index);
    // The new game position is ply 0 again, with its own per-ply slots: the searches, perft and
    // the move tests that follow make their moves from there, into the slots above it.
    ResetPly();
    ++HistoryLength;
    const Move& m = MoveList[index];
    GameMove& record = GameRecord[HistoryLength];
    record.PieceLetter = KindLetters[KindOf(Board[m.To])];
    record.Played = m;
    CheckFlag[HistoryLength] = InCheck(SideToMove) ? 1 : 0;
    ComputeKeys(0);
}

int RepetitionCount(int ply) {
    const int n = HistoryLength + ply;
    // Keys before the set-up belong to no position of this game.
    int runStart = n - FiftyCount[n];
    if (runStart < HistoryStart) runStart = HistoryStart;
    if (n - runStart <= 7) return 1;
    int count = 1;
    for (int k = n - 2; k > runStart - 1 && count <= 2; k -= 2)
        if (HistoryKey[k] == Key[ply]) ++count;
    return count;
}

int RuleDraw(int side, int limit) {
    bool draw = false;
    if (FiftyCount[HistoryLength + Ply] > FiftyMovesRule && !InCheck(-side))
        draw = true;
    else if (RepetitionCount(Ply) >= limit)
        draw = true;
    if (!draw) return 0;
    DrawFound = true;
    return DrawScore(side);
}

void RecountMaterial() {
    int balance = 0, pieceMaterial = 0;
    for (int side = 0; side < 2; ++side) {
        for (int slot = 1; slot <= PieceCount[side]; ++slot) {
            const PieceCode code = Board[PieceList[side][slot]];
            const int value = PieceValue[KindOf(code)];
            balance += code > 0 ? value : -value;
            if (KindOf(code) != Pawn) pieceMaterial += value;
        }
    }
    MaterialBalance[0] = SideToMove == White ? balance : -balance;
    PieceMaterial[0] = pieceMaterial;
}

void UndoGameMove() {
    if (HistoryLength == HistoryStart) {
        ReportGameMoveProblem("No moves to undo!");
        return;
    }
    const Move r = GameRecord[HistoryLength].Played;
    --HalfMoveCount;
    EnPassantSquare[0] = EnPassantSquare[1] = EnPassantBefore(HistoryLength);
    // The mover is whoever owns the piece on the move's destination, not the side opposite the
    // one to move: WHITE and BLACK hand the move over without a move, and taking back with the
    // wrong colour would scramble the board and its piece lists.
    SideToMove = Board[r.To] > 0 ? White : Black;
    Ply = 0;
    UnmakeOnBoard(r, SideToMove);
    --HistoryLength;
    RecountMaterial();
}

void ReportGameMoveProblem(const std::string& text) {
    WarningBeep();
    if (XboardMode)
        GuiLine("tellusererror " + text);
    else
        ConsoleLine(text);
}
