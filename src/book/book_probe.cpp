#include "book/book_probe.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "board/fen.h"
#include "board/position.h"
#include "book/book_learning.h"
#include "params/parameters.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// Every record of a key is a candidate: no position has more legal moves than this, so only a
// damaged book could hold more records of one key, and a probe never reads without end.
constexpr int MaxCandidates = 256;
// With learning into the book, the share of its book score a move that learned nothing yet
// weighs.
constexpr double FreshShare = 0.4;

// ---- Types -----------------------------------------------------------------------------------

struct Candidate {
    std::string Text;  // E2E4
    BookMove Move;
    std::int32_t Weight = 0;
    std::int32_t Score = 0;
    std::uint16_t LearnedPercentage = 0;
    std::uint16_t LearnedGames = 0;
    std::int64_t Record = 0;
};

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

std::array<BookResultRow, BookResultRows + 1> BookResults;
int LastChoiceRow = -1;
bool BookUsable = true;
BookHintList BookHints;

namespace {

std::mt19937_64 bookRandom;

// ---- Private helpers -------------------------------------------------------------------------

// Spreads the bits of a value over the whole word (the finaliser of SplitMix64), so sources
// that differ in a few low bits give unrelated seeds.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Rounds to the nearest whole number, halves to the even neighbour. A damaged record's figures
// can give a weight past the int range (learned points far above two per learned game); it
// saturates there rather than wrapping.
std::int32_t RoundEven(double x) {
    const double r = std::nearbyint(x);
    // The negated test also sends a NaN to the upper limit, which keeps it away from the cast
    // below.
    if (!(r < 2147483647.0)) return std::numeric_limits<std::int32_t>::max();
    if (r < -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

// The fixed first move of the settings for this position, or "".
std::string FixedFirstMove() {
    if (HalfMoveCount == 0) return WhiteBookMove;
    // Only the first half-move of each side can be fixed. Black's answer depends on White's
    // recorded move, and the first matching entry wins.
    if (HalfMoveCount != 1) return "";
    const std::string first = GameRecord[1].San;
    for (int i = 0; i < BlackBookMoveCount; ++i)
        if (first == BlackBookFirstMoves[i]) return BlackBookMoveOn[i];
    return "";
}

// Record number of the first record with this key, or -1.
std::int64_t FindFirstRecord(HashKey key) {
    // The search compares keys as signed numbers, so it relies on the file being sorted that way:
    // keys with the top bit set come before all others.
    const auto wanted = static_cast<std::int64_t>(key);
    std::int64_t low = 0, high = BookRecords - 1, found = -1;
    BookRecord record;
    while (low <= high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (!ReadBookRecord(middle, record)) return -1;
        const auto key = static_cast<std::int64_t>(record.Key);
        if (key == wanted) {
            found = middle;
            break;
        }
        if (key < wanted)
            low = middle + 1;
        else
            high = middle - 1;
    }
    // The search may land anywhere in a run of equal keys, so the loop below steps back to the
    // start of the run. Callers read forward from there and would otherwise lose the earlier
    // records.
    if (found < 0) return -1;
    while (found > 0 && ReadBookRecord(found - 1, record) && record.Key == key) --found;
    return found;
}

void Weigh(Candidate& c, const BookRecord& r) {
    const int points = r.Points, games = r.Games;
    // A record that never learned (or a damaged one with 0) counts as fresh.
    const int learnedGames = r.LearnedGames == 0 ? 1 : r.LearnedGames;
    const int learnedPoints = r.LearnedPoints;
    c.LearnedGames = r.LearnedGames;
    if (games == 0) return;
    c.Score = 10 * points + games;
    c.LearnedPercentage = LearnedPercentage(r);
    if (BookLearning < 2) {
        c.Weight = c.Score;
        return;
    }
    // A record starts with 2 learned points in 1 learned game: no game yet, but as a share those
    // figures say 100%, and a first loss (2 in 2, 50%) would raise a fresh move's weight. So the
    // starting game counts at the share of a fresh move instead, and every learned game pulls
    // the weight toward its own result: a win never lowers it, a loss never raises it.
    const double learned = std::max(0.0, learnedPoints - 2 + 2 * FreshShare);
    c.Weight = RoundEven(learned / (2.0 * learnedGames) * c.Score);
}

std::string LearnedSuffix(const Candidate& c) {
    // One learned game counts as fresh in Weigh, so the percentage is shown only from the second
    // on.
    return c.LearnedGames > 1 ? "[" + std::to_string(c.LearnedPercentage) + "]" : "";
}

void WriteResultRow(const Candidate& chosen, std::int64_t key, const std::string& fen,
                    int candidates) {
    // Two half-moves share a row: history lengths 0 and 1 give row 1, 78 and 79 give row 40. From
    // 80 on nothing is recorded.
    const int row = HistoryLength / 2 + 1;
    if (row < 1 || row > BookResultRows) return;
    BookResultRow& r = BookResults[row];
    r.Record = chosen.Record;
    r.Key = key;
    r.Fen = fen.empty() ? PositionToFen() : fen;
    r.Move = chosen.Move;
    r.Candidates = candidates;
    r.LearnedGames = chosen.LearnedGames;
    r.LearnedPercentage = chosen.LearnedPercentage;
    if (candidates > 1) LastChoiceRow = row;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

bool OpenBook() {
    if (!UseBook) return false;
    // The result depends on the book file alone; the learning files are opened only once that has
    // succeeded.
    if (!OpenBookFile()) return false;
    OpenLearningFiles();
    return true;
}

void ResetBookForNewGame() {
    BookUsable = true;
    for (BookResultRow& row : BookResults) row = BookResultRow{};
    LastChoiceRow = -1;
}

std::uint64_t FreshBookSeed() {
    std::uint64_t device = 0;
    try {
        std::random_device source;
        device = std::uint64_t{source()} << 32 | source();
    } catch (const std::exception&) {
        // No random device: the clock and the process id still tell engines apart.
    }
    const auto ticks =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto wall =
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const auto process = static_cast<std::uint64_t>(getpid());
    return Mix(device ^ Mix(ticks ^ Mix(wall ^ Mix(process))));
}

void SeedBookChoice(std::uint64_t seed) { bookRandom.seed(seed); }

std::string ProbeBook(ProbeMode mode, std::string& candidates) {
    candidates.clear();
    if (!UseBook || BookDepth <= HalfMoveCount || !BookOpen || !BookUsable) return "";

    const std::string fixed = FixedFirstMove();
    if (!fixed.empty()) {
        candidates = "(set)";
        return fixed;
    }

    ComputeKeys(0);
    const HashKey key = Key[0];
    const std::int64_t first = FindFirstRecord(key);
    if (first < 0) return "";
    std::vector<Candidate> list;
    BookRecord record;
    for (std::int64_t n = first; n < BookRecords && static_cast<int>(list.size()) < MaxCandidates;
         ++n) {
        if (!ReadBookRecord(n, record) || record.Key != key) break;
        if (!IsValidBookMove(record.Move)) continue;  // a damaged record is never offered
        Candidate c;
        c.Move = record.Move;
        c.Text = DecodeBookMove(record.Move);
        c.Record = n;
        Weigh(c, record);
        list.push_back(c);
    }
    const int count = static_cast<int>(list.size());
    if (count == 0) return "";
    std::int64_t total = 0;
    for (const Candidate& c : list) total += c.Weight;

    // Moves that book learning put on the exclusion list.
    int remaining = count;
    std::string fen;
    if (BookLearning == 1 || BookLearning == 3) {
        fen = PositionToFen();
        for (Candidate& c : list) {
            const std::string line = BookNodeLine(key, c.Move, count, fen);
            if (!InBookNodeList(line)) continue;
            total -= c.Weight;
            c.Weight = 0;
            --remaining;
            ConsoleLine("hit from book learn file: " + line);
        }
    }
    if (mode == ProbeMode::Best && remaining == 0) {
        ConsoleLine("NO book move available, because of book learning");
        return "";
    }

    std::string move;
    const Candidate* chosen = nullptr;
    if (count == 1) {
        if (mode == ProbeMode::List || remaining > 0) {
            chosen = &list[0];
            move = chosen->Text;
            candidates = "(" + move + " " + std::to_string(chosen->Weight) + "=100%" +
                         LearnedSuffix(*chosen) + ")";
        }
    } else {
        auto value = [mode](const Candidate& c) {
            return mode == ProbeMode::List ? c.Score : c.Weight;
        };
        for (int i = 0; i + 1 < count; ++i)
            for (int j = i + 1; j < count; ++j)
                if (value(list[j]) > value(list[i])) std::swap(list[i], list[j]);
        const std::int64_t limit = (100 - BookValue) * total / 100;
        const std::int64_t m =
            limit <= 0 ? 1 : std::uniform_int_distribution<std::int64_t>(1, limit)(bookRandom);
        if (mode == ProbeMode::List || (mode == ProbeMode::Best && remaining > 0)) {
            chosen = &list[0];
        } else if (mode == ProbeMode::Weighted && remaining > 0) {
            std::int64_t sum = 0;
            for (const Candidate& c : list) {
                sum += c.Weight;
                if (sum >= m) {
                    chosen = &c;
                    break;
                }
            }
        }
        if (chosen != nullptr) move = chosen->Text;
        candidates = "(";
        for (int i = 0; i < count; ++i) {
            const Candidate& c = list[i];
            const std::int64_t share = total == 0 ? 0 : RoundEven(c.Weight * 100.0 / total);
            if (i > 0) candidates += " | ";
            candidates += c.Text + " " + std::to_string(c.Weight) + "=" + std::to_string(share) +
                          "%" + LearnedSuffix(c);
        }
        candidates += ")";
    }
    if (mode != ProbeMode::List && remaining > 0 && chosen != nullptr)
        WriteResultRow(*chosen, static_cast<std::int64_t>(key), fen, count);
    return move;
}

void ListBookMoves() {
    BookHints.Count = 0;
    std::string text;
    if (ProbeBook(ProbeMode::List, text).empty()) return;
    std::string lower;
    for (char c : LowerCase(text))
        if (c != '(' && c != ')') lower += c;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = lower.find(" | ", start);
        const std::string piece = lower.substr(start, bar == std::string::npos ? bar : bar - start);
        if (BookHints.Count < 11)
            BookHints.Entries[BookHints.Count++] = piece;
        else
            BookHints.Entries[10] = piece;
        if (bar == std::string::npos) break;
        start = bar + 3;
    }
}

void ShowBookMoves() {
    if (BookHints.Count > 0)
        for (int i = 0; i < BookHints.Count; ++i) GuiLine(" " + BookHints.Entries[i]);
    else
        GuiLine(" no book moves found");
    GuiLine("");
}
