#pragma once
// The static evaluation: scores the current position in centipawns for a given side. It picks
// the middlegame or the endgame evaluation by the phase test, returns the bare material balance
// when that alone lies far outside the search window (the lazy cut), and otherwise builds the
// maps below, takes the pawn score from the pawn hash or computes it, adds the piece and
// whole-board terms and scales the positional sum before adding it to the material.
//
// The maps are process-wide and rebuilt by every full evaluation; the piece and pawn terms
// (pieces.cpp, pawns.cpp) read them. Side indices are those of SideIndex: 0 White, 1 Black.

#include <array>
#include <cstdint>

#include "board/position.h"

// ---------------------------------------------------------------------------------------------
// Per-evaluation maps

// Number of each side's pieces attacking a square (border squares reached by a pawn's capture
// step count as well; sliding pieces never count a border square).
extern std::array<std::array<std::int8_t, 120>, 2> Control;  // [side][square]
// Number of each side's pawns attacking a square.
extern std::array<std::array<std::int8_t, 2>, 120> PawnAttacks;  // [square][side]
// Pawns and rooks per file 1..8; files 0 and 9 stay empty so the neighbours of the a- and
// h-file need no test.
extern std::array<std::array<int, 2>, 10> PawnsOnFile;  // [file][side]
extern std::array<std::array<int, 2>, 10> RooksOnFile;  // [file][side]
extern std::array<int, 2> PawnCount;                    // [side]

// Square-control weights, filled from the parameters at each new game.
extern std::array<int, 120> SquareWeight;

// Whether the side evaluated by Evaluate (or SetCheckFlag) is in check; read by the searches.
extern bool InCheckFlag;

// ---------------------------------------------------------------------------------------------
// Entry points

// Fills SquareWeight: CenterControlBonus on d4, e4, d5, e5, FieldControlBonus + 1 on the eight
// squares around them, FieldControlBonus elsewhere, 0 on the border.
void FillSquareWeights();

// Score of the current position for `side` (the side to move); sets InCheckFlag.
int Evaluate(int alpha, int beta, int side);
// The same without touching InCheckFlag (for the quiescence search).
int EvaluateNoCheckFlag(int alpha, int beta, int side);
// Sets InCheckFlag: whether the king of `side` is attacked.
void SetCheckFlag(int side);
// Evaluate with the rules first: the side to move can take the king (a mate-bound score), or a
// fifty-move or repetition draw.
int EvaluateWithRules(int alpha, int beta, int side);

int EvaluateMiddlegame(int alpha, int beta, int side);
int EvaluateEndgame(int alpha, int beta, int side);

// Builds Control (when `withControl`), the pawn and rook maps and the pawn and queen counts.
void BuildEvaluationMaps(bool withControl);
// Weighted difference of the squares each side controls, White's point of view (needs Control).
int SquareControlScore();

// The eval printout of the game position on the console channel; returns the score printed
// (from White's view when WhiteScore is on, else from the side to move's).
int PrintEvaluation();
// The EVAL command: clears the pawn hash, returns to the game position, computes the keys and
// prints the evaluation.
void EvalCommand();
