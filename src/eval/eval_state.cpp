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

// Direction ranges of the piece kinds in Directions: first, last, and whether the kind slides.
struct KindDirections {
    int First;
    int Last;
    bool Slides;
};
constexpr std::array<KindDirections, 7> DirectionsOfKind = {{
    {0, -1, false},  // empty
    {0, -1, false},  // pawn: its two capture squares are handled apart
    {4, 7, true},    // rook
    {0, 3, true},    // bishop
    {8, 15, false},  // knight
    {0, 7, true},    // queen
    {0, 7, false},   // king
}};

// Adds the squares a piece attacks to its side's control map. A slider's ray ends on the first
// occupied square, which is counted whoever stands there.
void AddPieceControl(std::array<std::int8_t, 120>& control, Square from, int kind) {
    const KindDirections& range = DirectionsOfKind[kind];
    for (int d = range.First; d <= range.Last; ++d) {
        const int offset = Directions[d];
        Square to = from + offset;
        while (Board[to] != OffBoard) {
            ++control[to];
            if (!range.Slides || Board[to] != Empty) break;
            to += offset;
        }
    }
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
    if (withControl) {
        Control[0].fill(0);
        Control[1].fill(0);
    }
    for (auto& attacks : PawnAttacks) attacks = {0, 0};
    for (auto& count : PawnsOnFile) count = {0, 0};
    for (auto& count : RooksOnFile) count = {0, 0};
    PawnCount = {0, 0};
    QueenCount = {0, 0};

    for (int us = 0; us < 2; ++us) {
        const int forward = us == 0 ? 10 : -10;
        for (int slot = 1; slot <= PieceCount[us]; ++slot) {
            const Square square = PieceList[us][slot];
            const int kind = KindOf(Board[square]);
            if (kind == Pawn) {
                // The two capture squares, border or not.
                const Square left = square + forward - 1, right = square + forward + 1;
                ++PawnAttacks[left][us];
                ++PawnAttacks[right][us];
                if (withControl) {
                    ++Control[us][left];
                    ++Control[us][right];
                }
                ++PawnsOnFile[FileOf(square)][us];
                ++PawnCount[us];
                continue;
            }
            if (slot > 1) {
                if (kind == Rook) ++RooksOnFile[FileOf(square)][us];
                if (kind == Queen) ++QueenCount[us];
            }
            if (withControl) AddPieceControl(Control[us], square, kind);
        }
    }
}

int SquareControlScore() {
    int sum = 0;
    for (Square square = 21; square <= 98; ++square)
        sum += (Control[0][square] - Control[1][square]) * SquareWeight[square];
    return sum;
}
