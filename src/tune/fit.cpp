/*
 * Tunes selected evaluation parameters so that the evaluation predicts the results of a list of
 * positions. A fit fixes the scale K, then works in rounds: it builds a linear model around the
 * parameters in force, minimises that model, and accepts a step after the real evaluation has
 * confirmed it. Evaluations and model rows are computed by workers and come back as byte strings,
 * which are joined in worker order to match the position list. The parameters are global values
 * reached through ProfileKeys, so tables derived from them must be refreshed after a change and
 * before the next evaluation. A separate pair of routines measures how large the positional score
 * gets and rescales the lazy evaluation thresholds to follow it.
 */
#include "tune/fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "board/make_move.h"
#include "board/position.h"
#include "board/score.h"
#include "eval/eval_state.h"
#include "eval/evaluate.h"
#include "eval/pawn_hash.h"
#include "params/parameters.h"
#include "tune/selection.h"
#include "tune/workers.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr double Ln10 = 2.302585092994046;

// A change is measured against the size of the start value, but a small value (a weight of 2)
// may still move by a few points without much cost.
constexpr double SmallestUnit = 10.0;

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

// The linear model of the evaluation around the parameters in force: per position its score
// and, for each selected parameter that moves it, how far a step of one moves it.
struct LinearModel {
    // White's score of each position under the parameters the model was built with, the prediction
    // when nothing is changed.
    std::vector<std::int32_t> Base;
    std::vector<std::uint32_t> Start;  // entries of position i: [Start[i], Start[i + 1])
    // An index into the list of selected rows, not a ProfileKeys row; its 16 bits limit how many
    // parameters can be selected.
    std::vector<std::uint16_t> Column;
    std::vector<float> Slope;
};

// What the fit holds on to: each selected parameter's start value, the unit its change is
// measured in for the penalty, and its profile range.
struct Anchor {
    // Taken once before the first round, so the penalty counts the whole distance travelled and
    // not just the change of one round.
    std::vector<std::int32_t> Start;
    std::vector<double> Unit;
    std::vector<double> Lowest, Highest;
};

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The logistic curve from score to expected result: 0 gives 0.5, and with K = 1 a score of 400
// gives 1 / 1.1, about 0.909.
double Expected(double eval, double k) { return 1.0 / (1.0 + std::pow(10.0, -k * eval / 400.0)); }

// The evaluation of the position on the board from White's view, with the pawn hash emptied so
// no pawn score of other weights is taken from it.
int WhiteEvaluation() {
    ClearPawnHash();
    const int score = Evaluate(-MateScore, MateScore, SideToMove);
    // The score is relative to the side to move, so it is negated for Black to be comparable with
    // results from White's view.
    return SideToMove == White ? score : -score;
}

// Every evaluation of the tuner empties the pawn hash, so one entry is all it needs.
void UseOneEntryPawnHash() {
    if (PawnHashEntries() != 1) AllocatePawnHash(1);
}

// Whether a change of the row's value must rebuild derived tables before it counts.
bool NeedsRefresh(int row) {
    // Rows are recognised by the address of their variable. A further parameter that feeds a
    // derived table has to be listed here, or its slope would be measured against stale tables.
    const std::int32_t* value = ProfileKeys[row].IntValue;
    return value == &PawnValue || value == &KnightValue || value == &BishopValue ||
           value == &RookValue || value == &QueenValue || value == &FieldControlBonus ||
           value == &CenterControlBonus;
}

// For single steps while a position is on the board: the material is recounted so that
// MaterialBalance already reflects the new piece value.
void SetValue(int row, std::int32_t value) {
    *ProfileKeys[row].IntValue = value;
    if (NeedsRefresh(row)) {
        FillPieceValues();
        FillSquareWeights();
        RecountMaterial();
    }
}

// Positions [first, last) of a list: worker w of n takes an equal block in list order.
std::size_t BlockStart(std::size_t count, int worker, int workers) {
    // Rounding down keeps neighbouring blocks joined: 10 positions for 3 workers start at 0, 3 and
    // 6, and worker 3 gives the end, 10. No position is skipped or taken twice.
    return count * static_cast<std::size_t>(worker) / static_cast<std::size_t>(workers);
}

// The evaluations of every position under the parameters in force, from White's view.
bool EvaluateAll(const std::vector<TunePosition>& positions, int workers, std::vector<int>& evals,
                 std::string& error) {
    // No more workers than positions, but at least one even for an empty list, since BlockStart
    // divides by this number.
    workers = std::max(1, std::min<int>(workers, static_cast<int>(positions.size())));
    UseOneEntryPawnHash();
    std::vector<std::string> results;
    auto job = [&](int worker) {
        std::string out;
        const std::size_t last = BlockStart(positions.size(), worker + 1, workers);
        for (std::size_t i = BlockStart(positions.size(), worker, workers); i < last; ++i) {
            LoadPosition(positions[i]);
            PutBytes(out, static_cast<std::int32_t>(WhiteEvaluation()));
        }
        return out;
    };
    if (!RunWorkers(workers, job, results, error)) return false;
    evals.clear();
    // The blocks are contiguous, so reading the results in worker order restores the order of the
    // list; evals[i] must belong to positions[i]. GetBytes moves the offset on.
    for (const std::string& result : results)
        for (std::size_t offset = 0; offset + 4 <= result.size();)
            evals.push_back(GetBytes<std::int32_t>(result, offset));
    if (evals.size() != positions.size()) {
        error = "Error (a worker returned too few evaluations)";
        return false;
    }
    return true;
}

// The mean squared difference between result and expectation. A won game scored 400 with K = 1
// adds (1 - 0.909)^2, about 0.0083. An empty list gives 0 instead of a division by zero.
double ErrorOf(const std::vector<TunePosition>& positions, const std::vector<int>& evals,
               double k) {
    if (positions.empty()) return 0;
    double sum = 0;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const double d = positions[i].Result - Expected(evals[i], k);
        sum += d * d;
    }
    return sum / static_cast<double>(positions.size());
}

// One position's row: its score, then (column, slope) pairs. The slope of a weight of the
// positional sum is measured with the positional factor at 100, where the evaluation carries no
// rounding, and scaled back; material moves the score unscaled. A step that crosses the phase
// threshold or the draw rule of the evaluation is no slope of it and counts as none.
void LinearRow(const TunePosition& position, const std::vector<int>& rows, std::string& out) {
    LoadPosition(position);
    // The base is measured with the factor in force, before it is replaced by 100, because the
    // model must start from the real score.
    const int base = WhiteEvaluation();
    const bool endgame = IsEndgame();
    const std::int32_t factor = EgPosFactor;
    EgPosFactor = 100;
    // Material from White's view, kept apart because the positional factor does not scale it.
    const int material = MaterialBalance[0] * SideToMove;
    const int whole = WhiteEvaluation();
    std::vector<std::pair<std::uint16_t, float>> entries;
    for (std::size_t column = 0; column < rows.size(); ++column) {
        const int row = rows[column];
        float slope = 0;
        if (ProfileKeys[row].IntValue == &EgPosFactor) {
            // The positional part at factor 100, divided by 100, is what one point of the factor
            // is worth: a positional part of 50 gives a slope of 0.5.
            slope = static_cast<float>(whole - material) / 100.0f;
        } else {
            const std::int32_t value = *ProfileKeys[row].IntValue;
            SetValue(row, value + 1);
            // Cleared first so that a set flag after the evaluation can be put down to this step.
            DrawFound = false;
            // A step in a piece value can move the position across the phase threshold; the slope
            // then stays 0.
            if (IsEndgame() == endgame) {
                const int stepped = WhiteEvaluation();
                // The part of the change that comes from material is taken out before scaling.
                // With factor 80, a purely positional change of 5 becomes a slope of 4, while a
                // purely material change of 1 stays 1.
                const int materialStep = MaterialBalance[0] * SideToMove - material;
                if (!DrawFound)
                    slope = static_cast<float>(materialStep) +
                            static_cast<float>(stepped - whole - materialStep) *
                                static_cast<float>(factor) / 100.0f;
            }
            // Restored whether or not a slope was found, since the next column is compared with
            // the same unchanged parameters.
            SetValue(row, value);
        }
        // Zero slopes are left out, which keeps the model sparse and the minimiser's inner loops
        // short.
        if (slope != 0) entries.emplace_back(static_cast<std::uint16_t>(column), slope);
    }
    EgPosFactor = factor;
    // The record is a 4-byte score, a 2-byte count, then a 2-byte column and a float per entry.
    // BuildModel reads it back with the same types in the same order, so both must change
    // together.
    PutBytes(out, static_cast<std::int32_t>(base));
    PutBytes(out, static_cast<std::uint16_t>(entries.size()));
    for (const auto& [column, slope] : entries) {
        PutBytes(out, column);
        PutBytes(out, slope);
    }
}

bool BuildModel(const std::vector<TunePosition>& positions, const std::vector<int>& rows,
                int workers, const FitOptions& options, LinearModel& model, std::string& error) {
    workers = std::max(1, std::min<int>(workers, static_cast<int>(positions.size())));
    UseOneEntryPawnHash();
    std::vector<std::string> results;
    auto job = [&](int worker) {
        std::string out;
        const std::size_t first = BlockStart(positions.size(), worker, workers);
        const std::size_t last = BlockStart(positions.size(), worker + 1, workers);
        for (std::size_t i = first; i < last; ++i) {
            LinearRow(positions[i], rows, out);
            // One worker reports for all of them, scaling its own progress by their number: with 4
            // workers, 50000 of its positions are shown as 200000.
            if (worker == 0 && options.Progress && (i - first + 1) % 50000 == 0) {
                char line[96];
                std::snprintf(line, sizeof line, "  model: %zu of %zu positions",
                              (i - first + 1) * workers, positions.size());
                options.Progress(line);
            }
        }
        return out;
    };
    if (!RunWorkers(workers, job, results, error)) return false;
    model = LinearModel{};
    // The leading 0 gives Start one element more than Base, so Start[i + 1] is valid for the last
    // position as well.
    model.Start.push_back(0);
    for (const std::string& result : results) {
        std::size_t offset = 0;
        while (offset < result.size()) {
            model.Base.push_back(GetBytes<std::int32_t>(result, offset));
            const auto count = GetBytes<std::uint16_t>(result, offset);
            for (int n = 0; n < count; ++n) {
                model.Column.push_back(GetBytes<std::uint16_t>(result, offset));
                model.Slope.push_back(GetBytes<float>(result, offset));
            }
            // Appended even when a position has no entries; its range is then empty and later
            // positions keep their places.
            model.Start.push_back(static_cast<std::uint32_t>(model.Column.size()));
        }
    }
    if (model.Base.size() != positions.size()) {
        error = "Error (a worker returned too few positions)";
        return false;
    }
    return true;
}

Anchor AnchorOf(const std::vector<int>& rows) {
    Anchor anchor;
    for (int row : rows) {
        const std::int32_t value = *ProfileKeys[row].IntValue;
        anchor.Start.push_back(value);
        // A start value of 150 or -150 is measured in units of 150, a start value of 2 in units of
        // 10. The unit is never zero, so it can be divided by.
        anchor.Unit.push_back(std::max(SmallestUnit, std::abs(static_cast<double>(value))));
        anchor.Lowest.push_back(ProfileKeys[row].Range.Lowest);
        anchor.Highest.push_back(ProfileKeys[row].Range.Highest);
    }
    return anchor;
}

// The pull toward the start values: L2 times the sum of the squared relative changes.
double PenaltyOf(const std::vector<std::int32_t>& values, const Anchor& anchor, double l2) {
    if (l2 <= 0) return 0;
    double sum = 0;
    for (std::size_t c = 0; c < values.size(); ++c) {
        // A weight going from 2 to 5 has a change of 3 / 10 = 0.3 and adds 0.09 before the factor
        // L2.
        const double change = (values[c] - anchor.Start[c]) / anchor.Unit[c];
        sum += change * change;
    }
    return l2 * sum;
}

// Adam on the model's error plus the penalty: the change of every selected parameter from
// `values` (not yet rounded), within the parameters' ranges.
std::vector<double> MinimiseModel(const std::vector<TunePosition>& positions,
                                  const LinearModel& model, const std::vector<std::int32_t>& values,
                                  const Anchor& anchor, double k, const FitOptions& options,
                                  int round) {
    const std::size_t columns = values.size();
    const double beta1 = 0.9, beta2 = 0.999, epsilon = 1e-12;
    // The changes start at zero, so the first step sees the model's base scores. m and v are the
    // running means of the gradient and of its square, one per parameter.
    std::vector<double> delta(columns, 0.0), m(columns, 0.0), v(columns, 0.0),
        gradient(columns, 0.0);
    // The gradient is divided by this, so the list must not be empty; FitParameters checks that
    // before its first round.
    const double n = static_cast<double>(positions.size());
    const double pi = std::acos(-1.0);
    for (int step = 1; step <= options.Iterations; ++step) {
        std::fill(gradient.begin(), gradient.end(), 0.0);
        double sum = 0;
        for (std::size_t i = 0; i < positions.size(); ++i) {
            double eval = model.Base[i];
            for (std::uint32_t e = model.Start[i]; e < model.Start[i + 1]; ++e)
                eval += model.Slope[e] * delta[model.Column[e]];
            const double s = Expected(eval, k);
            const double d = positions[i].Result - s;
            sum += d * d;
            // The derivative of the squared difference with respect to the score. For a win with
            // score 0 and K = 1, s and d are 0.5 and g is about -0.00144; the negative sign makes
            // the update raise the score.
            const double g = -2.0 * d * s * (1.0 - s) * k * Ln10 / 400.0;
            for (std::uint32_t e = model.Start[i]; e < model.Start[i + 1]; ++e)
                gradient[model.Column[e]] += g * model.Slope[e];
        }
        // The step size falls from Rate to nearly nothing along half a cosine, so the last
        // steps settle instead of circling the minimum.
        const double rate =
            options.Rate *
            (0.02 + 0.98 * 0.5 * (1.0 + std::cos(pi * (step - 1) / options.Iterations)));
        // Corrects for the means starting at zero. At step 1, c1 is 0.1 and c2 is 0.001, which
        // makes the first move about one full rate in size whatever the gradient's scale.
        const double c1 = 1.0 - std::pow(beta1, step), c2 = 1.0 - std::pow(beta2, step);
        for (std::size_t c = 0; c < columns; ++c) {
            // The mean matches ErrorOf, so that the penalty's gradient added next has the same
            // weight relative to the error as in the objective FitParameters compares.
            double g = gradient[c] / n;
            if (options.L2 > 0)
                g += 2.0 * options.L2 * (values[c] + delta[c] - anchor.Start[c]) /
                     (anchor.Unit[c] * anchor.Unit[c]);
            m[c] = beta1 * m[c] + (1 - beta1) * g;
            v[c] = beta2 * v[c] + (1 - beta2) * g * g;
            // Epsilon keeps a parameter whose gradient has been zero throughout from dividing zero
            // by zero; it stays where it is. The clamp then holds value plus change within the
            // profile range at each step, not just at the end.
            delta[c] -= rate * (m[c] / c1) / (std::sqrt(v[c] / c2) + epsilon);
            delta[c] =
                std::clamp(delta[c], anchor.Lowest[c] - values[c], anchor.Highest[c] - values[c]);
        }
        // The error shown was summed before this step's update and leaves the penalty out.
        if (options.Progress && (step % 50 == 0 || step == 1 || step == options.Iterations)) {
            char line[96];
            std::snprintf(line, sizeof line, "  round %d, iteration %d: model error %.6f", round,
                          step, sum / n);
            options.Progress(line);
        }
    }
    return delta;
}

std::vector<std::int32_t> CurrentValues(const std::vector<int>& rows) {
    std::vector<std::int32_t> values;
    for (int row : rows) values.push_back(*ProfileKeys[row].IntValue);
    return values;
}

// Writes all values first and refreshes the derived tables once. The board's material is not
// recounted here: the evaluations that follow load their positions anew.
void ApplyValues(const std::vector<int>& rows, const std::vector<std::int32_t>& values) {
    for (std::size_t c = 0; c < rows.size(); ++c) *ProfileKeys[rows[c]].IntValue = values[c];
    RefreshDerivedValues();
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

double MeasureError(const std::vector<TunePosition>& positions, double k, int workers) {
    std::vector<int> evals;
    std::string error;
    // A mean of squares cannot be negative, so -1 is unmistakable as a failure.
    if (!EvaluateAll(positions, workers, evals, error)) return -1;
    return ErrorOf(positions, evals, k);
}

double FitScale(const std::vector<TunePosition>& positions, int workers) {
    std::vector<int> evals;
    std::string error;
    // The scores do not depend on K, so one pass of evaluations serves the whole search. If that
    // pass fails, the neutral scale 1 is returned.
    if (!EvaluateAll(positions, workers, evals, error)) return 1.0;
    // Golden-section search: the error is a smooth valley in K.
    double low = 0.05, high = 4.0;
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    // The two inner points start near 1.559 and 2.491.
    double a = high - ratio * (high - low), b = low + ratio * (high - low);
    double fa = ErrorOf(positions, evals, a), fb = ErrorOf(positions, evals, b);
    for (int step = 0; step < 60; ++step) {
        // The side beyond the worse inner point is dropped. With the golden ratio the surviving
        // inner point falls on the place of the other one, so a step needs just one new error.
        // Sixty steps shrink the interval of 3.95 to about 1e-12.
        if (fa < fb) {
            high = b;
            b = a;
            fb = fa;
            a = high - ratio * (high - low);
            fa = ErrorOf(positions, evals, a);
        } else {
            low = a;
            a = b;
            fa = fb;
            b = low + ratio * (high - low);
            fb = ErrorOf(positions, evals, b);
        }
    }
    return (low + high) / 2.0;
}

bool FitParameters(const std::vector<TunePosition>& train, const std::vector<TunePosition>& holdout,
                   const FitOptions& options, FitReport& report, std::string& error) {
    if (train.empty()) {
        error = "Error (no positions to fit)";
        return false;
    }
    auto say = [&](const std::string& line) {
        if (options.Progress) options.Progress(line);
    };
    RefreshDerivedValues();
    report = FitReport{};
    // K stays fixed for the whole fit; errors measured with different scales could not be compared
    // between rounds.
    report.K = options.K > 0 ? options.K : FitScale(train, options.Workers);
    std::vector<int> evals;
    if (!EvaluateAll(train, options.Workers, evals, error)) return false;
    double current = ErrorOf(train, evals, report.K);
    report.ErrorBefore = current;
    if (!holdout.empty()) {
        if (!EvaluateAll(holdout, options.Workers, evals, error)) return false;
        report.HoldoutBefore = ErrorOf(holdout, evals, report.K);
    }
    char line[160];
    std::snprintf(line, sizeof line, "K %.4f, error %.6f (held out %.6f)", report.K, current,
                  report.HoldoutBefore);
    say(line);

    // The objective a round must lower is the error plus the penalty; the held-out positions
    // pick the round to keep.
    const Anchor anchor = AnchorOf(options.Rows);
    std::vector<std::int32_t> values = CurrentValues(options.Rows);
    // No penalty needs adding yet, because the values still equal their anchors.
    double objective = current;
    // `values` follows the training error from round to round, while `best` holds the last round
    // that was kept and is what ends up in force.
    std::vector<std::int32_t> best = values;
    double bestError = current, bestHoldout = report.HoldoutBefore;
    for (int round = 1; round <= options.Rounds; ++round) {
        LinearModel model;
        // Rebuilt each round, because the slopes were measured at the parameters in force and hold
        // only near them.
        if (!BuildModel(train, options.Rows, options.Workers, options, model, error)) return false;
        const std::vector<double> delta =
            MinimiseModel(train, model, values, anchor, report.K, options, round);
        bool lowered = false;
        // The model is an approximation, so its full step may overshoot; the step is then
        // shortened to a half and a quarter, judged by the real evaluation.
        for (double share : {1.0, 0.5, 0.25}) {
            std::vector<std::int32_t> candidate(values.size());
            // Parameters are integers, so the scaled change is rounded, halves away from zero: a
            // change of 3 tries 3, then 2 (from 1.5), then 1 (from 0.75).
            for (std::size_t c = 0; c < values.size(); ++c)
                candidate[c] =
                    std::clamp(values[c] + static_cast<std::int32_t>(std::lround(share * delta[c])),
                               ProfileKeys[options.Rows[c]].Range.Lowest,
                               ProfileKeys[options.Rows[c]].Range.Highest);
            // If rounding leaves nothing changed, a smaller share would change nothing either.
            if (candidate == values) break;
            ApplyValues(options.Rows, candidate);
            if (!EvaluateAll(train, options.Workers, evals, error)) return false;
            const double candidateError = ErrorOf(train, evals, report.K);
            const double candidateObjective =
                candidateError + PenaltyOf(candidate, anchor, options.L2);
            std::snprintf(line, sizeof line,
                          "round %d: %s of the step gives error %.6f, with the penalty %.6f (was "
                          "%.6f)",
                          round,
                          share == 1.0   ? "all"
                          : share == 0.5 ? "half"
                                         : "a quarter",
                          candidateError, candidateObjective, objective);
            say(line);
            // Strictly lower, so a step that merely equals the old objective is refused and the
            // rounds cannot go on without progress.
            if (candidateObjective < objective) {
                values = candidate;
                current = candidateError;
                objective = candidateObjective;
                lowered = true;
                break;
            }
            // Puts the last accepted values back before the next share is tried or the rounds end.
            ApplyValues(options.Rows, values);
        }
        // No share helped, and another round would start from the same values, so the fit stops.
        if (!lowered) break;
        // Without held-out positions, a round that lowered the objective is kept as it is.
        if (holdout.empty()) {
            best = values;
            bestError = current;
            report.Rounds = round;
            continue;
        }
        if (!EvaluateAll(holdout, options.Workers, evals, error)) return false;
        const double held = ErrorOf(holdout, evals, report.K);
        std::snprintf(line, sizeof line, "round %d: held-out error %.6f (best %.6f)", round, held,
                      bestHoldout);
        say(line);
        // An equal held-out error stops the fit too. The round's values are in force at this point
        // but are not copied to `best`.
        if (held >= bestHoldout) break;  // the fit no longer carries over to other games
        best = values;
        bestError = current;
        bestHoldout = held;
        report.Rounds = round;
    }
    // Needed because the last round may have been rejected after its values were applied.
    ApplyValues(options.Rows, best);
    report.ErrorAfter = bestError;
    report.HoldoutAfter = holdout.empty() ? 0 : bestHoldout;
    report.Penalty = PenaltyOf(best, anchor, options.L2);
    return true;
}

PositionalReach MeasureReach(const std::vector<TunePosition>& positions, double share,
                             int workers) {
    workers = std::max(1, std::min<int>(workers, static_cast<int>(positions.size())));
    UseOneEntryPawnHash();
    std::vector<std::string> results;
    std::string error;
    auto job = [&](int worker) {
        std::string out;
        const std::size_t last = BlockStart(positions.size(), worker + 1, workers);
        for (std::size_t i = BlockStart(positions.size(), worker, workers); i < last; ++i) {
            LoadPosition(positions[i]);
            DrawFound = false;
            // Both terms are from White's view, so the difference is the positional part alone.
            const int positional = WhiteEvaluation() - MaterialBalance[0] * SideToMove;
            // Positions where the evaluation set DrawFound get tag 2 and are dropped on reading;
            // the tags 0 and 1 choose the phase list. A record takes 5 bytes.
            PutBytes(out, static_cast<std::int8_t>(DrawFound ? 2 : IsEndgame() ? 1 : 0));
            PutBytes(out, static_cast<std::int32_t>(std::abs(positional)));
        }
        return out;
    };
    PositionalReach reach;
    if (!RunWorkers(workers, job, results, error)) return reach;
    std::vector<int> phase[2];
    for (const std::string& result : results)
        for (std::size_t offset = 0; offset + 5 <= result.size();) {
            const auto kind = GetBytes<std::int8_t>(result, offset);
            const auto size = GetBytes<std::int32_t>(result, offset);
            if (kind < 2) phase[kind].push_back(size);
        }
    // Finds the size at the given share of the sorted order without sorting fully. With 200 sizes,
    // a share of 0.75 picks index 150; a share of 1 would give 200 and is held at 199. An empty
    // phase yields 0.
    auto quantile = [&](std::vector<int>& sizes) {
        if (sizes.empty()) return 0;
        const std::size_t at = std::min(
            sizes.size() - 1, static_cast<std::size_t>(share * static_cast<double>(sizes.size())));
        std::nth_element(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(at),
                         sizes.end());
        return sizes[at];
    };
    reach.Middlegame = quantile(phase[0]);
    reach.Endgame = quantile(phase[1]);
    // The margins in force are stored with the reach so that ScaleLazyMargins can later keep their
    // proportion. A threshold of 250 at factor 80 is a margin of 200.
    reach.MarginMg = LazyEvalMG * MgPosFactor / 100;
    reach.MarginEg = LazyEvalEG * EgPosFactor / 100;
    return reach;
}

bool ScaleLazyMargins(const PositionalReach& before, const PositionalReach& now) {
    // A reach of 0 marks a phase without positions or a failed measurement and would be divided by
    // below. The thresholds are left untouched then.
    if (before.Middlegame <= 0 || before.Endgame <= 0 || now.Middlegame <= 0 || now.Endgame <= 0 ||
        MgPosFactor <= 0 || EgPosFactor <= 0)
        return false;
    // The margin in force is the threshold times its positional factor (SetLazyMargins); the
    // factors stay as they are, the thresholds follow the reach.
    auto threshold = [](int marginBefore, int reachBefore, int reach, std::int32_t factor) {
        // A margin of 200 whose reach grew from 100 to 120 becomes 240, and at factor 80 that is a
        // threshold of 300. The clamp keeps the result from 1 to 5000.
        const double margin = static_cast<double>(marginBefore) * reach / reachBefore;
        return static_cast<std::int32_t>(
            std::clamp(std::lround(margin * 100.0 / factor), 1L, 5000L));
    };
    LazyEvalMG = threshold(before.MarginMg, before.Middlegame, now.Middlegame, MgPosFactor);
    LazyEvalEG = threshold(before.MarginEg, before.Endgame, now.Endgame, EgPosFactor);
    // The new thresholds take effect through this call, so it has to follow both assignments.
    SetLazyMargins();
    return true;
}

// To be called after parameters have been written directly. Unlike SetValue it also renews the
// lazy margins, and it leaves the material count of the board alone.
void RefreshDerivedValues() {
    FillPieceValues();
    FillSquareWeights();
    SetLazyMargins();
}
