// The position model: its state, the initial position, the piece lists and the full key
// computation.

#include "board/position.h"

#include <algorithm>

#include "board/board_editor.h"
#include "board/game_status.h"
#include "params/parameters.h"
#include "shell/channels.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// The board is a 10 by 12 mailbox: a1 is 21, h8 is 98, and columns 0 and 9 are rim. Square 55 (e4)
// has file 5 and rank 4, giving 8 * 3 + 5 - 1 = 28. Rim squares get 100, outside 0..63, so they
// must never be used as a bit number.
constexpr std::array<Square64, 120> MakeSquare64Of() {
    std::array<Square64, 120> table{};
    for (int square = 0; square < 120; ++square) {
        int file = square % 10, rank = square / 10 - 1;
        bool playing = square >= 21 && square <= 98 && file >= 1 && file <= 8;
        table[square] = playing ? 8 * (rank - 1) + file - 1 : 100;
    }
    return table;
}

// The inverse of the table above: 28 gives 10 * (3 + 2) + 4 + 1 = 55.
constexpr std::array<Square, 64> MakeSquareOf64() {
    std::array<Square, 64> table{};
    for (int s = 0; s < 64; ++s) table[s] = 10 * (s / 8 + 2) + s % 8 + 1;
    return table;
}

// The back ranks of the initial position, a to h.
constexpr std::array<PieceCode, 8> BackRank = {Rook, Knight, Bishop, Queen,
                                               King, Bishop, Knight, Rook};

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

constexpr std::array<Square64, 120> Square64Of = MakeSquare64Of();
constexpr std::array<Square, 64> SquareOf64 = MakeSquareOf64();

// Each thread has its own position, which starts zeroed, so a new thread must set one up or call
// LoadPosition before using it. The variables here without thread_local are shared by all threads.
thread_local std::array<PieceCode, 120> Board;
// Slot 0 is unused, slot 1 is the king, and the other men follow from slot 2, up to 16 in all.
thread_local std::array<std::array<Square, 17>, 2> PieceList;
thread_local std::array<int, 2> PieceCount;
// The way back from a square to its slot in PieceList; 0 means no piece stands there.
thread_local std::array<int, 120> PieceIndex;
// Bit sets numbered by Square64Of. They repeat what Board and the lists say, so whatever changes
// one must change all; BoardIsConsistent compares them.
thread_local std::array<std::uint64_t, 2> SideSquares;
thread_local std::array<std::array<std::uint64_t, 7>, 2> KindSquares;
thread_local std::array<int, 2> QueenCount;
// Zero on the home squares of king and rook is what grants a castling right; see CastlingRight.
thread_local std::array<int, 120> TouchCount;
thread_local std::array<int, 2> CastleDone;

thread_local int SideToMove = White;
thread_local int Ply = 0;
thread_local int HalfMoveCount = 0;
thread_local int HistoryLength = 0;
thread_local int HistoryStart = 0;
int ForwardLimit = 0;

std::array<int, 7> PieceValue;
int StartPieceMaterial = 0;
int LazyMarginMG = 0;
int LazyMarginEG = 0;

// These arrays are indexed by ply, so the values of the position before a move remain below those
// of the position after it.
thread_local std::array<Square, PlySlots> EnPassantSquare;
thread_local std::array<int, PlySlots> EpKeyIndex;
thread_local std::array<int, PlySlots> MaterialBalance;
thread_local std::array<int, PlySlots> PieceMaterial;
thread_local std::array<HashKey, PlySlots> Key;
thread_local std::array<HashKey, PlySlots> PawnKey;
thread_local std::array<Square, PlySlots> LastTo;

// The lists of all plies lie end to end in one array. Those of ply p run from ListStart[p] up to,
// but not including, ListStart[p + 1], hence the extra slot in ListStart.
thread_local std::array<Move, MoveListSize> MoveList;
thread_local std::array<int, PlySlots + 1> ListStart;
thread_local std::array<MovePair, PlySlots> PvMove;
thread_local std::array<MovePair, PlySlots> Killer1;
thread_local std::array<std::array<std::int16_t, 64 * 64>, 2> QuietHistory{};
thread_local std::array<std::array<MovePair, 64>, 13> CounterMoves{};
thread_local std::array<std::int16_t, PieceSquareSlots * PieceSquareSlots> ContinuationTable{};
thread_local std::array<MovePair, PlySlots> Killer2;
thread_local int LastMadeMove = 0;

std::array<GameMove, HistorySlots> GameRecord;
thread_local std::array<HashKey, LineSlots> HistoryKey;
thread_local std::array<int, LineSlots> FiftyCount;
thread_local std::array<int, LineSlots> CheckFlag;
thread_local Square SetupEnPassantSquare = 0;
thread_local bool DrawFound = false;

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The whole array is filled as rim first and only the 64 playing squares are overwritten, which
// leaves the border in place. Black men are the negated codes: e1 (25) gets King and e8 (95) gets
// -King.
void SetInitialBoard() {
    Board.fill(OffBoard);
    for (int file = 1; file <= 8; ++file) {
        Board[20 + file] = BackRank[file - 1];
        Board[30 + file] = Pawn;
        for (int rank = 3; rank <= 6; ++rank) Board[10 * (rank + 1) + file] = Empty;
        Board[80 + file] = -Pawn;
        Board[90 + file] = -BackRank[file - 1];
    }
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void NewGamePosition() {
    // Game-level state.
    GameOverFlag = false;
    IllegalPositionFlag = false;
    HalfMoveCount = HistoryLength = HistoryStart = ForwardLimit = 0;
    DrawFound = false;
    SetupEnPassantSquare = 0;
    // TODO(driver): clear the two resignation counters and reset the engine's side once those
    // owners exist. (The new-game sequence marks the opening book usable and empties its
    // results table.)

    FillPieceValues();
    // The board must be set before the lists, which are read from it. The piece values come
    // earlier still, because the starting material is copied below.
    SetInitialBoard();
    BuildPieceLists();

    FiftyCount[0] = 0;
    CheckFlag.fill(0);
    CastleDone = {0, 0};
    // No touched square means all four castling rights are present.
    TouchCount.fill(0);

    EnPassantSquare[0] = EnPassantSquare[1] = 0;
    PieceMaterial[0] = StartPieceMaterial;
    MaterialBalance[0] = 0;
    ListStart[0] = 0;
    Ply = 0;
    // The hash keys are not written in this routine. ComputeKeys derives them from the lists,
    // touch counts, en-passant square and side set here.
    SideToMove = White;

    GameRecord.fill(GameMove{});
    // TODO(driver): reset the per-half-move time and score arrays.
    SetLazyMargins();
}

void FillPieceValues() {
    // The order must match the piece kind codes used as index. The king's value is 0, so it adds
    // nothing to a material sum.
    PieceValue = {0, PawnValue, RookValue, BishopValue, KnightValue, QueenValue, 0};
    // Both sides together and without pawns: four each of rooks, bishops and knights, and two
    // queens.
    StartPieceMaterial = 4 * (RookValue + BishopValue + KnightValue) + 2 * QueenValue;
}

// Rebuilds all piece bookkeeping from Board alone. The counts start at 1 because slot 1 is
// reserved for the king, whether or not one is found. In the initial position White's a1 rook gets
// slot 2, the f1 bishop slot 6 and the pawns slots 9 to 16.
void BuildPieceLists() {
    PieceCount = {1, 1};
    QueenCount = {0, 0};
    SideSquares = {0, 0};
    KindSquares = {};
    for (int square = 0; square < 120; ++square) PieceIndex[square] = 0;
    for (Square square = 21; square <= 98; ++square) {
        PieceCode code = Board[square];
        // The range 21..98 still crosses the rim columns, so off-board squares are skipped along
        // with empty ones.
        if (code == Empty || code == OffBoard) continue;
        int side = SideIndex(code > 0 ? White : Black);
        SideSquares[side] |= std::uint64_t{1} << Square64Of[square];
        KindSquares[side][KindOf(code)] |= std::uint64_t{1} << Square64Of[square];
        // A king goes to its fixed slot without raising the count. It still enters the bit sets
        // above, which hold every man.
        if (KindOf(code) == King) {
            PieceList[side][1] = square;
            PieceIndex[square] = 1;
            continue;
        }
        if (KindOf(code) == Queen) ++QueenCount[side];
        int slot = ++PieceCount[side];
        PieceList[side][slot] = square;
        PieceIndex[square] = slot;
    }
}

// The en-passant key of a target square counts only when a pawn of the side to move can
// really capture there, so positions that differ by a useless target share one key.
int EnPassantKeyIndex(Square target, int side) {
    // Only a target on the opponent's side of the board can have been passed by its pawn.
    if (side == White) {
        // White captures onto rank 6, squares 71..78. For e6 (75) the capturing pawns would stand
        // on f5 (66) or d5 (64), and the result is 13. On the a and h files one of the two squares
        // is rim and holds no pawn. White's results are 9..16.
        if (target < 71 || target > 78) return 0;
        if (Board[target - 9] == Pawn || Board[target - 11] == Pawn) return target - 62;
    } else {
        // The mirror case on rank 3: for e3 (45) the black pawns would stand on d4 (54) or f4
        // (56), and the result is 5. Black's results are 1..8, so 0 is free to mean no capture.
        if (target < 41 || target > 48) return 0;
        if (Board[target + 9] == -Pawn || Board[target + 11] == -Pawn) return target - 40;
    }
    return 0;
}

// Computes the keys from nothing rather than updating them. The piece lists, touch counts, side to
// move and en-passant square must be right first. Since the entries are combined by XOR, the order
// of men in the lists does not affect the result.
void ComputeKeys(int ply) {
    HashKey key = 0, pawnKey = 0;
    for (int side = 0; side < 2; ++side) {
        for (int slot = 1; slot <= PieceCount[side]; ++slot) {
            Square square = PieceList[side][slot];
            PieceCode code = Board[square];
            HashKey entry = PieceKey(square, code);
            key ^= entry;
            // The pawn key covers only pawns, kings and the side to move, so positions that differ
            // only in other pieces, castling or en passant share it.
            if (KindOf(code) == Pawn || KindOf(code) == King) pawnKey ^= entry;
        }
    }
    for (int entry = ZobristWhiteKingSide; entry <= ZobristBlackQueenSide; ++entry)
        if (CastlingRight(entry)) key ^= ZobristTable[entry];
    // The en-passant target of the position on the board is in its own ply's slot; moves tried
    // from it (searches, perft) write only the slots above.
    EpKeyIndex[ply] = EnPassantKeyIndex(EnPassantSquare[Ply], SideToMove);
    // Indexes 1..16 map to table entries 6..21; index 0 adds nothing.
    if (EpKeyIndex[ply] != 0) key ^= ZobristTable[5 + EpKeyIndex[ply]];
    if (SideToMove == Black) {
        key ^= ZobristTable[ZobristBlackToMove];
        pawnKey ^= ZobristTable[ZobristBlackToMove];
    }
    Key[ply] = key;
    PawnKey[ply] = pawnKey;
    // The entry for the current position also goes into the history, at the present HistoryLength,
    // so that counter must be set before the call.
    HistoryKey[HistoryLength] = key;
}

bool IsEndgame() {
    // Without queens but with most pieces still on, the kings are not yet safe in the centre:
    // with EndgameByMaterial only the material left decides.
    if (EndgameByMaterial) return PieceMaterial[Ply] < EndgameValue;
    // Otherwise either condition is enough: little material left, or both queens gone.
    return PieceMaterial[Ply] < EndgameValue || QueenCount[0] + QueenCount[1] == 0;
}

// The factors are percentages: a value of 150 with factor 80 gives 120. Multiplying before the
// integer division keeps the fraction from being lost early. The results are copies, so this must
// run again after any of the four parameters changes.
void SetLazyMargins() {
    LazyMarginMG = LazyEvalMG * MgPosFactor / 100;
    LazyMarginEG = LazyEvalEG * EgPosFactor / 100;
}

std::string SquareName(Square square) {
    // The range test comes first so that Board is not read outside its bounds. Anything that is
    // not a playing square prints as "--".
    if (square < 21 || square > 98 || Board[square] == OffBoard || !IsPlayingSquare(square))
        return "--";
    return {static_cast<char>('a' + FileOf(square) - 1),
            static_cast<char>('1' + RankOf(square) - 1)};
}

// Accepts upper case only, so callers convert first. "E4" gives 10 * (4 + 1) + 5 = 55; every other
// text gives 0, which is a rim square.
Square ParseSquare(const std::string& text) {
    if (text.size() != 2) return 0;
    if (text[0] < 'A' || text[0] > 'H' || text[1] < '1' || text[1] > '8') return 0;
    return 10 * (text[1] - '0' + 1) + (text[0] - 'A' + 1);
}

// The sign of the code chooses the side. Counting starts at slot 2, past the king, so a king code
// gives 0.
int CountPieces(PieceCode code) {
    int side = SideIndex(code > 0 ? White : Black);
    int count = 0;
    for (int slot = 2; slot <= PieceCount[side]; ++slot)
        if (Board[PieceList[side][slot]] == code) ++count;
    return count;
}

// Looks only at the touch counts, not at what stands on the squares. Code that sets up a position
// with a king or rook away from home must therefore make the matching count non-zero. Both rights
// of a side share the king's count, so touching the king's square ends both.
bool CastlingRight(int zobristEntry) {
    switch (zobristEntry) {
        case ZobristWhiteKingSide:
            return TouchCount[E1] == 0 && TouchCount[H1] == 0;
        case ZobristWhiteQueenSide:
            return TouchCount[E1] == 0 && TouchCount[A1] == 0;
        case ZobristBlackKingSide:
            return TouchCount[E8] == 0 && TouchCount[H8] == 0;
        case ZobristBlackQueenSide:
            return TouchCount[E8] == 0 && TouchCount[A8] == 0;
        default:
            return false;
    }
}

// Only reads the position, and stops at the first disagreement between the board, lists, index and
// bit sets.
bool BoardIsConsistent() {
    // Every listed square holds a piece of its side, indexed back to its slot; the king is first.
    int listed = 0;
    for (int side = 0; side < 2; ++side) {
        int sign = side == 0 ? White : Black;
        // Checked before the slots are walked, since a count above 16 would run past the end of
        // the list.
        if (PieceCount[side] < 1 || PieceCount[side] > 16) return false;
        if (Board[PieceList[side][1]] != King * sign) return false;
        std::uint64_t squares = 0;
        for (int slot = 1; slot <= PieceCount[side]; ++slot) {
            Square square = PieceList[side][slot];
            // The index test also catches a square listed twice, as it can point back to only one
            // slot.
            if (!IsPlayingSquare(square) || PieceIndex[square] != slot) return false;
            // The product is positive only for a man of this side; an empty square gives 0.
            if (Board[square] * sign <= 0) return false;
            squares |= std::uint64_t{1} << Square64Of[square];
            if ((KindSquares[side][KindOf(Board[square])] &
                 (std::uint64_t{1} << Square64Of[square])) == 0)
                return false;
        }
        if (squares != SideSquares[side]) return false;
        // The kind sets hold the listed men and nothing else.
        std::uint64_t kinds = KindSquares[side][0];
        int kindMen = 0;
        for (int kind = 1; kind <= King; ++kind) {
            kinds |= KindSquares[side][kind];
            kindMen += __builtin_popcountll(KindSquares[side][kind]);
        }
        // The union alone would miss a man standing in two kind sets. If a knight's bit were also
        // left among the bishops, the union would still match, but the sum would be one too high.
        if (kinds != squares || kindMen != PieceCount[side]) return false;
        listed += PieceCount[side];
    }
    // And nothing stands on the board outside the lists.
    int onBoard = 0;
    for (Square square = 0; square < 120; ++square) {
        if (!IsPlayingSquare(square)) {
            if (Board[square] != OffBoard) return false;
        } else if (Board[square] != Empty) {
            ++onBoard;
        } else if (PieceIndex[square] != 0) {
            return false;
        }
    }
    // The listed squares are by now known to be distinct and occupied, so equal totals mean that
    // no man stands outside the lists.
    return onBoard == listed;
}

// These tables are thread_local, so only the calling thread's hints are cleared.
void ClearOrderingHints() {
    PvMove.fill(MovePair{0, 0});
    Killer1.fill(MovePair{0, 0});
    Killer2.fill(MovePair{0, 0});
    for (auto& side : QuietHistory) side.fill(0);
    for (auto& piece : CounterMoves) piece.fill(MovePair{0, 0});
    ContinuationTable.fill(0);
}

void WarningBeep() {
    // The bell is a control character, so it is sent only in text mode.
    if (TextMode()) PartialLine("\a");
}

// Together with LoadPosition this carries a position from one thread to another. A new
// thread_local variable that belongs to the position must be added to both routines and to
// PositionCopy. ContinuationTable is not carried over: the loading thread keeps its own.
void SavePosition(PositionCopy& copy) {
    copy.Board = Board;
    copy.PieceList = PieceList;
    copy.PieceCount = PieceCount;
    copy.PieceIndex = PieceIndex;
    copy.SideSquares = SideSquares;
    copy.KindSquares = KindSquares;
    copy.QueenCount = QueenCount;
    copy.TouchCount = TouchCount;
    copy.CastleDone = CastleDone;
    copy.SideToMove = SideToMove;
    copy.Ply = Ply;
    copy.HalfMoveCount = HalfMoveCount;
    copy.HistoryLength = HistoryLength;
    copy.HistoryStart = HistoryStart;
    copy.LastMadeMove = LastMadeMove;
    copy.EnPassantSquare = EnPassantSquare;
    copy.EpKeyIndex = EpKeyIndex;
    copy.MaterialBalance = MaterialBalance;
    copy.PieceMaterial = PieceMaterial;
    copy.Key = Key;
    copy.PawnKey = PawnKey;
    copy.LastTo = LastTo;
    copy.ListStart = ListStart;
    copy.PvMove = PvMove;
    copy.Killer1 = Killer1;
    copy.Killer2 = Killer2;
    copy.QuietHistory = QuietHistory;
    copy.CounterMoves = CounterMoves;
    copy.HistoryKey = HistoryKey;
    copy.FiftyCount = FiftyCount;
    copy.CheckFlag = CheckFlag;
    copy.SetupEnPassantSquare = SetupEnPassantSquare;
    copy.DrawFound = DrawFound;
    // Of the move list only the current ply's part is copied, packed to the start of RootMoves.
    // The list must have been generated, as its length comes from the next ply's start.
    const int first = ListStart[Ply], count = ListStart[Ply + 1] - first;
    std::copy_n(MoveList.begin() + first, count, copy.RootMoves.begin());
}

void LoadPosition(const PositionCopy& copy) {
    Board = copy.Board;
    PieceList = copy.PieceList;
    PieceCount = copy.PieceCount;
    PieceIndex = copy.PieceIndex;
    SideSquares = copy.SideSquares;
    KindSquares = copy.KindSquares;
    QueenCount = copy.QueenCount;
    TouchCount = copy.TouchCount;
    CastleDone = copy.CastleDone;
    SideToMove = copy.SideToMove;
    Ply = copy.Ply;
    HalfMoveCount = copy.HalfMoveCount;
    HistoryLength = copy.HistoryLength;
    HistoryStart = copy.HistoryStart;
    LastMadeMove = copy.LastMadeMove;
    EnPassantSquare = copy.EnPassantSquare;
    EpKeyIndex = copy.EpKeyIndex;
    MaterialBalance = copy.MaterialBalance;
    PieceMaterial = copy.PieceMaterial;
    Key = copy.Key;
    PawnKey = copy.PawnKey;
    LastTo = copy.LastTo;
    ListStart = copy.ListStart;
    PvMove = copy.PvMove;
    Killer1 = copy.Killer1;
    Killer2 = copy.Killer2;
    QuietHistory = copy.QuietHistory;
    CounterMoves = copy.CounterMoves;
    HistoryKey = copy.HistoryKey;
    FiftyCount = copy.FiftyCount;
    CheckFlag = copy.CheckFlag;
    SetupEnPassantSquare = copy.SetupEnPassantSquare;
    DrawFound = copy.DrawFound;
    // Uses Ply and ListStart as just restored, so it has to come after them. The moves return to
    // the same indexes they had in the source, and an index into that list stays valid in the
    // loading thread.
    const int first = ListStart[Ply], count = ListStart[Ply + 1] - first;
    std::copy_n(copy.RootMoves.begin(), count, MoveList.begin() + first);
}
