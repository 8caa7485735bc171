#pragma once
// The static evaluation: scores the current position in centipawns for a given side. It picks
// the middlegame or the endgame evaluation by the phase test, returns the bare material balance
// when that alone lies far outside the search window (the lazy cut), and otherwise builds the
// maps, takes the pawn score from the pawn hash or computes it, adds the piece and
// whole-board terms and scales the positional sum before adding it to the material.
//
// The maps it builds and the flags it sets are in eval/eval_state.h.

#include "eval/eval_state.h"

// ---------------------------------------------------------------------------------------------
// Entry points

// Score of the current position for `side` (the side to move); sets InCheckFlag.
int Evaluate(int alpha, int beta, int side);
// The same without touching InCheckFlag (for the quiescence search).
int EvaluateNoCheckFlag(int alpha, int beta, int side);
// Sets InCheckFlag: whether the king of `side` is attacked.
void SetCheckFlag(int side);
// Asks the processor to fetch the pawn-hash and evaluation-cache slots that an evaluation of the
// current position with this window will read, so that the work done before the evaluation
// overlaps their way from memory. Changes nothing.
void PrefetchEvaluation(int alpha, int beta);
// Evaluate with the rules first: the side to move can take the king (a mate-bound score), or a
// fifty-move or repetition draw.
int EvaluateWithRules(int alpha, int beta, int side);

int EvaluateMiddlegame(int alpha, int beta, int side);
int EvaluateEndgame(int alpha, int beta, int side);

// The eval printout of the game position on the console channel; returns the score printed
// (from White's view when WhiteScore is on, else from the side to move's).
int PrintEvaluation();
// The EVAL command: clears the pawn hash, returns to the game position, computes the keys and
// prints the evaluation.
void EvalCommand();
