#pragma once
// Which profile parameters a fit may change. Only evaluation weights can be fitted: the piece
// values, the two evaluation sections and the weights among the various values; the search,
// move-ordering, pruning, extension and book settings never are, nor the settings that only
// steer the search's speed (poll frequency, lazy-evaluation thresholds) or its draw score.
//
// A selection is a comma-separated list of items, taken in order:
//   Key         every evaluation weight of that name (both phases for a key both evaluation
//               sections hold, such as Isolani); letter case does not matter
//   mg:Key      the middlegame instance only, eg:Key the endgame instance only
//   default     the default set: every evaluation weight except the pawn value (which fixes
//               the scale of every score), the phase threshold EndgameValue, the positional
//               factor EgPosFactor (a second scale) and the keys no evaluation term reads
//   all         every evaluation weight
//   pieces, middlegame, endgame, various   the weights of one profile section
//   -item       leaves the parameters of an item out again
// Parameters are named by their row in ProfileKeys.

#include <string>
#include <vector>

// Whether the profile row may be fitted.
bool IsFittable(int row);
// The rows of the default set, in profile order.
std::vector<int> DefaultSelection();
// The rows a selection names, in profile order; false with an error text for an unknown key, a
// key that is not an evaluation weight, or a selection that leaves nothing to fit.
bool ParseSelection(const std::string& text, std::vector<int>& rows, std::string& error);
// The name of a row as a selection names it: "mg:Isolani", "eg:Isolani" for the keys of both
// evaluation sections, the key alone otherwise.
std::string ParameterName(int row);
