#pragma once
// The state of the evaluation: the maps every full evaluation rebuilds (square control, pawn
// attacks, pawns and rooks per file), the square-control weights of the current game and the
// in-check flag. The piece and pawn terms read the maps; side indices are those of SideIndex:
// 0 White, 1 Black.

#include <array>
#include <cstdint>

#include "board/bitboard.h"
#include "board/position.h"

// The piece and pawn terms are written once for both colours, as templates over the side.
// Index of the side (SideIndex at compile time).
template <int Side>
constexpr int Us = Side == White ? 0 : 1;
// Index of the side's opponent.
template <int Side>
constexpr int Them = 1 - Us<Side>;
// One rank forward for the side's pawns.
template <int Side>
constexpr int Up = 10 * Side;

// ---------------------------------------------------------------------------------------------
// Per-evaluation maps

// Square control of the middlegame, per side: the squares the side's men attack (a sliding
// piece up to and including the first man on its way, whoever stands there), and the attacks
// on the enemy king's square and its eight neighbours, counted per attacker and square (pawn
// captures onto the border squares beside the board included).
extern thread_local std::array<Bitboard, 2> ControlledSquares;  // [side], bit Square64
extern thread_local std::array<int, 2> KingZoneAttacks;        // [side]
// Number of each side's pawns attacking a square.
extern thread_local std::array<std::array<std::int8_t, 2>, 120> PawnAttacks;  // [square][side]
// Pawns and rooks per file 1..8; files 0 and 9 stay empty so the neighbours of the a- and
// h-file need no test.
extern thread_local std::array<std::array<int, 2>, 10> PawnsOnFile;  // [file][side]
extern thread_local std::array<std::array<int, 2>, 10> RooksOnFile;  // [file][side]
extern thread_local std::array<int, 2> PawnCount;                   // [side]

// The pieces' reach for the evaluation's additions (PieceMobility, KingAttack), per side: the
// squares each kind's men attack that hold no man of their own and no enemy pawn attacks,
// summed over the men of the kind; and the attack units of the side's knights, bishops, rooks
// and queens on the enemy king's square and its neighbours (their weight per square hit),
// with the number of those men that hit at least one. Built beside the square control when
// either switch is on (ExtrasInMaps), or by CountMobility alone.
extern thread_local std::array<std::array<int, 7>, 2> MobilityCount;  // [side][kind]
extern thread_local std::array<int, 2> KingAttackUnits;               // [side]
extern thread_local std::array<int, 2> KingAttackers;                 // [side]
// The squares each side's men of each kind attack (pawns and king included), for the threats,
// the safe checks and the outposts; built beside the mobility.
extern thread_local std::array<std::array<Bitboard, 7>, 2> AttackedBy;  // [side][kind]

// Square-control weights, filled from the parameters at each new game.
extern std::array<int, 120> SquareWeight;

// Whether the side evaluated by Evaluate (or SetCheckFlag) is in check; read by the searches.
extern thread_local bool InCheckFlag;

// Fills SquareWeight: CenterControlBonus on d4, e4, d5, e5, FieldControlBonus + 1 on the eight
// squares around them, FieldControlBonus elsewhere, 0 on the border. Run at each new game. The
// control sum reads the three weights from a1, d3 and d4 and counts the squares of each.
void FillSquareWeights();
// Builds the square control (when `withControl`), the pawn and rook maps and the pawn and queen
// counts.
void BuildEvaluationMaps(bool withControl);
// Fills MobilityCount alone from the board (the endgame builds no square control).
void CountMobility();
// Weighted difference of the squares each side controls, White's point of view, as the last
// BuildEvaluationMaps with the control counted it: every attack on a square adds its weight.
int SquareControlScore();
