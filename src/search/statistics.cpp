/*
 * Gathers the counts of a search into one record, sums finished searches into game totals and
 * prints either record as the same block of console lines. Counts are raised in per-thread
 * variables while a search runs; a snapshot merges the four held by the move generator and the
 * pawn hash with the rest. Helper snapshots have to be added to the main thread's counters before
 * those are moved into the game totals, because that move zeroes the per-thread side. The report
 * of a single search likewise has to be printed before the move, or it shows zeros.
 */
#include "search/statistics.h"

#include <string>

#include "board/move_gen.h"
#include "board/position.h"
#include "eval/pawn_hash.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/text.h"

// ---- Types -----------------------------------------------------------------------------------

namespace {

using Count = std::int64_t;

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

thread_local SearchCounters Stats{};      // zeroed by AccumulateStatistics after every search
// One record shared by the whole process, unlike the per-thread Stats. Helper counts get here only
// by way of the main thread: StopHelperSearch adds them to its counters, and AccumulateStatistics
// then carries the sum over.
SearchCounters GameStats{};  // zeroed by the full reset (new game, set-up, start-up)

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// Every counter of the record, in one place, so summing and zeroing never miss one.
template <typename F>
void ForEachCounter(SearchCounters& a, const SearchCounters& b, F f) {
    // A counter added to SearchCounters needs a line here too. Without it the code still compiles,
    // but the game total of that counter stays 0 and the helpers' share of it is lost. Zeroing
    // assigns an empty record and does not depend on this list.
    f(a.FullGenerations, b.FullGenerations);
    f(a.TacticalGenerations, b.TacticalGenerations);
    f(a.Nodes, b.Nodes);
    f(a.QuiesceNodes, b.QuiesceNodes);
    f(a.NullMoves, b.NullMoves);
    f(a.NullCutoffs, b.NullCutoffs);
    f(a.PlyExtensions, b.PlyExtensions);
    f(a.CheckExtensions, b.CheckExtensions);
    f(a.PerpetualCheckExtensions, b.PerpetualCheckExtensions);
    f(a.RecaptureExtensions, b.RecaptureExtensions);
    f(a.PawnPush7Extensions, b.PawnPush7Extensions);
    f(a.PawnPush6Extensions, b.PawnPush6Extensions);
    f(a.MateThreatExtensions, b.MateThreatExtensions);
    f(a.SingleMoveExtensions, b.SingleMoveExtensions);
    f(a.ReSearches, b.ReSearches);
    f(a.IidRuns, b.IidRuns);
    f(a.IidHits, b.IidHits);
    f(a.TablebaseHits, b.TablebaseHits);
    f(a.HashProbes, b.HashProbes);
    f(a.HashHits, b.HashHits);
    f(a.ExactCutoffs, b.ExactCutoffs);
    f(a.UpperCutoffs, b.UpperCutoffs);
    f(a.LowerCutoffs, b.LowerCutoffs);
    f(a.HashMovesFound, b.HashMovesFound);
    f(a.HashStored, b.HashStored);
    f(a.HashOverwritten, b.HashOverwritten);
    f(a.StoredExact, b.StoredExact);
    f(a.StoredUpper, b.StoredUpper);
    f(a.StoredLower, b.StoredLower);
    f(a.PawnHashHits, b.PawnHashHits);
    f(a.PawnHashStores, b.PawnHashStores);
    f(a.FirstMoveCutoffs, b.FirstMoveCutoffs);
    f(a.LaterMoveCutoffs, b.LaterMoveCutoffs);
    f(a.BookMoves, b.BookMoves);
    f(a.PonderHits, b.PonderHits);
    f(a.MovesPlayed, b.MovesPlayed);
    f(a.DepthSum, b.DepthSum);
    // Summed slot by slot: searches ending with [100, 300, 900] and [50, 200, 600] give [150, 500,
    // 1500], so the branching factor of the game report comes from summed node counts and is not a
    // mean of the searches' factors.
    for (int i = 0; i < 3; ++i) f(a.IterationNodes[i], b.IterationNodes[i]);
}

// A count right-aligned in 18 characters.
std::string Column(Count value) { return IntToStrRight(18, value); }
std::string Number(Count value) { return std::to_string(value); }

// "label" + count + "    " + percentage of `total` + `suffix`.
void CountLine(const char* label, Count value, Count total, const char* suffix) {
    ConsoleLine(std::string(label) + Column(value) + "    " + PercentText(3, value, total) +
                suffix);
}

void NodeLines(const SearchCounters& c) {
    // Nodes includes the quiescence nodes, so the difference is the interior nodes: 1000 nodes
    // with 700 in quiescence leave 300. The report prints this number under the label "leaf
    // nodes".
    const Count nodes = c.Nodes, quiesce = c.QuiesceNodes, interior = nodes - quiesce;
    const Count generations = c.FullGenerations + c.TacticalGenerations;
    // These are move lists generated, not moves: "leaf" is the full lists, "quience" the capture
    // lists. The "hash=0" is fixed text with no counter behind it.
    ConsoleLine("gen moves  :" + Column(generations) + " [leaf=" + Number(c.FullGenerations) +
                ",quience=" + Number(c.TacticalGenerations) + ",hash=0]");
    ConsoleLine("nodes      :" + Column(nodes));
    CountLine("qnodes     :", quiesce, nodes, " from nodes");
    CountLine("leaf nodes :", interior, nodes, " from nodes");
    CountLine("nullmoves  :", c.NullMoves, interior, " from leaf nodes");
    CountLine("null cuts  :", c.NullCutoffs, c.NullMoves, " from nullmoves");
    // The total counts whole plies, while the bracketed numbers count how often a rule added its
    // sixteenths. Several of those can go into one ply, so the bracket need not add up to the
    // total.
    ConsoleLine("extensions :" + Column(c.PlyExtensions) + " [chk=" + Number(c.CheckExtensions) +
                ",ppc=" + Number(c.PerpetualCheckExtensions) +
                ",rcp=" + Number(c.RecaptureExtensions) + ",pp7=" + Number(c.PawnPush7Extensions) +
                ",pp6=" + Number(c.PawnPush6Extensions) + ",mat=" + Number(c.MateThreatExtensions) +
                ",sgl=" + Number(c.SingleMoveExtensions) + "]");
    ConsoleLine("repsearches:" + Column(c.ReSearches));
    ConsoleLine("no_hashmove:" + Column(c.IidRuns));
    ConsoleLine("iidhashmove:" + Column(c.IidHits));
    CountLine("tb hits    :", c.TablebaseHits, nodes, " from nodes");
    ConsoleLine("");
}

void HashLines(const SearchCounters& c) {
    const Count interior = static_cast<Count>(c.Nodes - c.QuiesceNodes);
    const Count hits = c.HashHits;
    const Count cutoffs = c.ExactCutoffs + c.UpperCutoffs + c.LowerCutoffs;
    CountLine("hash probes:", c.HashProbes, interior, " from leaf nodes");
    CountLine("hash hits  :", hits, c.HashProbes, " from hash probes");
    CountLine("exact vals :", c.ExactCutoffs, hits, " from hash hits");
    CountLine("upper vals :", c.UpperCutoffs, hits, " from hash hits");
    CountLine("lower vals :", c.LowerCutoffs, hits, " from hash hits");
    CountLine("sum cutoffs:", cutoffs, hits, " from hash hits");
    // Hits that did not end their node: with 500 hits and 40 exact, 100 upper and 160 lower
    // cut-offs, 200 remain.
    CountLine("unusuable  :", hits - cutoffs, hits, " from hash hits");
    CountLine("moves found:", c.HashMovesFound, c.HashMovesFound, " from moves found + collisions");
    ConsoleLine("");

    const Count stored = c.HashStored;
    CountLine("hash stored:", stored, interior, " from leaf nodes");
    CountLine("exact vals :", c.StoredExact, stored, " from hash stored");
    CountLine("upper vals :", c.StoredUpper, stored, " from hash stored");
    CountLine("lower vals :", c.StoredLower, stored, " from hash stored");
    CountLine("overwritten:", c.HashOverwritten, stored, " from hash stored");
    // StoreHash counts an overwrite when the depth-preferred entry already carries the current
    // HashAge, so the difference is the entries taken for the first time at that age: 5000 stores
    // with 1200 overwrites fill 3800. HashSlots is the matching maximum, as each slot has one
    // depth-preferred entry beside its always-replaced one.
    const Count filled = stored - static_cast<Count>(c.HashOverwritten);
    ConsoleLine("hash filled:" + Column(filled) + "    " + PercentText(3, filled, HashSlots) +
                " from max. " + Number(HashSlots) + " hash entrys");
    ConsoleLine("");

    const Count pawnEntries = static_cast<Count>(PawnHashEntries());
    CountLine("phash pr.  :", c.PawnHashHits, static_cast<Count>(c.Nodes), " from nodes");
    ConsoleLine("phash st.  :" + Column(c.PawnHashStores) + "    " +
                PercentText(3, c.PawnHashStores, pawnEntries) + " from max. " +
                Number(pawnEntries) + " pawn hash entrys");
    ConsoleLine("");
}

void MoveLines(const SearchCounters& c, bool withLastDepth) {
    ConsoleLine("total moves = " + Number(c.MovesPlayed) + " | book moves = " +
                Number(c.BookMoves) + " | ponder hits = " + Number(c.PonderHits));
    // Book moves and ponder hits are left out of the divisor of the average depth: 40 moves with 8
    // from the book and 2 ponder hits leave 30.
    const Count searched = static_cast<Count>(c.MovesPlayed - c.BookMoves - c.PonderHits);
    if (searched != 0) {
        // DepthSum holds tenfold depths, hence the division by 10: a sum of 2700 over 30 searched
        // moves gives 9.0. The cast to double keeps the fraction.
        std::string line =
            "average depth = " + FixedText(3, static_cast<double>(c.DepthSum) / searched / 10.0);
        // One search has one final iteration, so its depth sum is the last depth display.
        if (withLastDepth) line += " | last depth = " + FixedText(1, c.DepthSum / 10.0);
        ConsoleLine(line);
    }
    ConsoleLine("");

    const Count a = c.IterationNodes[0], b = c.IterationNodes[1], newest = c.IterationNodes[2];
    // Both older counts are divisors below. In a single search the oldest stays 0 until three
    // iterations are recorded, so a shorter search prints neither line.
    if (a > 0 && b > 0) {
        // Growth is measured on the added nodes, not on the plain ratio: counts of 1000, 3000 and
        // 12000 give r1 = 9000 / 3000 = 3 and r2 = 2000 / 1000 = 2, shown as 2.5. The signed Count
        // lets a shrinking node count come out negative instead of wrapping.
        const double r1 = static_cast<double>(newest - b) / b;
        const double r2 = static_cast<double>(b - a) / a;
        ConsoleLine("branching factor: " + FixedText(3, (r1 + r2) / 2) + " = (" + FixedText(3, r1) +
                    " + " + FixedText(3, r2) + ") / 2 = (((" + Number(newest - b) + " / " +
                    Number(b) + ") + (" + Number(b - a) + " / " + Number(a) + ")) / 2)");
        ConsoleLine("nodes of the last three full searched plys ( " + Number(newest) + " | " +
                    Number(b) + " | " + Number(a) + " )");
    }
    // Only nodes that ended in a beta cut-off enter this ratio: 900 by the first move and 100 by
    // later ones read as 900/1000.
    const Count first = c.FirstMoveCutoffs, all = first + c.LaterMoveCutoffs;
    ConsoleLine("Moveordering efficiency:" + PercentText(3, first, all) + " (" + Number(first) +
                "/" + Number(all) + ")");
    ConsoleLine("");
}

void ReportLines(const SearchCounters& c, bool withLastDepth) {
    NodeLines(c);
    HashLines(c);
    MoveLines(c, withLastDepth);
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

SearchCounters CurrentSearchCounters() {
    // A copy, so the four fields can be filled in while those in Stats stay 0. It reads the
    // calling thread's counters, which is why a helper takes its own snapshot before it reports
    // done.
    SearchCounters c = Stats;
    c.FullGenerations = FullGenerations;
    c.TacticalGenerations = TacticalGenerations;
    c.PawnHashHits = PawnHashHits;
    c.PawnHashStores = PawnHashStores;
    return c;
}

void AccumulateStatistics(bool full) {
    // The snapshot has to come before the zeroing below, which clears its sources.
    const SearchCounters current = CurrentSearchCounters();
    ForEachCounter(GameStats, current,
                   [](std::uint64_t& total, std::uint64_t part) { total += part; });
    Stats = SearchCounters{};
    // These live outside Stats; left standing, they would be added to the game totals again with
    // the next search.
    FullGenerations = TacticalGenerations = 0;
    PawnHashHits = PawnHashStores = 0;
    // The sum just made is dropped as well, so after a full reset neither the search nor the game
    // counters hold anything.
    if (full) GameStats = SearchCounters{};
}

void AddHelperCounters(const SearchCounters& helper) {
    SearchCounters added = helper;
    // These four go to the variables that own them, because CurrentSearchCounters overwrites the
    // fields of the same name and would lose anything added to Stats there.
    FullGenerations += added.FullGenerations;
    TacticalGenerations += added.TacticalGenerations;
    PawnHashHits += added.PawnHashHits;
    PawnHashStores += added.PawnHashStores;
    // Cleared in the copy so that the sum below leaves these fields of Stats at 0.
    added.FullGenerations = added.TacticalGenerations = 0;
    added.PawnHashHits = added.PawnHashStores = 0;
    added.IterationNodes = {};
    ForEachCounter(Stats, added, [](std::uint64_t& total, std::uint64_t part) { total += part; });
}

void RecordIterationNodes(std::uint64_t nodes) {
    // The shift runs from the oldest slot upwards, so each value is copied before it is replaced:
    // [100, 300, 900] and a new 2500 become [300, 900, 2500].
    Stats.IterationNodes[0] = Stats.IterationNodes[1];
    Stats.IterationNodes[1] = Stats.IterationNodes[2];
    Stats.IterationNodes[2] = nodes;
}

void SearchReport() {
    ConsoleLine("search statistic:");
    ConsoleLine("=================");
    ReportLines(CurrentSearchCounters(), true);
}

void GameReport() {
    ConsoleLine("total game statistic:");
    ConsoleLine("=====================");
    // Holds accumulated searches only. The last depth is left out because the depth sum of several
    // searches is not a single depth.
    ReportLines(GameStats, false);
}
