#include "search/search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "board/game_status.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "eval/eval_cache.h"
#include "eval/evaluate.h"
#include "params/parameters.h"
#include "search/exchange.h"
#include "search/statistics.h"
#include "search/tt.h"
#include "tablebase/tablebases.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr int OneExtendedPly = 16;  // extensions are counted in sixteenths of a ply

constexpr int NoStaticScore = -2 * MateScore;

// Quiet moves searched at most near the horizon, by remaining depth 1..3, before the rest are
// left out (late-move pruning); further from it (LateMovePruningDepth) 3 + depth² of them.
constexpr int LateMoveCount[4] = {0, 5, 8, 13};
inline int LateMoveLimit(int depth) { return depth <= 3 ? LateMoveCount[depth] : 3 + depth * depth; }

// A capture that loses material by the exchange goes after the quiet moves.
constexpr int LosingCaptureDrop = 1000;

constexpr int ReductionSlots = 64;
const std::array<double, ReductionSlots> Logarithm = [] {
    std::array<double, ReductionSlots> table{};
    for (int n = 1; n < ReductionSlots; ++n) table[n] = std::log(n);
    return table;
}();

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

// A hash move as the table keeps it; From NoMoveSquare when there is none.
struct HashMove {
    int From = NoMoveSquare;
    int To = 0;
    int Promotion = 0;
};

// The moves of a node in PickBestMove's order: the first few picked one by one, as most nodes
// that cut do so at once; the rest, once a node has gone that far, sorted in one pass (by
// score, ties in list order, exactly as further picks would give them), since with ordering
// scores that seldom tie each further pick would scan the whole list again.
class MovePicker {
public:
    int Next() {
        if (count_ < 0) {
            if (picks_ < LazyPicks) {
                ++picks_;
                return PickBestMove();
            }
            SortRest();
        }
        if (next_ >= count_) return -1;
        const int index = start_ + PositionIn(keys_[next_++]);
        MoveList[index].Score = PickedMark;
        return index;
    }

private:
    static constexpr int LazyPicks = 3;
    static constexpr int PickedMark = -MateScore;  // the score of a picked move

    // A move's sort key: its score, then its place in the list, the earlier first, so that no
    // two keys tie; sorted in one small array, with no look into the move list per comparison.
    static std::int64_t KeyOf(int score, int position) {
        return static_cast<std::int64_t>(score) * 256 + (255 - position);
    }
    static int PositionIn(std::int64_t key) { return 255 - static_cast<int>(key & 255); }

    void SortRest() {
        count_ = 0;
        start_ = ListStart[Ply];
        for (int i = start_; i < ListStart[Ply + 1]; ++i) {
            const int score = MoveList[i].Score;
            if (score == PickedMark) continue;
            const std::int64_t key = KeyOf(score, i - start_);
            // Insertion from the back: the keys go from the highest to the lowest.
            int at = count_++;
            while (at > 0 && keys_[at - 1] < key) {
                keys_[at] = keys_[at - 1];
                --at;
            }
            keys_[at] = key;
        }
    }

    int picks_ = 0;
    int count_ = -1;  // moves sorted, -1 before the sort
    int next_ = 0;
    int start_ = 0;  // the list's first index
    std::array<std::int64_t, 256> keys_;
};

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

thread_local bool AbortSearch = false;
thread_local int AbortReason = AbortNone;
thread_local std::uint64_t NextPoll = 0;
thread_local int PollInterval = 0;
thread_local int SelectiveDepth = 0;
thread_local int QuiesceDepth = 0;
thread_local int IterationDepth = 1;
thread_local int ExtensionLimit = 1;
thread_local int RootAlpha = -MateScore;
thread_local int RootBeta = MateScore;
thread_local SearchPollHandler SearchPoll = nullptr;
thread_local std::array<int, PlySlots> ExtensionAccumulator{};
thread_local std::array<std::array<Move, PvRowLength>, PlySlots> PrincipalVariation{};

namespace {

// Set by a node for the child it is about to search when the move that leads there certainly
// leaves the mover's king safe (the node was not in check and the move uncovers no line to the
// king), so the child can skip its legality test. Each node takes its own entry at once and
// clears it, so no other search of that ply (null move, internal deepening, the root's) finds it.
thread_local std::array<bool, PlySlots + 1> MoverKingSafe{};

// The move a singular test leaves out of the node it searches again, per ply (none: From
// NoMoveSquare). Such a node neither settles by the table nor stores in it, as its result is
// not the position's.
thread_local std::array<HashMove, PlySlots + 1> ExcludedMove{};

// The static score of each ply of the current line, to tell whether the side to move stands
// better than two plies before (improving); NoStaticScore where that side was in check.
thread_local std::array<int, PlySlots + 1> StaticScore{};

// The continuation-history row of each ply of the line: PieceSquareIndex of the move that led
// to it, -1 where none did (the null move, the root) or the addition is off. A node sets its own
// entry; its children read it and their parent's.
thread_local std::array<int, PlySlots + 1> ContinuationRow{};

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// Takes the node's MoverKingSafe entry.
inline bool TakeMoverKingSafe(int ply) {
    const bool knownSafe = MoverKingSafe[ply];
    MoverKingSafe[ply] = false;
    return knownSafe;
}

inline bool SameMove(const Move& m, const HashMove& h) {
    return m.From == h.From && m.To == h.To && m.Promotion == h.Promotion;
}

// A node searched with the root window (negated and swapped at odd plies) lies on the
// principal variation.
inline bool IsPvNode(int alpha, int beta, int ply) {
    return ply % 2 == 0 ? alpha == RootAlpha && beta == RootBeta
                        : alpha == -RootBeta && beta == -RootAlpha;
}

// Sixteenths earned by the move that led here when it brought a pawn close to promotion: a
// pawn on its seventh rank, or a free pawn on its sixth that no enemy pawn can stop by taking.
int PawnPushExtension(int ply) {
    const Square to = LastTo[ply];
    const PieceCode code = Board[to];
    if (code == Pawn) {
        if (to > 80) {
            ++Stats.PawnPush7Extensions;
            return PawnPush7Extension;
        }
        if (to >= 71 && Board[to + 10] == Empty && Board[to + 20] == Empty &&
            Board[to + 9] != -Pawn && Board[to + 11] != -Pawn) {
            ++Stats.PawnPush6Extensions;
            return PawnPush6Extension;
        }
    } else if (code == -Pawn) {
        if (to < 39) {
            ++Stats.PawnPush7Extensions;
            return PawnPush7Extension;
        }
        if (to <= 48 && Board[to - 10] == Empty && Board[to - 20] == Empty &&
            Board[to - 9] != Pawn && Board[to - 11] != Pawn) {
            ++Stats.PawnPush6Extensions;
            return PawnPush6Extension;
        }
    }
    return 0;
}

// Whether a table entry deep enough for this node settles it; `score` receives the value.
bool HashCutoff(const HashEntry& entry, int depth, int alpha, int beta, int ply, int& score) {
    if (entry.Depth < depth) return false;
    const int value = ScoreFromHash(entry.Score, ply);
    switch (entry.Bound & 127) {
        case HashExact:
            ++Stats.ExactCutoffs;
            score = value;
            return true;
        case HashLower:
            if (value < beta) return false;
            ++Stats.LowerCutoffs;
            score = value;
            return true;
        case HashUpper:
            if (value > alpha) return false;
            ++Stats.UpperCutoffs;
            score = value;
            return true;
        default:
            return false;
    }
}

// Whether an entry of the table, which comes from a search of at least one ply, settles a node
// of quiescence or the horizon.
bool QuiesceHashCutoff(int alpha, int beta, int ply, int& score) {
    const HashProbeResult probe = ProbeHash();
    if (probe.Index < 0) return false;
    ++Stats.HashHits;
    if (HashCutoff(probe.Entry, 0, alpha, beta, ply, score)) return true;
    return probe.Partner != 0 && HashCutoff(probe.PartnerEntry, 0, alpha, beta, ply, score);
}

inline HashMove EntryMove(const HashEntry& entry) {
    return HashMove{entry.From, entry.To, entry.Promotion};
}

// How many plies a late quiet move is searched shallower first, by remaining depth and the
// number of the move: the later and the deeper, the more, as ordering makes a late move ever
// less likely to be best. LmrDivisor (hundredths) sets how fast the reduction grows.
// `adjust` adds plies for what else is known of the move (its history, the node's trend).
int Reduction(int depth, int picked, bool nullWindow, int adjust = 0) {
    const double grown = Logarithm[std::min(depth, ReductionSlots - 1)] *
                         Logarithm[std::min(picked, ReductionSlots - 1)] * 100.0 / LmrDivisor;
    int r = static_cast<int>(0.5 + grown) + adjust;
    if (!nullWindow) --r;  // the principal variation is searched with more care
    return std::clamp(r, 0, depth - 2);
}

// Too few men for either side to mate: a king alone against a king with at most a minor piece,
// or a bishop each on squares of one colour.
bool DeadDrawMaterial() {
    if (PieceCount[0] + PieceCount[1] > 4) return false;
    for (const auto& kinds : KindSquares)
        if ((kinds[Pawn] | kinds[Rook] | kinds[Queen]) != 0) return false;
    if (PieceCount[0] + PieceCount[1] <= 3) return true;
    constexpr std::uint64_t DarkSquares = 0xAA55AA55AA55AA55ULL;  // a1 is dark
    const std::uint64_t white = KindSquares[0][Bishop], black = KindSquares[1][Bishop];
    if (white == 0 || black == 0) return false;
    return ((white & DarkSquares) != 0) == ((black & DarkSquares) != 0);
}

// The history of quiet moves drifts toward each bonus by a share of the distance, which keeps
// it within HistoryLimit however often a move cuts.
void AddHistory(int side, const Move& m, int bonus) {
    std::int16_t& entry = HistoryEntry(side, m.From, m.To);
    const int value = entry + bonus - entry * std::abs(bonus) / HistoryLimit;
    entry = static_cast<std::int16_t>(std::clamp(value, -HistoryLimit, HistoryLimit));
}

inline int ContinuationRowOf(int ply) {
    return ply >= 1 && LastTo[ply] != 0 ? PieceSquareIndex(Board[LastTo[ply]], LastTo[ply]) : -1;
}

// The continuation histories of a quiet move at `ply` (its man still on its from-square) after
// the moves one and two plies back, summed.
int ContinuationScore(int ply, const Move& m) {
    const int column = PieceSquareIndex(Board[m.From], m.To);
    int sum = 0;
    const int row1 = ContinuationRow[ply];
    if (row1 >= 0) sum += ContinuationTable[row1 * PieceSquareSlots + column];
    const int row2 = ply >= 2 ? ContinuationRow[ply - 1] : -1;
    if (row2 >= 0) sum += ContinuationTable[row2 * PieceSquareSlots + column];
    return sum;
}

void AddContinuation(int ply, const Move& m, int bonus) {
    const int column = PieceSquareIndex(Board[m.From], m.To);
    for (const int row : {ContinuationRow[ply], ply >= 2 ? ContinuationRow[ply - 1] : -1}) {
        if (row < 0) continue;
        std::int16_t& entry = ContinuationTable[row * PieceSquareSlots + column];
        const int value = entry + bonus - entry * std::abs(bonus) / HistoryLimit;
        entry = static_cast<std::int16_t>(std::clamp(value, -HistoryLimit, HistoryLimit));
    }
}

// The quiet moves of the list not yet picked gain their continuation histories on top of the
// history's score, the two together by up to 50 either way.
void OrderByContinuation(int ply, int first, int last) {
    for (int i = first; i < last; ++i) {
        Move& m = MoveList[i];
        if (m.Captured != 0 || m.Promotion != 0 || m.Castle != 0 || m.Score >= BonusHash2 ||
            m.Score == -MateScore)
            continue;
        m.Score += ContinuationScore(ply, m) * 25 / (HistoryLimit + 1);
    }
}

inline bool IsKiller(const Move& m, int ply) {
    return (Killer1[ply].From == m.From && Killer1[ply].To == m.To) ||
           (Killer2[ply].From == m.From && Killer2[ply].To == m.To);
}

// Puts the captures of the list that lose material by the exchange after the quiet moves; the
// hash moves and the moves already picked keep their scores.
void DemoteLosingCaptures(int first, int last) {
    for (int i = first; i < last; ++i) {
        Move& m = MoveList[i];
        if (m.Captured != 0 && m.Score < BonusHash2 && m.Score != -MateScore && LosesExchange(m))
            m.Score -= LosingCaptureDrop;
    }
}

// Whether the hash moves' bonuses lie above every score the generator and the other bonuses
// can give, so that they are picked first whatever else the list holds.
bool HashMovesComeFirst() {
    const long long others = 2LL * QueenValue + BonusPV + BonusKiller1 + BonusKiller2 +
                             BonusLastCapture + BonusCasteling + BonusCounterMove + 100;
    return BonusHash2 > others && BonusHash > others;
}

// The move at `index` refuted the node at `ply`: it becomes the newest killer there.
inline void RecordKiller(int ply, int index) {
    Killer2[ply] = Killer1[ply];
    Killer1[ply] = MovePair{MoveList[index].From, MoveList[index].To};
}

// Counts a beta cut-off by the `picked`-th move searched: the ordering statistics.
inline void CountCutoff(int picked) {
    if (picked == 1)
        ++Stats.FirstMoveCutoffs;
    else
        ++Stats.LaterMoveCutoffs;
}

// The quiescence node of a side in check: every move is searched, and a side with none left
// that keeps its king is mated.
int QuiesceEvasions(int alpha, int beta, int depth) {
    const int ply = Ply;
    const int illegalMove = -(MateScore - (ply + 1));
    GenerateMoves(1);
    int best = illegalMove;
    int bestIndex = -1;
    int picked = 0;
    for (int i = PickBestMove(); i >= 0; i = PickBestMove()) {
        ++picked;
        MakeMove(i);
        const int score = -Quiesce(-beta, -std::max(alpha, best), depth - 1);
        TakeBack(i);
        if (score <= best) continue;
        best = score;
        bestIndex = i;
        if (score >= beta) {
            CountCutoff(picked);
            RecordKiller(ply, bestIndex);
            break;
        }
    }
    return best;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void ResetSearchState() {
    ClearEvalCache();
    MoverKingSafe.fill(false);
    Ply = 0;
    AbortSearch = false;
    AbortReason = AbortNone;
    Stats.Nodes = 0;
    Stats.QuiesceNodes = 0;
    PollInterval = std::max(PollFrequency, 0);
    NextPoll = static_cast<std::uint64_t>(PollInterval);
    SelectiveDepth = 0;
    QuiesceDepth = 0;
    // What refuted moves one search ago is a fair guess for the next, with less weight.
    if (HistoryOrdering)
        for (auto& side : QuietHistory)
            for (auto& entry : side) entry = static_cast<std::int16_t>(entry / 2);
    if (ContinuationHistory)
        for (auto& entry : ContinuationTable) entry = static_cast<std::int16_t>(entry / 2);
}

void ShortenPollInterval(int nodes) {
    PollInterval = std::clamp(nodes, 0, PollInterval);
    NextPoll = std::min(NextPoll, Stats.Nodes + static_cast<std::uint64_t>(PollInterval));
}

int Search(int alpha, int beta, int depth, bool nullAllowed) {
    const int ply = Ply;
    const bool moverKnownSafe = TakeMoverKingSafe(ply);
    // Abort and input: an interrupted search unwinds, every node returning its alpha.
    if (AbortSearch) return alpha;
    if (Stats.Nodes > NextPoll && PollInput()) return alpha;
    if (ply > MaxPly) {
        AbortSearch = true;
        return alpha;
    }
    ++Stats.Nodes;
    if (depth < 0) ++Stats.QuiesceNodes;
    // The tables the node reads first are fetched while the rule and legality tests run.
    PrefetchEvaluation(alpha, beta);
    if (depth > 0) PrefetchHash();

    int& extension = ExtensionAccumulator[ply];
    extension = ply <= 1 ? 0 : ExtensionAccumulator[ply - 1];
    if (ply > SelectiveDepth) SelectiveDepth = ply;
    PrincipalVariation[ply][0].From = 0;
    const int entryAlpha = alpha;
    const int side = SideToMove;
    const bool excluding = ExcludedMove[ply].From != NoMoveSquare;

    // Rule draws: the fifty-move rule and a position seen twice in this line score as drawn.
    {
        const bool drawSeen = DrawFound;
        DrawFound = false;
        const int drawScore = RuleDraw(side, 2);
        if (DrawFound) return drawScore;
        DrawFound = drawSeen;
    }
    if (MaterialDraws && DeadDrawMaterial()) return DrawScore(side);
    ContinuationRow[ply] = ContinuationHistory ? ContinuationRowOf(ply) : -1;

    // The opponent's last move left its king en prise: that move was illegal.
    if (!moverKnownSafe && IsAttacked(PieceList[SideIndex(-side)][1], side)) return MateScore - ply;

    const int eval = Evaluate(alpha, beta, side);
    const bool inCheck = InCheckFlag;
    StaticScore[ply] = inCheck ? NoStaticScore : eval;
    // Improving: better than at this side's last move, or not known to be worse.
    const bool improving = ply <= 2 || inCheck || StaticScore[ply - 2] == NoStaticScore ||
                           eval > StaticScore[ply - 2];
    CheckFlag[HistoryLength + ply] = inCheck ? 1 : 0;

    // Extensions: forcing lines (checks, repeated checks, advanced pawns, recaptures) are
    // searched deeper, in sixteenths of a ply so that weaker reasons must add up to a ply.
    bool extended = false;
    if (ply + depth < ExtensionLimit) {
        // A check whose man is lost for nothing by the exchange forces little: with
        // SafeCheckExtension it earns no extension.
        if (inCheck && !(SafeCheckExtension && ply >= 1 && LastTo[ply] != 0 &&
                         WinsByTaking(LastTo[ply]))) {
            extension += CheckExtension;
            ++Stats.CheckExtensions;
            const int n = HistoryLength + ply;
            if (n > 3 && CheckFlag[n - 2] != 0 && CheckFlag[n - 4] != 0) {
                extension += PerpetualCheckExtension;
                ++Stats.PerpetualCheckExtensions;
            }
        }
        extension += PawnPushExtension(ply);
        if (ply > 1 && LastTo[ply] == LastTo[ply - 1] && alpha - 150 <= eval &&
            eval <= beta + 150) {
            extension += RecaptureExtension;
            ++Stats.RecaptureExtensions;
        }
        CapExtensions();
        if (extension >= OneExtendedPly) {
            extension -= OneExtendedPly;
            ++depth;
            extended = true;
            ++Stats.PlyExtensions;
        }
    }

    // Stand pat: at the horizon a side not in check may keep the static score. Not near the
    // tablebases, where the exact result is a probe away.
    const int men = PieceCount[0] + PieceCount[1];
    if (eval >= beta && !(men <= 5 && TablebasesAvailable) && (inCheck ? 1 : 0) + depth < 2)
        return beta;

    // Razoring: two plies from the horizon and a whole piece short of alpha, one ply will do.
    const int material = MaterialBalance[ply];
    if (!extended && depth == 2 && alpha >= material + Razor_Margin &&
        PieceCount[SideIndex(-side)] > 3)
        depth = 1;

    int best = depth < 1 ? eval : -MateScore;

    // Futility: so far below alpha that only a capture of enough value can matter; the margin
    // stands in for the score of the moves skipped.
    bool futility = false;
    int marginBase = 0;
    if (!extended && depth == 1 && alpha >= material + Extd_Futil_Margin) {
        futility = true;
        best = marginBase = material + Extd_Futil_Margin;
    }
    if (!inCheck && depth == 0 && alpha >= material + Futil_Margin) {
        futility = true;
        best = marginBase = material + Futil_Margin;
    }

    // Transposition table: a deep enough result settles the node; otherwise its moves are
    // tried first. Both entries of the bucket may hold the position.
    bool hashHit = false;
    bool mateThreat = false;
    HashMove hashMove, hashMove2;
    // The first entry's move may be singular: its entry a lower bound (or exact) from nearly
    // this depth.
    bool singularCandidate = false;
    int hashScore = 0;
    int hashBound = 0;
    if (depth > 0) {
        const HashProbeResult probe = ProbeHash();
        if (probe.Index >= 0) {
            hashHit = true;
            ++Stats.HashHits;
            int score;
            const HashEntry& entry = probe.Entry;
            mateThreat = (entry.Bound & HashMateThreat) != 0;
            if (!excluding && HashCutoff(entry, depth, alpha, beta, ply, score)) return score;
            hashMove = EntryMove(entry);
            const int bound = entry.Bound & 127;
            hashScore = ScoreFromHash(entry.Score, ply);
            hashBound = bound;
            singularCandidate = (bound == HashLower || bound == HashExact) &&
                                entry.Depth >= depth - 3 && std::abs(hashScore) < MateThreshold;
            if (probe.Partner != 0) {
                const HashEntry& partner = probe.PartnerEntry;
                mateThreat = mateThreat || (partner.Bound & HashMateThreat) != 0;
                if (!excluding && HashCutoff(partner, depth, alpha, beta, ply, score)) return score;
                hashMove2 = EntryMove(partner);
            }
        }
    } else if (QuiescenceHashCutoffs && depth == 0 && !excluding) {
        int score;
        if (QuiesceHashCutoff(alpha, beta, ply, score)) return score;
    }

    // Tablebases: an exact result, its mate distance made relative to the root.
    if (TablebasesAvailable && depth > TBDistance && TablebaseQualifies()) {
        int score;
        if (ProbeTablebase(side, ComputerSide, score)) {
            ++Stats.TablebaseHits;
            if (std::abs(score) > MateThreshold) return ScoreFromHash(score, ply);
            return score != 0 ? score : DrawScore(side);
        }
    }

    // The static score the pruning below tests: a table bound from a search of this position
    // says more than the evaluation where it lies beyond it on the side the bound holds.
    int pruneEval = eval;
    if (HashScoreStatic && hashHit && !inCheck && std::abs(hashScore) < MateThreshold) {
        const int bound = hashBound;
        if ((bound == HashLower && hashScore > eval) || (bound == HashUpper && hashScore < eval) ||
            bound == HashExact)
            pruneEval = hashScore;
    }

    // Reverse futility: near the horizon, a static score this far above beta is not given back
    // by any quiet move the opponent has left. Where the side's score improves, a ply less of
    // margin will do (ImprovingReverseFutility).
    const bool nullWindow = beta - alpha == 1;
    const int futilityPlies = depth - (ImprovingReverseFutility && improving ? 1 : 0);
    if (ReverseFutility && nullWindow && !inCheck && !excluding && depth >= 2 &&
        depth <= ReverseFutilityDepth && !mateThreat && PieceMaterial[ply] > 0 &&
        std::abs(beta) < MateThreshold && !(men <= 5 && TablebasesAvailable) &&
        pruneEval - ReverseFutilityMargin * futilityPlies >= beta)
        return beta;

    // Razoring by the static score: near the horizon and this far below alpha, a quiet move is
    // not expected to make up the difference; unless a capture does, the node fails low.
    if (EvalRazoring && nullWindow && !inCheck && !excluding && depth >= 1 && depth <= 3 &&
        !mateThreat && std::abs(alpha) < MateThreshold && !(men <= 5 && TablebasesAvailable) &&
        pruneEval + EvalRazorMargin * depth <= alpha) {
        const int value = Quiesce(alpha, alpha + 1, 0);
        if (value <= alpha) return value;
    }

    // Null move: let the opponent move twice. If a reduced search still fails high, the real
    // moves will too. If instead the opponent mates at once, the node faces a mate threat and
    // is searched deeper.
    if (depth > 1 && nullAllowed && !inCheck && !futility && !excluding &&
        PieceMaterial[ply] > 0 && material >= beta - 200 && !mateThreat && UseNullmove &&
        !(NullMoveByEval && pruneEval < beta)) {
        int reduction = men > R1Pieces ? 2 : 1;
        const int moreMen = std::max(PieceCount[0], PieceCount[1]);
        if (depth > MinR23Distance || (depth > MinR23Distance - 2 && moreMen > MinR23Pieces))
            ++reduction;
        // Deep, and far above beta, a null move fails high even when searched shallower still.
        if (NullMoveDeepReduction && depth >= 7)
            reduction += (depth - 4) / 3 + std::clamp((pruneEval - beta) / 200, 0, 2);
        ++Stats.NullMoves;
        MakeNullMove();
        const int value = -Search(-beta, -beta + 1, depth - reduction - 1, false);
        UnmakeNullMove();
        if (value >= beta) {
            ++Stats.NullCutoffs;
            return value;
        }
        if (value == -MateScore + ply + 3) {
            ++Stats.MateThreatExtensions;
            extension += MateThreatExtension;
            CapExtensions();
            if (extension >= OneExtendedPly && !extended) {
                extension -= OneExtendedPly;
                ++depth;
                extended = true;
                ++Stats.PlyExtensions;
            }
            mateThreat = true;
        } else {
            mateThreat = false;
        }
    }

    // ProbCut: a capture that does not lose by the exchange and stays a margin above beta when
    // searched four plies shallower (after a quiescence search agrees) will most likely keep
    // the node above beta at full depth too.
    if (ProbCut && nullWindow && !inCheck && !excluding && depth >= 5 && !mateThreat &&
        std::abs(beta) < MateThreshold && !(men <= 5 && TablebasesAvailable)) {
        const int probBeta = beta + ProbCutMargin;
        GenerateMoves(0);
        for (int i = PickBestMove(); i >= 0; i = PickBestMove()) {
            const Move& m = MoveList[i];
            if (m.Captured == 0 || LosesExchange(m)) continue;
            MakeMove(i);
            int value = -Quiesce(-probBeta, -probBeta + 1, -1);
            if (value >= probBeta && !AbortSearch)
                value = -Search(-probBeta, -probBeta + 1, depth - 4, true);
            TakeBack(i);
            if (AbortSearch) return alpha;
            if (value >= probBeta) return value;
        }
    }

    // Internal iterative deepening: a principal-variation node without a hash move gets one
    // from a shallower search of the same position.
    if (!hashHit && depth > 3 && nullAllowed && IsPvNode(alpha, beta, ply)) {
        ++Stats.IidRuns;
        // The same node, shallower, with its own window; its extensions stay the node's own.
        const int accumulated = extension;
        Search(alpha, beta, depth - 3, true);
        extension = accumulated;
        const HashProbeResult probe = ProbeHash();
        if (probe.Index >= 0) {
            ++Stats.IidHits;
            hashHit = true;
            hashMove = EntryMove(probe.Entry);
        }
    }

    // Singular extension: when every other move, searched shallower, stays a margin below the
    // hash move's score, the hash move alone holds the node and is searched a ply deeper.
    bool singular = false;
    if (SingularExtension && !excluding && ply >= 1 && depth >= SingularDepth &&
        singularCandidate && hashMove.From != NoMoveSquare && ply + depth < ExtensionLimit) {
        const int singularBeta = hashScore - SingularMargin * depth;
        const int accumulated = extension;
        ExcludedMove[ply] = hashMove;
        const int value = Search(singularBeta - 1, singularBeta, (depth - 1) / 2, false);
        ExcludedMove[ply] = HashMove{};
        extension = accumulated;
        if (value < singularBeta && !AbortSearch) {
            singular = true;
            ++Stats.PlyExtensions;
        }
    }

    GenerateMoves(depth > 0 ? 1 : 0);
    const int first = ListStart[ply], last = ListStart[ply + 1];

    // A forced reply costs nothing to search deeper.
    if (last - first == 1 && depth > 0) {
        extension += SingleMoveExtension;
        ++Stats.SingleMoveExtensions;
        CapExtensions();
        if (extension >= OneExtendedPly && !extended) {
            extension -= OneExtendedPly;
            ++depth;
            ++Stats.PlyExtensions;
        }
    }

    int hashMovesListed = 0;
    if (depth > 0 && hashHit && (hashMove.From != NoMoveSquare || hashMove2.From != NoMoveSquare) &&
        last - first > 1) {
        for (int i = first; i < last; ++i) {
            Move& m = MoveList[i];
            if (SameMove(m, hashMove)) {
                m.Score = BonusHash;
                ++Stats.HashMovesFound;
                ++hashMovesListed;
            } else if (SameMove(m, hashMove2)) {
                m.Score = BonusHash2;
                ++Stats.HashMovesFound;
                ++hashMovesListed;
            }
        }
    }

    // Captures that lose material by the exchange go after the quiet moves. The hash moves
    // come first whatever the exchange says, and most nodes cut with them, so the exchanges are
    // worked out only when the node goes on past them (which picks the same moves).
    bool exchangesDue = ExchangeOrdering && depth > 0;
    bool continuationDue = ContinuationHistory && depth > 0;
    const bool hashFirst = hashMovesListed > 0 && HashMovesComeFirst();
    if (exchangesDue && !hashFirst) {
        DemoteLosingCaptures(first, last);
        exchangesDue = false;
    }
    if (continuationDue && !hashFirst) {
        OrderByContinuation(ply, first, last);
        continuationDue = false;
    }

    // Principal-variation search: the first move with the full window, the others with a null
    // window above the best so far, searched again when they beat it.
    int bestIndex = -1;
    int currentBeta = beta;
    int picked = 0;
    bool cutoff = false;
    const Square king = PieceList[SideIndex(side)][1];
    const int illegalMove = -(MateScore - (ply + 1));
    // The quiet moves searched before the one that cuts lose some of their history.
    constexpr int TriedSlots = 64;
    std::array<int, TriedSlots> quietTried;
    int quietCount = 0;
    MovePicker picker;
    // A capture as the hash move makes a quiet refutation less likely.
    const bool hashCapture = HashCaptureReductions && hashMove.From != NoMoveSquare &&
                             Board[hashMove.To] != Empty;
    MovePair counterMove{};
    if (CounterMoveNoReduction && CounterMoveOrdering && ply >= 1 && LastTo[ply] != 0)
        counterMove = CounterMoveEntry(Board[LastTo[ply]], LastTo[ply]);
    while (true) {
        if (exchangesDue && picked == hashMovesListed) {
            DemoteLosingCaptures(first, last);
            exchangesDue = false;
        }
        if (continuationDue && picked == hashMovesListed) {
            OrderByContinuation(ply, first, last);
            continuationDue = false;
        }
        const int i = picker.Next();
        if (i < 0) break;
        if (excluding && SameMove(MoveList[i], ExcludedMove[ply])) continue;
        ++picked;
        if (bestIndex < 0) bestIndex = i;
        const Move& m = MoveList[i];
        if (futility && !inCheck && picked > 1 && alpha >= PieceValue[m.Captured] + marginBase) {
            ++Stats.Nodes;
            continue;
        }
        const bool quiet = m.Captured == 0 && m.Promotion == 0;
        // A quiet move the ordering ranks this late, this near the horizon, is left out once
        // a legal move has been found.
        const bool lateQuiet = quiet && !inCheck && m.Castle == 0 && !IsKiller(m, ply) &&
                               !SameMove(m, hashMove) && !SameMove(m, hashMove2) &&
                               !(CounterMoveNoReduction && counterMove.From == m.From &&
                                 counterMove.To == m.To);
        if (LateMovePruning && lateQuiet && nullWindow && depth >= 1 &&
            depth <= LateMovePruningDepth &&
            picked > (ImprovingMargins && !improving ? LateMoveLimit(depth) * 2 / 3
                                                     : LateMoveLimit(depth)) &&
            best > illegalMove && best > -MateThreshold)
            continue;
        // A late quiet move near the horizon whose history says it seldom refutes is left out.
        if (HistoryPruning && lateQuiet && nullWindow && depth >= 1 && depth <= 2 &&
            HistoryEntry(side, m.From, m.To) < -HistoryPruningLimit * depth &&
            best > illegalMove && best > -MateThreshold)
            continue;
        // So far below alpha near the horizon that a late quiet move is not expected to make up
        // the difference: it is left out once a legal move has been found.
        if (QuietFutility && lateQuiet && nullWindow && depth >= 1 && depth <= 3 &&
            eval + QuietFutilityMargin * depth <= alpha && std::abs(alpha) < MateThreshold &&
            best > illegalMove && best > -MateThreshold)
            continue;
        // In quiescence, and at the horizon, a capture that loses material is not worth a look.
        if (QuiescenceExchangePruning && depth <= 0 && !inCheck && m.Captured != 0 &&
            m.Promotion == 0 && LosesExchange(m))
            continue;
        const int lowerBound = std::max(alpha, best);
        // Late captures that lose material by the exchange may be reduced as late quiet moves are.
        const bool lateLosingCapture = LosingCaptureReductions && depth >= LmrMinDepth &&
                                       picked > LmrMinMoves && !inCheck && m.Captured != 0 &&
                                       m.Promotion == 0 && !SameMove(m, hashMove) &&
                                       !SameMove(m, hashMove2) && LosesExchange(m);
        const bool safe = !inCheck && !MayExposeKing(m, king);
        MoverKingSafe[ply + 1] = safe;
        const int moveDepth = depth - 1 + (singular && SameMove(m, hashMove) ? 1 : 0);
        MakeMove(i);
        int score;
        if (depth > 0) {
            // Late-move reduction: a late quiet move that gives no check is searched shallower
            // first, and again at full depth only when it beats the best so far.
            int reduction = 0;
            if (LateMoveReductions && (lateQuiet || lateLosingCapture) && depth >= LmrMinDepth &&
                picked > LmrMinMoves && !IsAttacked(PieceList[SideIndex(-side)][1], side)) {
                int adjust = 0;
                // A move whose history says it often refutes is reduced less, one that
                // seldom does more; and more where the side to move is losing ground.
                if (HistoryReductions && lateQuiet)
                    adjust -= HistoryEntry(side, m.From, m.To) / (HistoryLimit / 2);
                if (ImprovingMargins && !improving) ++adjust;
                if (hashCapture && lateQuiet) ++adjust;
                reduction = Reduction(depth, picked, nullWindow, adjust);
            }
            if (reduction > 0) {
                score = -Search(-currentBeta, -lowerBound, depth - 1 - reduction, true);
                if (score > lowerBound) {
                    MoverKingSafe[ply + 1] = safe;
                    score = -Search(-currentBeta, -lowerBound, moveDepth, true);
                }
            } else {
                score = -Search(-currentBeta, -lowerBound, moveDepth, true);
            }
        } else {
            score = -Quiesce(-currentBeta, -lowerBound, depth - 1);
        }
        TakeBack(i);
        if (quiet && quietCount < TriedSlots) quietTried[quietCount++] = i;
        if (score <= best) continue;
        if (currentBeta == beta || depth < 2) {
            best = score;
        } else {
            ++Stats.ReSearches;
            MoverKingSafe[ply + 1] = safe;
            MakeMove(i);
            best = -Search(-beta, -score, moveDepth, true);
            TakeBack(i);
        }
        bestIndex = i;
        if (depth > 0) UpdatePrincipalVariation(i);
        if (best >= beta) {
            CountCutoff(picked);
            cutoff = true;
            break;
        }
        // A move that left the king en prise (scored as the king's capture) proves nothing
        // about the legal moves: the next one gets the node's own window. A null window at the
        // mate bound would return that bound, which the shallow plies take as the score.
        if (best != illegalMove) currentBeta = std::max(alpha, best) + 1;
    }

    // Killers: a quiet refutation here is likely to refute the sibling positions too.
    if (cutoff) {
        RecordKiller(ply, bestIndex);
        // The history: a quiet refutation gains, the quiet moves that failed before it lose.
        const Move& cut = MoveList[bestIndex];
        if (CounterMoveOrdering && cut.Captured == 0 && cut.Promotion == 0 && LastTo[ply] != 0)
            CounterMoveEntry(Board[LastTo[ply]], LastTo[ply]) = MovePair{cut.From, cut.To};
        if (HistoryOrdering && depth > 0 && cut.Captured == 0 && cut.Promotion == 0) {
            const int bonus = HistoryBonusScale * std::min(depth * depth, 400);
            for (int k = 0; k < quietCount; ++k)
                AddHistory(side, MoveList[quietTried[k]], quietTried[k] == bestIndex ? bonus : -bonus);
        }
        if (ContinuationHistory && depth > 0 && cut.Captured == 0 && cut.Promotion == 0) {
            const int bonus = std::min(depth * depth, 400);
            for (int k = 0; k < quietCount; ++k)
                AddContinuation(ply, MoveList[quietTried[k]],
                                quietTried[k] == bestIndex ? bonus : -bonus);
        }
    }

    // Without the excluded move no legal move is left: the test fails low, the move is singular.
    if (excluding && (bestIndex < 0 || best == illegalMove)) return alpha;
    // A side without a single pseudo-legal move is as stuck as one whose every move loses the
    // king: mated in check, stalemated otherwise.
    if (bestIndex < 0 && depth > 0) best = illegalMove;
    if (best == illegalMove && !inCheck) {
        DrawFound = true;
        return DrawValue * side;
    }
    if (depth > 0 && best != DrawValue * side && !excluding) {
        if (bestIndex >= 0) {
            const Move& m = MoveList[bestIndex];
            StoreHash(best, entryAlpha, beta, m.From, m.To, m.Promotion, mateThreat, depth);
        } else {
            StoreHash(best, entryAlpha, beta, NoMoveSquare, 0, 0, mateThreat, depth);
        }
    }
    return best;
}

int Quiesce(int alpha, int beta, int depth) {
    const int ply = Ply;
    const bool moverKnownSafe = TakeMoverKingSafe(ply);
    ++Stats.Nodes;
    ++Stats.QuiesceNodes;
    if (ply > QuiesceDepth) QuiesceDepth = ply;
    PrincipalVariation[ply][0].From = 0;

    const int side = SideToMove;
    PrefetchEvaluation(alpha, beta);
    if (!moverKnownSafe && IsAttacked(PieceList[SideIndex(-side)][1], side)) return MateScore - ply;
    if (ply >= MaxPly) return EvaluateNoCheckFlag(alpha, beta, side);
    if (QuiescenceHashCutoffs) {
        int score;
        if (QuiesceHashCutoff(alpha, beta, ply, score)) return score;
    }

    // In check in the first plies: every move is tried and none may stand pat, so a mate just
    // past the horizon is seen.
    if (QuiescenceEvasions && depth >= -QuiescenceEvasionPlies && InCheck(side))
        return QuiesceEvasions(alpha, beta, depth);

    // Stand pat: the side to move need not capture.
    const int eval = EvaluateNoCheckFlag(alpha, beta, side);
    if (eval >= beta) return beta;

    GenerateMoves(depth);
    int best = eval;
    int bestIndex = -1;
    int picked = 0;
    bool cutoff = false;
    for (int i = PickBestMove(); i >= 0; i = PickBestMove()) {
        ++picked;
        const Move& m = MoveList[i];
        if (m.Promotion == 0) {
            // Delta pruning: even the piece taken and a margin more leave the score below alpha.
            if (DeltaPruning && eval + PieceValue[m.Captured] + DeltaMargin <= alpha) continue;
            // A capture that loses material by the exchange is not worth a look.
            if (QuiescenceExchangePruning && LosesExchange(m)) continue;
        }
        MakeMove(i);
        const int score = -Quiesce(-beta, -alpha, depth - 1);
        TakeBack(i);
        if (score <= best) continue;
        best = score;
        bestIndex = i;
        if (score >= beta) {
            CountCutoff(picked);
            cutoff = true;
            break;
        }
        if (score > alpha) alpha = score;
    }
    if (cutoff) {
        RecordKiller(ply, bestIndex);
    }
    return best;
}

void UpdatePrincipalVariation(int index) {
    auto& row = PrincipalVariation[Ply];
    const auto& next = PrincipalVariation[Ply + 1];
    row[0] = MoveList[index];
    int length = 1;
    for (int j = 0; length < PvRowLength - 1 && next[j].From != 0; ++j) row[length++] = next[j];
    row[length].From = 0;
}

void CapExtensions() {
    if (Ply > 2 * IterationDepth) ExtensionAccumulator[Ply] = 1;
}

bool PollInput() {
    const PollVerdict verdict =
        SearchPoll != nullptr ? SearchPoll() : PollVerdict{AbortNone, false};
    if (verdict.Reason != AbortNone) {
        AbortSearch = true;
        AbortReason = verdict.Reason;
        if (verdict.AtOnce) return true;
    }
    NextPoll = Stats.Nodes + static_cast<std::uint64_t>(PollInterval);
    return false;
}

void ResetSearch() {
    HashTablesInUse = true;
    if (HashTable.empty())
        AllocateHashTables();
    else
        ClearHashTables();
    AccumulateStatistics(true);
    ResetSearchState();
    IterationDepth = 1;
    ExtensionLimit = 1;
    RootAlpha = -MateScore;
    RootBeta = MateScore;
    ExtensionAccumulator.fill(0);
    ClearOrderingHints();
    for (auto& row : PrincipalVariation) row[0].From = 0;
}
