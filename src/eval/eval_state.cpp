#include "eval/eval_state.h"

#include "eval/parameters.h"

// ---------------------------------------------------------------------------------------------
// Owned state

std::array<std::array<std::int8_t, 120>, 2> Control{};      // rebuilt by each middlegame evaluation
std::array<std::array<std::int8_t, 2>, 120> PawnAttacks{};  // rebuilt by each full evaluation
std::array<std::array<int, 2>, 10> PawnsOnFile{};
std::array<std::array<int, 2>, 10> RooksOnFile{};
std::array<int, 2> PawnCount{};
std::array<int, 120> SquareWeight{};  // filled by FillSquareWeights at each new game
bool InCheckFlag = false;

namespace {

// Weighted control of each side, summed while the map is built: SquareWeight is 0 on the
// border, so the sum over every count equals the sum over the playing squares.
std::array<int, 2> WeightedControl{};

constexpr int KnightOffsets[] = {19, 21, 12, -8, -19, -21, -12, 8};
constexpr int KingOffsets[] = {-9, -11, 9, 11, -1, 10, 1, -10};
constexpr int DiagonalOffsets[] = {-9, -11, 9, 11};
constexpr int StraightOffsets[] = {-1, 10, 1, -10};

// One side's control map with its weighted sum.
struct ControlCounter {
    std::int8_t* control;
    int weighted;
    void Add(Square square) {
        ++control[square];
        weighted += SquareWeight[square];
    }
};

// A piece that steps (knight, king): every target on the board.
template <std::size_t N>
inline void AddSteps(ControlCounter& counter, Square from, const int (&offsets)[N]) {
    for (const int offset : offsets)
        if (Board[from + offset] != OffBoard) counter.Add(from + offset);
}

// A piece that slides: each ray ends on the first occupied square, which is counted whoever
// stands there.
template <std::size_t N>
inline void AddRays(ControlCounter& counter, Square from, const int (&offsets)[N]) {
    for (const int offset : offsets) {
        Square to = from + offset;
        while (Board[to] == Empty) {
            counter.Add(to);
            to += offset;
        }
        if (Board[to] != OffBoard) counter.Add(to);
    }
}

// Adds the squares a piece attacks to its side's control map.
inline void AddPieceControl(ControlCounter& counter, Square from, int kind) {
    switch (kind) {
        case Knight:
            AddSteps(counter, from, KnightOffsets);
            break;
        case Bishop:
            AddRays(counter, from, DiagonalOffsets);
            break;
        case Rook:
            AddRays(counter, from, StraightOffsets);
            break;
        case Queen:
            AddRays(counter, from, DiagonalOffsets);
            AddRays(counter, from, StraightOffsets);
            break;
        case King:
            AddSteps(counter, from, KingOffsets);
            break;
        default:
            break;
    }
}

// The maps of one side's pieces.
template <bool WithControl>
void AddSideMaps(int us) {
    const int forward = us == 0 ? 10 : -10;
    ControlCounter counter{Control[us].data(), 0};
    const auto& list = PieceList[us];
    for (int slot = 1; slot <= PieceCount[us]; ++slot) {
        const Square square = list[slot];
        const int kind = KindOf(Board[square]);
        if (kind == Pawn) {
            // The two capture squares, border or not.
            const Square left = square + forward - 1, right = square + forward + 1;
            ++PawnAttacks[left][us];
            ++PawnAttacks[right][us];
            if constexpr (WithControl) {
                counter.Add(left);
                counter.Add(right);
            }
            ++PawnsOnFile[FileOf(square)][us];
            ++PawnCount[us];
            continue;
        }
        if (slot > 1) {
            if (kind == Rook) ++RooksOnFile[FileOf(square)][us];
            if (kind == Queen) ++QueenCount[us];
        }
        if constexpr (WithControl) AddPieceControl(counter, square, kind);
    }
    if constexpr (WithControl) WeightedControl[us] = counter.weighted;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Public routines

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
    if (withControl) Control = {};
    PawnAttacks = {};
    PawnsOnFile = {};
    RooksOnFile = {};
    PawnCount = {0, 0};
    QueenCount = {0, 0};
    if (withControl) {
        AddSideMaps<true>(0);
        AddSideMaps<true>(1);
    } else {
        AddSideMaps<false>(0);
        AddSideMaps<false>(1);
    }
}

int SquareControlScore() { return WeightedControl[0] - WeightedControl[1]; }
