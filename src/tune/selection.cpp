/*
 * Turns a comma-separated list of names into the sorted profile rows the fit may change.
 * ParseSelection takes the items from left to right, and ItemRows expands each into rows, as a
 * group, a section or a single key. IsFittable is the gate on every path: groups pass over rows it
 * refuses, while naming such a key is an error. Names are matched without regard to case, but the
 * profile table's own section and key names are compared exactly.
 */
#include "tune/selection.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "params/parameters.h"
#include "shell/text.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// The various values that are evaluation weights.
const char* const VariousWeights[] = {"EndgameValue",   "EgPosFactor",      "FieldControlBonus",
                                      "PieceSaveBonus", "PieceSaveMalus",   "CenterControlBonus",
                                      "KingSafety",     "KingSafetyNoQueen"};

// Fittable, but left out of the default set.
const char* const NotByDefault[] = {
    "PawnValue",         "EndgameValue",         "EgPosFactor",
    "KnightOnRow1Malus", "KnightNotOnRow1Bonus", "KnightOnEdgeLineMalus",
    "KingSafetyNoQueen"};

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The sizes are compared first because std::equal would otherwise read past a shorter `b`. The
// casts keep tolower defined for characters with a negative value.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool InSection(int row, const char* section) {
    return std::strcmp(ProfileKeys[row].Section, section) == 0;
}

bool KeyIn(int row, const char* const* first, const char* const* last) {
    return std::any_of(
        first, last, [&](const char* key) { return std::strcmp(ProfileKeys[row].Key, key) == 0; });
}

// Whether the key lives in both evaluation sections.
bool IsSharedKey(int row) {
    // Finds any other row with the same key, whatever its section; ParameterName takes such a pair
    // to be middlegame and endgame.
    for (int other = 0; other < ProfileKeyCount; ++other)
        if (other != row && std::strcmp(ProfileKeys[other].Key, ProfileKeys[row].Key) == 0)
            return true;
    return false;
}

// The rows of one item (without its "-"); false with an error text when it names none.
bool ItemRows(const std::string& item, std::vector<int>& rows, std::string& error) {
    auto addSection = [&](const char* section) {
        for (int row = 0; row < ProfileKeyCount; ++row)
            if (InSection(row, section) && IsFittable(row)) rows.push_back(row);
    };
    if (SameText(item, "default")) {
        rows = DefaultSelection();
        return true;
    }
    if (SameText(item, "all")) {
        for (int row = 0; row < ProfileKeyCount; ++row)
            if (IsFittable(row)) rows.push_back(row);
        return true;
    }
    if (SameText(item, "pieces")) return addSection("PIECE VALUES"), true;
    if (SameText(item, "middlegame")) return addSection("MIDDLEGAME EVAL"), true;
    if (SameText(item, "endgame")) return addSection("ENDGAME EVAL"), true;
    if (SameText(item, "various")) return addSection("VARIOUS VALUES"), true;
    if (SameText(item, "additions")) return addSection("EVAL ADDITIONS"), true;

    std::string key = item;
    const char* onlySection = nullptr;
    // More than three characters are required, so a bare "mg:" is looked up as a key and not as a
    // prefix with nothing behind it.
    if (key.size() > 3 &&
        (SameText(key.substr(0, 3), "mg:") || SameText(key.substr(0, 3), "eg:"))) {
        onlySection = SameText(key.substr(0, 3), "mg:") ? "MIDDLEGAME EVAL" : "ENDGAME EVAL";
        key = key.substr(3);
    }
    bool known = false;
    // The loop does not stop at the first match: a key in both evaluation sections gives two rows,
    // and the prefix narrows it to one. A prefixed key that exists only elsewhere is reported as
    // unknown.
    for (int row = 0; row < ProfileKeyCount; ++row) {
        if (!SameText(ProfileKeys[row].Key, key)) continue;
        if (onlySection != nullptr && !InSection(row, onlySection)) continue;
        known = true;
        if (!IsFittable(row)) {
            error = "Error (not an evaluation weight, it is never fitted): " + item;
            return false;
        }
        rows.push_back(row);
    }
    if (!known) {
        error = "Error (unknown profile key): " + item;
        return false;
    }
    return true;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

bool IsFittable(int row) {
    // A row without an integer value has nothing the fit could change. The bounds test comes
    // first, as it protects the table access.
    if (row < 0 || row >= ProfileKeyCount || ProfileKeys[row].IntValue == nullptr) return false;
    if (InSection(row, "PIECE VALUES") || InSection(row, "MIDDLEGAME EVAL") ||
        InSection(row, "ENDGAME EVAL") || InSection(row, "EVAL ADDITIONS"))
        return true;
    // This section also holds settings that are not weights, so a new weight here must be added to
    // VariousWeights to become fittable.
    return InSection(row, "VARIOUS VALUES") &&
           KeyIn(row, std::begin(VariousWeights), std::end(VariousWeights));
}

std::vector<int> DefaultSelection() {
    std::vector<int> rows;
    for (int row = 0; row < ProfileKeyCount; ++row)
        if (IsFittable(row) && !KeyIn(row, std::begin(NotByDefault), std::end(NotByDefault)))
            rows.push_back(row);
    return rows;
}

// Order matters: "all,-PawnValue" leaves PawnValue out, while "-PawnValue,all" puts it back in.
// `rows` is written only on success.
bool ParseSelection(const std::string& text, std::vector<int>& rows, std::string& error) {
    std::set<int> chosen;
    std::size_t start = 0;
    // For "a,b" (size 3) `start` goes 0, 2, 4. The last item sets `comma` to the size, so `start`
    // ends one past it and the loop stops. Empty text gets one pass and ends in the error below.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string item = TrimBlanks(text.substr(start, comma - start));
        start = comma + 1;
        if (item.empty()) continue;
        const bool leaveOut = item[0] == '-';
        if (leaveOut) item = TrimBlanks(item.substr(1));
        std::vector<int> itemRows;
        if (!ItemRows(item, itemRows, error)) return false;
        for (int row : itemRows) {
            if (leaveOut)
                chosen.erase(row);
            else
                chosen.insert(row);
        }
    }
    if (chosen.empty()) {
        error = "Error (no parameters selected): " + text;
        return false;
    }
    // The set has removed duplicates and sorted the rows, so the outcome does not depend on how
    // the items were ordered or repeated, apart from exclusions.
    rows.assign(chosen.begin(), chosen.end());
    return true;
}

// For a fittable row, the name can be given to ParseSelection again and selects this row alone,
// hence the prefix on shared keys.
std::string ParameterName(int row) {
    const std::string key = ProfileKeys[row].Key;
    if (!IsSharedKey(row)) return key;
    return (InSection(row, "MIDDLEGAME EVAL") ? "mg:" : "eg:") + key;
}
