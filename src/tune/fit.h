#pragma once
// Fitting profile parameters to game results (the method known as Texel tuning): the static
// evaluation of each quiet position, from White's view, is turned into an expected score by
// a logistic curve, 1 / (1 + 10^(-K * eval / 400)), and the parameters are chosen to make the
// mean squared difference to the games' results (the error) as small as it gets.
//
// The evaluation is almost linear in its weights, so the fit works on a cached linear model of
// it: for every position the engine's own evaluation is run once at the current values and once
// with each selected weight one higher, which gives the position's score and how much each
// weight moves it. Adam then minimises the error of that model, which takes seconds where the
// evaluation itself would take hours; the result is rounded to whole numbers and checked with
// the real evaluation. A step that does not lower the real error is halved, and a round that
// finds none ends the fit. Each round starts from a new model around the values reached, so the
// parts of the evaluation that are not linear (the phase test, the pawn-shield sums, the
// positional factor) are followed as well.
//
// Two guards keep the fit to what the games can tell. A penalty (`L2`) pulls every weight back
// toward its start value, in proportion to the square of its change relative to that value, so a
// weight the positions say little about stays where it was instead of drifting to whatever
// happens to fit them. And the held-out positions judge every round: the fit stops at the round
// that measured best on them. Every value also stays within its profile range.
//
// Everything is deterministic for the same positions and options, whatever the worker count:
// each position's numbers are computed alone, and sums are taken in position order.

#include <functional>
#include <string>
#include <vector>

#include "tune/positions.h"

struct FitOptions {
    std::vector<int> Rows;  // the profile rows to fit (tune/selection.h)
    double K = 0;           // scale of the logistic curve; 0: fitted to the start values
    int Rounds = 4;         // linear models built at most
    int Iterations = 300;   // Adam steps on each model
    double Rate = 1.0;      // Adam's first step size, in the units of the parameters
    double L2 = 0.001;      // weight of the pull back toward the start values (0: none)
    int Workers = 1;        // processes sharing the evaluations
    std::function<void(const std::string& line)> Progress;  // one line of progress
};

struct FitReport {
    double K = 0;
    double ErrorBefore = 0, ErrorAfter = 0;      // on the positions fitted to
    double HoldoutBefore = 0, HoldoutAfter = 0;  // on the held-out positions (0 when none)
    int Rounds = 0;                              // rounds kept (that lowered the error)
    double Penalty = 0;                          // the pull toward the start values at the end
};

// The error of the positions under the parameters in force.
double MeasureError(const std::vector<TunePosition>& positions, double k, int workers);
// The scale K that gives the parameters in force the smallest error.
double FitScale(const std::vector<TunePosition>& positions, int workers);
// Fits the selected parameters (which stay in force) to `train`; `holdout` only measures.
// False with an error text when there is nothing to fit to or a worker fails.
bool FitParameters(const std::vector<TunePosition>& train, const std::vector<TunePosition>& holdout,
                   const FitOptions& options, FitReport& report, std::string& error);
// How far the positional part of the score (the evaluation less the material, as the search
// sees it) reaches under the parameters in force: the given share of the positions of each phase
// lie within it. The lazy evaluation returns the material alone when it lies this far outside
// the window, so its margins must keep pace with it.
struct PositionalReach {
    int Middlegame = 0, Endgame = 0;  // the reach, in centipawns of the final score
    int MarginMg = 0, MarginEg = 0;   // the lazy margins in force when it was measured
};
PositionalReach MeasureReach(const std::vector<TunePosition>& positions, double share, int workers);
// Sets LazyEvalMG and LazyEvalEG so that the lazy margins stand to the reach `now` (under the
// parameters in force) as they stood to the reach `before` (under the start values); false,
// changing nothing, when a reach is unknown.
bool ScaleLazyMargins(const PositionalReach& before, const PositionalReach& now);
// Puts the derived tables (piece values, square-control weights, lazy margins) in line with the
// parameters in force.
void RefreshDerivedValues();
