#pragma once
// The one position of the engine: the 10x12 mailbox board, the piece lists, the per-square touch
// counters that carry the castling rights, the per-ply state that making a move fills (material,
// en-passant square, hash keys), the move list of every ply, and the game history. All of it is
// process-wide state of the main thread, written by the set-up routines and by MakeMove/TakeBack,
// read directly by the evaluation and the search.
//
// The routines of position.cpp (set-up, piece lists, keys) are declared here; those of
// move_gen.h (attacks, generation, picking) and make_move.h (making and taking back moves,
// game moves, repetition, rule draws, undo) work on the same state.

#include <array>
#include <cstdint>
#include <string>

// ---------------------------------------------------------------------------------------------
// Pieces, sides, squares

// Piece kinds; kind * side gives a piece code (negative codes are Black's).
constexpr int Empty = 0, Pawn = 1, Rook = 2, Bishop = 3, Knight = 4, Queen = 5, King = 6;
constexpr int OffBoard = 100;         // code of the border squares of the 10x12 board
constexpr int White = 1, Black = -1;  // SideToMove and every other side value

using Square = int;  // 0..119; playing squares 21..98, a1 = 21; file = sq % 10, rank = sq / 10 - 1
using Square64 = int;   // 0..63 in the order a1, b1, .., h1, a2, .., h8; 100 for a border square
using PieceCode = int;  // -6..6 or OffBoard

// Squares the castling rules and the tests name.
constexpr Square A1 = 21, B1 = 22, C1 = 23, D1 = 24, E1 = 25, F1 = 26, G1 = 27, H1 = 28;
constexpr Square A8 = 91, B8 = 92, C8 = 93, D8 = 94, E8 = 95, F8 = 96, G8 = 97, H8 = 98;

// The letters of the kinds, indexed by kind 0..6 ('.' for an empty square).
constexpr const char* KindLetters = ".PRBNQK";

// List index of a side: 0 for White, 1 for Black.
inline int SideIndex(int side) { return side == White ? 0 : 1; }
// Kind (0..6) of a piece code; the border code has no kind and must not be passed.
inline int KindOf(PieceCode code) { return code < 0 ? -code : code; }
// Whether a board index is one of the 64 playing squares.
constexpr bool IsPlayingSquare(Square square) {
    return square >= 21 && square <= 98 && square % 10 != 0 && square % 10 != 9;
}
// File 1 (a) .. 8 (h) and rank 1..8 of each board index; 0 on the border. The evaluation asks
// for them at every pawn and rook, so they are looked up rather than computed.
struct SquareCoordinates {
    std::array<std::int8_t, 120> File;
    std::array<std::int8_t, 120> Rank;
};
constexpr SquareCoordinates MakeSquareCoordinates() {
    SquareCoordinates table{};
    for (int square = 0; square < 120; ++square) {
        const bool playing = IsPlayingSquare(square);
        table.File[square] = static_cast<std::int8_t>(playing ? square % 10 : 0);
        table.Rank[square] = static_cast<std::int8_t>(playing ? square / 10 - 1 : 0);
    }
    return table;
}
inline constexpr SquareCoordinates Coordinates = MakeSquareCoordinates();
// File 1 (a) .. 8 (h) and rank 1..8 of a square; 0 for a border square or any other number.
inline int FileOf(Square square) {
    return static_cast<unsigned>(square) < 120u ? Coordinates.File[square] : 0;
}
inline int RankOf(Square square) {
    return static_cast<unsigned>(square) < 120u ? Coordinates.Rank[square] : 0;
}

// The same for a square known to be a playing square (a man's): a plain look-up.
inline int PlayingFile(Square square) { return Coordinates.File[square]; }
inline int PlayingRank(Square square) { return Coordinates.Rank[square]; }

// Square64 of every board index (100 on the border).
extern const std::array<Square64, 120> Square64Of;
// Board index of every Square64.
extern const std::array<Square, 64> SquareOf64;

// ---------------------------------------------------------------------------------------------
// Capacities

// Plies 0..65: the search stops above ply 64, and a move made at ply 64 fills ply 65.
constexpr int PlySlots = 66;
// Half-move numbers 0..1000 of the game history. The arrays that the search also writes at
// HistoryLength + Ply get room for the plies of a search started at the last game half-move.
constexpr int MaxHistoryLength = 1000;
constexpr int HistorySlots = MaxHistoryLength + 1;
constexpr int LineSlots = HistorySlots + PlySlots;
// Room of the shared move list: a position has at most 218 legal moves and fewer than 256
// pseudo-legal ones, so 256 a ply covers every ply of the deepest path.
constexpr int MoveListSize = PlySlots * 256;

// ---------------------------------------------------------------------------------------------
// The board and the piece lists

extern thread_local std::array<PieceCode, 120> Board;  // piece codes, OffBoard on the border
// Squares of each side's pieces, pawns included: [0] White, [1] Black; slot 1 is the king,
// slots 2..PieceCount the others; the slot just past the count keeps the square of the last
// piece captured (TakeBack puts it back there). Slot 0 is unused.
extern thread_local std::array<std::array<Square, 17>, 2> PieceList;
extern thread_local std::array<int, 2> PieceCount;    // used slots of each list, 1..16
extern thread_local std::array<int, 120> PieceIndex;  // list slot of the piece on a square, 0 if empty
// The squares of each side's list as a set: bit Square64 of every man (a1 = bit 0), kept with
// the lists by everything that changes them.
extern thread_local std::array<std::uint64_t, 2> SideSquares;
// The same per kind: [side][kind] the squares of the side's men of kind 1..6 (slot 0 unused),
// kept with SideSquares.
extern thread_local std::array<std::array<std::uint64_t, 7>, 2> KindSquares;
// Queens of each side as counted at the last set-up or full evaluation (not kept by MakeMove).
extern thread_local std::array<int, 2> QueenCount;

// Times a move started or ended on a square since the set-up. A castling right exists while
// the king's and the rook's home squares are both untouched.
extern thread_local std::array<int, 120> TouchCount;
extern thread_local std::array<int, 2> CastleDone;  // 1 once that side has castled in the current line

// ---------------------------------------------------------------------------------------------
// Side, counters, material

extern thread_local int SideToMove;     // White (+1) or Black (-1)
extern thread_local int Ply;            // depth of the current line below the game position
extern thread_local int HalfMoveCount;  // half-move number of the current line's position
extern thread_local int HistoryLength;  // half-move number of the game position, HistoryStart..1000
extern thread_local int HistoryStart;   // HistoryLength right after the set-up; undo stops there
extern int ForwardLimit;   // highest HistoryLength that FORWARD can replay to

// Values of the kinds 0..6 in centipawns, filled from the parameters at each new game (king 0).
extern std::array<int, 7> PieceValue;
// Non-pawn material of both sides in the initial position.
extern int StartPieceMaterial;
// Lazy-evaluation margins, computed by SetLazyMargins from the parameters.
extern int LazyMarginMG;
extern int LazyMarginEG;

// ---------------------------------------------------------------------------------------------
// Hash keys

// A Zobrist key: always below 2^63, so it compares the same read as signed or unsigned. Book
// files store it as a low and a high 32-bit half.
using HashKey = std::uint64_t;
inline std::uint32_t KeyLow(HashKey key) { return static_cast<std::uint32_t>(key); }
inline std::uint32_t KeyHigh(HashKey key) { return static_cast<std::uint32_t>(key >> 32); }

// The constant Zobrist table; its layout (entry numbers):
//   0 Black to move; 1 endgame marker (pawn key only); 2..5 castling rights K, Q, k, q;
//   6..13 en-passant target a3..h3 (Black to move), 14..21 a6..h6 (White to move), i.e.
//   entry 5 + EpKeyIndex; 22 + 13 * s + (p + 6) piece code p on Square64 s.
constexpr int ZobristEntries = 854;
extern const std::array<HashKey, ZobristEntries> ZobristTable;
constexpr int ZobristBlackToMove = 0, ZobristEndgame = 1;
constexpr int ZobristWhiteKingSide = 2, ZobristWhiteQueenSide = 3;
constexpr int ZobristBlackKingSide = 4, ZobristBlackQueenSide = 5;
inline HashKey PieceKey(Square square, PieceCode code) {
    return ZobristTable[22 + 13 * Square64Of[square] + code + 6];
}

// ---------------------------------------------------------------------------------------------
// Per-ply state, indexed by Ply

extern thread_local std::array<Square, PlySlots> EnPassantSquare;  // square passed by a double step, else 0
extern thread_local std::array<int, PlySlots> EpKeyIndex;          // en-passant key in Key[ply]: 0 or 1..16
extern thread_local std::array<int, PlySlots> MaterialBalance;     // side to move's material minus the other's
extern thread_local std::array<int, PlySlots> PieceMaterial;       // non-pawn material of both sides
extern thread_local std::array<HashKey, PlySlots> Key;             // position key
extern thread_local std::array<HashKey, PlySlots> PawnKey;         // pawns, kings and side to move
extern thread_local std::array<Square, PlySlots> LastTo;           // to-square of the move that led here

// ---------------------------------------------------------------------------------------------
// Moves and the move list

// One move; the format of the whole engine (seven signed 32-bit fields, in this order).
struct Move {
    std::int32_t From;       // square the piece leaves
    std::int32_t To;         // square it goes to; for castling the king's destination
    std::int32_t Captured;   // kind of the captured piece, 0 none; 1 for an en-passant capture
    std::int32_t Promotion;  // kind promoted to (2..5), 0 none
    std::int32_t Castle;     // 0 none, 1 king side, 2 queen side
    std::int32_t Ep;         // double step: the square passed over; en passant: the victim's square
    std::int32_t Score;      // ordering score, larger first; -MateScore once picked
};
static_assert(sizeof(Move) == 28);

// The moves of ply p occupy MoveList[ListStart[p] .. ListStart[p + 1]).
extern thread_local std::array<Move, MoveListSize> MoveList;
extern thread_local std::array<int, PlySlots + 1> ListStart;

// Ordering hints the search leaves for the generator, per ply: the principal-variation move of
// the last iteration and the two killers (killer 1 the newest), as (from, to); From 0 is none.
struct MovePair {
    std::int32_t From;
    std::int32_t To;
};
extern thread_local std::array<MovePair, PlySlots> PvMove;
extern thread_local std::array<MovePair, PlySlots> Killer1;
extern thread_local std::array<MovePair, PlySlots> Killer2;

// The cut-off history of quiet moves, [side index][from * 64 + to] in Square64 numbers: raised
// for a quiet move that refuted a node, lowered for the quiet moves tried there before it, and
// kept within +-HistoryLimit. With HistoryOrdering on, the generator adds a quiet move's
// HistoryOrderingScore (-100..100, below the killers' bonus) to its ordering score.
constexpr int HistoryLimit = 8192;
extern thread_local std::array<std::array<std::int16_t, 64 * 64>, 2> QuietHistory;
inline std::int16_t& HistoryEntry(int side, Square from, Square to) {
    return QuietHistory[SideIndex(side)][Square64Of[from] * 64 + Square64Of[to]];
}
inline int HistoryOrderingScore(int side, Square from, Square to) {
    return HistoryEntry(side, from, to) * 100 / (HistoryLimit + 1);
}

// The quiet move that last refuted each move, by the piece code (+6) that made it and its
// to-square (Square64): with CounterMoveOrdering on, the generator gives it BonusCounterMove.
extern thread_local std::array<std::array<MovePair, 64>, 13> CounterMoves;
inline MovePair& CounterMoveEntry(PieceCode moved, Square to) {
    return CounterMoves[moved + 6][Square64Of[to]];
}

// The continuation history of quiet moves: the cut-off history of a move (its piece code + 6
// and to-square, PieceSquareIndex) after a given move one or two plies before it (that move's
// piece and to-square), [previous * PieceSquareSlots + move], within +-HistoryLimit. The search
// keeps it (ContinuationHistory); the position only holds and clears it.
constexpr int PieceSquareSlots = 13 * 64;
inline int PieceSquareIndex(PieceCode piece, Square square) {
    return (piece + 6) * 64 + Square64Of[square];
}
extern thread_local std::array<std::int16_t, PieceSquareSlots * PieceSquareSlots> ContinuationTable;

// Index of the last move given to MakeMove.
extern thread_local int LastMadeMove;

// ---------------------------------------------------------------------------------------------
// Game history, one entry per half-move number 0..1000

// The record of one game move: the letter of the piece on the to-square after the move, the
// move itself and its texts in the three notations.
struct GameMove {
    char PieceLetter;
    Move Played;
    char San[9];         // up to 8 characters
    char Lan[9];         // up to 8 characters
    char Coordinate[6];  // up to 5 characters: e2e4, e7e8Q
};

extern std::array<GameMove, HistorySlots> GameRecord;  // [n]: the n-th half-move of the game
extern thread_local std::array<HashKey, LineSlots> HistoryKey;      // key after half-move n
extern thread_local std::array<int, LineSlots> FiftyCount;          // half-moves since a pawn move or capture
extern thread_local std::array<int, LineSlots> CheckFlag;  // 1 when the side to move after n is in check
extern thread_local Square SetupEnPassantSquare;           // en-passant target of the set-up position
extern thread_local bool DrawFound;                        // set by RuleDraw when it finds a draw

// ---------------------------------------------------------------------------------------------
// Position model and keys (position.cpp)

// Sets up the initial position and resets the game-level state; keys are left to ComputeKeys.
void NewGamePosition();
// PieceValue and StartPieceMaterial from the piece-value parameters (NewGamePosition runs it).
void FillPieceValues();
// Rebuilds PieceList, PieceCount, PieceIndex, SideSquares, KindSquares and QueenCount from the
// board.
void BuildPieceLists();
// Index (1..16) of the en-passant key for a target square with that side to move, or 0 when no
// pawn of that side stands ready to capture there.
int EnPassantKeyIndex(Square target, int side);
// Full computation of Key, PawnKey and EpKeyIndex of the ply; stores HistoryKey[HistoryLength].
void ComputeKeys(int ply);
// The phase test: little non-pawn material, or no queens.
bool IsEndgame();
void SetLazyMargins();
// "e4" for 55; "--" for anything that is not a playing square.
std::string SquareName(Square square);
// "E4" gives 55; anything else (including lower case) gives 0.
Square ParseSquare(const std::string& text);
// Pieces with exactly this code in its side's list, the king's slot not counted.
int CountPieces(PieceCode code);
// Whether the castling right (one of the Zobrist castling entries 2..5) exists by TouchCount.
bool CastlingRight(int zobristEntry);
// Board, lists, indices, material and the key agree with each other (for asserts and tests).
bool BoardIsConsistent();
// Clears the ordering hints of every ply.
void ClearOrderingHints();
// The system's warning beep: a BEL character in text mode, nothing for a GUI.
void WarningBeep();

// ---------------------------------------------------------------------------------------------
// A copy of the position for another thread (position.cpp)

// Everything above is per thread: the main thread holds the game's position, and each helper
// thread of the search a position of its own. A helper starts its search from a copy of the
// main thread's position at the root: the board and lists, the per-ply state, the line's keys
// and counters, the ordering hints and histories, and the root's move list (ply Ply).
struct PositionCopy {
    std::array<PieceCode, 120> Board;
    std::array<std::array<Square, 17>, 2> PieceList;
    std::array<int, 2> PieceCount;
    std::array<int, 120> PieceIndex;
    std::array<std::uint64_t, 2> SideSquares;
    std::array<std::array<std::uint64_t, 7>, 2> KindSquares;
    std::array<int, 2> QueenCount;
    std::array<int, 120> TouchCount;
    std::array<int, 2> CastleDone;
    int SideToMove, Ply, HalfMoveCount, HistoryLength, HistoryStart, LastMadeMove;
    std::array<Square, PlySlots> EnPassantSquare;
    std::array<int, PlySlots> EpKeyIndex;
    std::array<int, PlySlots> MaterialBalance;
    std::array<int, PlySlots> PieceMaterial;
    std::array<HashKey, PlySlots> Key;
    std::array<HashKey, PlySlots> PawnKey;
    std::array<Square, PlySlots> LastTo;
    std::array<int, PlySlots + 1> ListStart;
    std::array<Move, 256> RootMoves;  // MoveList[ListStart[Ply] .. ListStart[Ply + 1])
    std::array<MovePair, PlySlots> PvMove, Killer1, Killer2;
    std::array<std::array<std::int16_t, 64 * 64>, 2> QuietHistory;
    std::array<std::array<MovePair, 64>, 13> CounterMoves;
    std::array<HashKey, LineSlots> HistoryKey;
    std::array<int, LineSlots> FiftyCount;
    std::array<int, LineSlots> CheckFlag;
    Square SetupEnPassantSquare;
    bool DrawFound;
};
// The calling thread's position into `copy`, and `copy` into the calling thread's position.
void SavePosition(PositionCopy& copy);
void LoadPosition(const PositionCopy& copy);
