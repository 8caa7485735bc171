/*
 * Turns the running search's state into lines for the console, an xboard or UCI GUI and a chess
 * server. A snapshot of the search's globals is taken first, a formatter makes text of it, and the
 * sending routine decides by depth, elapsed time and protocol whether the line goes out. The
 * formatters are not pure: they also read OutputState, and the xboard and text ones OutputFlags.
 * OutputState.Mark, the bound mark of a score outside its window, serves one report: the routines
 * that print a score clear it at their end, so it must be set before them.
 */
#include "driver/thinking_output.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "board/notation.h"
#include "board/position.h"
#include "board/score.h"
#include "driver/game_control.h"
#include "driver/thinking.h"
#include "search/search.h"
#include "search/statistics.h"
#include "search/threads.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/settings.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr int BrightRed = ColourIntensity | ColourRed;
constexpr int BrightCyan = ColourIntensity | ColourGreen | ColourBlue;

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

// What the last "info depth" line said, and for which search (the start of its clock): the
// final line of a search that found nothing new since would only repeat it.
struct SentInfoLine {
    bool Sent = false;
    ClockReading Start{};
    int Iteration = 0;
    int Score = 0;
    char Mark = 0;
    std::string Pv;
    // Left out of the comparison for a repeat: it only tells whether the search went on after the
    // line was sent.
    std::int64_t Nodes = 0;
};

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

ThinkingOutputState OutputState{LineKind::Thinking, 0, 1, 0, ClockNow(), ClockNow(), ""};

namespace {

// Outlives a search and is never reset here; the stored clock start keeps a line of an earlier
// search from matching.
SentInfoLine lastInfoLine;

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// Must run before OutputState.Mark is cleared, since the mark is part of what the GUI was told:
// the same score with and without a bound counts as two different lines.
bool RepeatsLastInfoLine(const ThinkingNumbers& n) {
    const SentInfoLine& last = lastInfoLine;
    return last.Sent && last.Start == OutputState.Start && last.Iteration == n.Iteration &&
           last.Score == n.Score && last.Mark == OutputState.Mark && last.Pv == n.Pv;
}

// Call it only for a line that was really sent. Remembering a suppressed one would make the final
// report look like a repeat, and the GUI would never see the variation.
void RememberInfoLine(const ThinkingNumbers& n) {
    lastInfoLine = SentInfoLine{
        true, OutputState.Start, n.Iteration, n.Score, OutputState.Mark, n.Pv, n.Nodes};
}

// Rounds to the nearest whole number, halves away from zero: 2.5 gives "3".
std::string Rounded(double value) { return std::to_string(std::llround(value)); }

// The comment part: " {" + items + "}", the blank after "{" dropped; a lone blank without items.
std::string CommentPart(const ThinkingNumbers& n, int rootIndex, bool final) {
    const OutputSelection& out = OutputFlags;
    const ThinkingOutputState& state = OutputState;
    // Every item starts with a blank, which the return at the end relies on when it cuts off the
    // first character.
    std::string items;
    int s = n.Score;
    // The order of the tests matters: a score beyond KnownMateThreshold gets a move count, one
    // between the two thresholds only a question mark. Exactly -MateScore falls through all four
    // branches and adds nothing.
    if (out.Mate) {
        if (s > KnownMateThreshold)
            items += " mate" + std::to_string(MateInMoves(s));
        else if (s >= MateThreshold)
            items += " mate?";
        else if (s < -KnownMateThreshold && s != -MateScore)
            items += " -mate" + std::to_string(MateInMoves(s));
        else if (s <= -MateThreshold && s >= -KnownMateThreshold)
            items += " -mate?";
    }
    std::string count = "/" + std::to_string(state.RootMoveCount);
    // The index counts from 0 and the display from 1: index 4 of 30 root moves reads "5/30". A
    // negative index means that no root move belongs to the line.
    if (out.LastMove && rootIndex >= 0) items += " " + std::to_string(rootIndex + 1) + count;
    if (out.BestMove && XboardMode.load() && !final)
        items += " bm" + std::to_string(state.BestMovePosition);
    if (out.FailHL && !final && state.Mark != 0) items += std::string(" ") + state.Mark;
    if (out.SearchMove && !final && rootIndex >= 0)
        items += " " + n.RootMove + " " + std::to_string(rootIndex + 1) + count;
    // Elapsed is in hundredths of a second, so nodes / elapsed * 0.1 is thousands of nodes per
    // second: 500000 nodes in 200 hundredths give 2500 * 0.1 = 250kNs. The test for a positive
    // time avoids dividing by zero.
    if (out.kNs && n.Elapsed > 0) items += " " + Rounded(n.Nodes / double(n.Elapsed) * 0.1) + "kNs";
    if (out.UsedTime) items += " " + MinuteText(n.Elapsed);
    if (out.Nodes) items += " " + Rounded(n.Nodes / 1000.0) + "kN";
    if (out.TBHits && n.TablebaseHits != 0) items += " " + std::to_string(n.TablebaseHits) + "t";
    if (items.empty()) return " ";
    return " {" + items.substr(1) + "}";
}

// The parts the UCI info and currmove lines share.
std::string UciTail(const ThinkingNumbers& n, std::int64_t milliseconds) {
    std::string tail;
    if (n.HashFull != 0) tail += " hashfull " + std::to_string(n.HashFull);
    // The divisor must be above 0, so the callers raise the time to at least 1 ms. 500000 nodes in
    // 2000 ms give nps 250000.
    tail += " nps " + Rounded(n.Nodes * 1000.0 / double(milliseconds));
    if (n.TablebaseHits != 0) tail += " tbhits " + std::to_string(n.TablebaseHits);
    return tail;
}

// The principal variation for a UCI GUI: coordinate moves (the UCI dialogue always prints
// them) with lower-case promotion letters, no trailing blank.
std::string UciPvText(const std::string& pv) { return LowerCase(TrimText(pv)); }

// What the search has counted so far, for the line about to be printed.
ThinkingNumbers CurrentNumbers(int rootIndex) {
    ThinkingNumbers n{};
    n.Iteration = Iteration;
    n.Score = BestScore;
    // In hundredths of a second, from the start kept in OutputState; SleepMode moves that start
    // forward, so a pause is not counted.
    n.Elapsed = static_cast<int>(CentisecondsBetween(ClockNow(), OutputState.Start));
    n.Nodes = static_cast<std::int64_t>(SearchNodes());
    n.SelectiveDepth = SelectiveDepth;
    n.QuiescenceDepth = QuiesceDepth;
    n.TablebaseHits = static_cast<std::int64_t>(Stats.TablebaseHits);
    n.HashFull = HashFullPerMille();
    n.BlackToMove = SideToMove == Black;
    n.Pv = PrincipalVariationLine;
    // The root move stands at its offset from the start of the ply 0 move list. With -1 the text
    // stays empty, so callers that name a root move must pass a real index.
    if (rootIndex >= 0) n.RootMove = GuiMoveText(ListStart[0] + rootIndex);
    // Among several lines the principal variation is the first.
    if (MultiPvSearch()) n.MultiPv = 1;
    return n;
}

// Sends a thinking line to the GUI, or only to the log while thinking output is off or the
// line comes too early to be worth showing. True when the GUI got it.
bool EmitThinkingLine(const std::string& line, bool final, int elapsed) {
    // A line that is not final must come more than half a second into the search, which keeps the
    // quick first iterations off the screen. PostSwitch turns off final lines too.
    if (PostSwitch && (final || elapsed > 50)) {
        GuiLine(line);
        return true;
    }
    if (LogIsOpen()) LogLine(">" + line);
    return false;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

std::string FormatThinkingLine(const ThinkingNumbers& n, int rootIndex, bool final) {
    const OutputSelection& out = OutputFlags;
    std::string first = std::to_string(n.Iteration);
    if (TextMode() && out.BestMove && !final)
        first += "." + std::to_string(OutputState.BestMovePosition);
    // Scores are from the view of the side to move; with WhiteScore on, 120 for Black is shown as
    // -120. The flip comes before the xboard mate conversion, which handles both signs alike. The
    // comment part still uses the unflipped score.
    int shown = out.WhiteScore && n.BlackToMove ? -n.Score : n.Score;
    if (XboardMode.load()) shown = XboardScore(shown);
    std::string line = FitToWidth(7, first, true) + IntToStrRight(6, shown) + " " +
                       IntToStrRight(8, n.Elapsed) + " " + IntToStrRight(10, n.Nodes) + " ";
    if (out.Depth)
        line += "(" + std::to_string(n.Iteration) + "/" +
                std::to_string(std::max(n.SelectiveDepth, n.Iteration)) + "/" +
                std::to_string(std::max(n.QuiescenceDepth, n.Iteration)) + ") ";
    if (OutputState.Kind == LineKind::Pondering && out.Pondermove)
        line += "{" + OutputState.PonderMoveText + "} ";
    if (out.PV) line += n.Pv;
    // NoBraceOutput drops the comment part, except in analysis lines, which keep it.
    if (!NoBraceOutput || OutputState.Kind == LineKind::Analysis)
        line += CommentPart(n, rootIndex, final);
    return line;
}

std::string FormatBookLine(const ThinkingNumbers& n, const std::string& move,
                           const std::string& comment) {
    // Uses the column widths of a thinking line, with a fixed 1 in the score and node columns
    // because no search stands behind a book move.
    return FitToWidth(7, std::to_string(n.Iteration), true) + IntToStrRight(6, 1) + " " +
           IntToStrRight(8, n.Elapsed) + " " + IntToStrRight(10, 1) + " " + move + " " + comment;
}

std::string FormatUciInfoLine(const ThinkingNumbers& n) {
    // Hundredths become milliseconds, widened before the multiplication so that it cannot overflow
    // an int. At least 1, because the same value divides the node count in the tail.
    std::int64_t t = std::max<std::int64_t>(std::int64_t{n.Elapsed} * 10, 1);
    std::string score;
    // Only mates beyond KnownMateThreshold go out as "mate"; the doubtful range below it is sent
    // as centipawns. WhiteScore plays no part here.
    if (n.Score > KnownMateThreshold)
        score = "mate " + std::to_string(MateInMoves(n.Score));
    else if (n.Score < -KnownMateThreshold)
        score = "mate -" + std::to_string(MateInMoves(n.Score));
    else
        score = "cp " + std::to_string(n.Score);
    std::string line = "info depth " + std::to_string(n.Iteration) + " seldepth " +
                       std::to_string(std::max(n.SelectiveDepth, n.Iteration));
    if (n.MultiPv > 0) line += " multipv " + std::to_string(n.MultiPv);
    line += " time " + std::to_string(t) + " nodes " + std::to_string(n.Nodes) + " score " + score;
    // '?' marks a score that failed low, so the true value is at most this one; any other mark
    // makes it a lower bound.
    if (OutputState.Mark == '?')
        line += " upperbound";
    else if (OutputState.Mark != 0)
        line += " lowerbound";
    line += UciTail(n, t);
    // A GUI reads every word after "pv" as a move, so the variation comes last.
    std::string pv = UciPvText(n.Pv);
    if (!pv.empty()) line += " pv " + pv;
    return line;
}

std::string FormatUciCountsLine(const ThinkingNumbers& n) {
    const std::int64_t t = std::max<std::int64_t>(std::int64_t{n.Elapsed} * 10, 1);
    return "info time " + std::to_string(t) + " nodes " + std::to_string(n.Nodes) + UciTail(n, t);
}

int XboardScore(int score) {
    // A mate in 3 becomes XboardMate + 3, being mated in 3 becomes -XboardMate - 3; other scores
    // pass unchanged.
    if (score > KnownMateThreshold) return XboardMate + MateInMoves(score);
    if (score < -KnownMateThreshold) return -XboardMate - MateInMoves(score);
    return score;
}

std::string KibitzScoreText(int score) {
    int magnitude = std::abs(score);
    // The sign is taken apart from the digits because integer division would lose it: -7 has 0
    // whole pawns but must read "-0.07". A score of 0 reads "+0.00".
    std::string sign = score < 0 ? "-" : "+";
    if (magnitude < MateThreshold)
        return sign + std::to_string(magnitude / 100) + "." + IntToStrZero(2, magnitude % 100);
    std::string text = score < 0 ? "-" : "";
    if (magnitude <= KnownMateThreshold) return text + "mate in ?";
    return text + "mate in " + std::to_string(MateInMoves(score));
}

bool ThinkingLine(int rootIndex, bool final) {
    // Under UCI the result is false even when an info line went out: true means only that an
    // xboard or text thinking line reached the GUI.
    if (UciMode.load()) {
        UciInfoLine(final);
        return false;
    }
    bool pondering = OutputState.Kind == LineKind::Pondering;
    // A final line is shown even below the OutputFromPly depth, so a short search still reports
    // something; while pondering the depth rule holds for it too.
    bool due = Iteration >= OutputFlags.OutputFromPly || (final && !pondering);
    bool shown = false;
    if (due) {
        ThinkingNumbers n = CurrentNumbers(rootIndex);
        if (OutputState.Mark == '?')
            SetConsoleColour(BrightRed);
        else if (OutputState.Mark != 0)
            SetConsoleColour(BrightGreen);
        else if (pondering)
            SetConsoleColour(DarkGrey);
        shown = EmitThinkingLine(FormatThinkingLine(n, rootIndex, final), final, n.Elapsed);
    }
    // Done even when no line was due, or a stale mark would colour and label the next one.
    OutputState.Mark = 0;
    SetConsoleColour(BrightWhite);
    return shown;
}

void BookThinkingLine(const std::string& move, const std::string& comment) {
    // A UCI GUI takes only protocol lines: the book's choice is a text for it to show.
    if (UciMode.load()) {
        GuiLine("info string book move " + move + " " + comment);
        OutputState.Mark = 0;
        return;
    }
    ThinkingNumbers n = CurrentNumbers(-1);
    SetConsoleColour(BrightCyan);
    // Passed as final because a book move is found at once and would otherwise fail the
    // half-second rule.
    EmitThinkingLine(FormatBookLine(n, move, comment), true, n.Elapsed);
    SetConsoleColour(BrightWhite);
    OutputState.Mark = 0;
}

void MultiPvLines(const std::vector<RankedLine>& lines) {
    const bool due = Iteration >= OutputFlags.OutputFromPly;
    for (size_t i = 0; i < lines.size(); ++i) {
        ThinkingNumbers n = CurrentNumbers(-1);
        n.Score = lines[i].Score;
        n.Pv = lines[i].Pv;
        n.MultiPv = static_cast<int>(i) + 1;
        if (UciMode.load()) {
            GuiLine(FormatUciInfoLine(n));
            // Only the first line is remembered: the final report is built from the best score and
            // the principal variation, so it can repeat no other.
            if (i == 0) RememberInfoLine(n);
        } else if (due) {
            // Sent as final to skip the half-second rule, but formatted as not final, so the bound
            // mark and the best move's position can still appear.
            EmitThinkingLine(FormatThinkingLine(n, -1, false), true, n.Elapsed);
        }
    }
    OutputState.Mark = 0;
}

void UciInfoLine(bool final) {
    ThinkingNumbers n = CurrentNumbers(-1);
    // A line held back for being too early was not remembered, so a search that ends quickly still
    // gets its full line here.
    if (final && RepeatsLastInfoLine(n)) {
        // The line of this depth, score and variation went out already: the GUI only gets
        // the counts of the search's end, when the search went on after it.
        if (n.Nodes != lastInfoLine.Nodes) GuiLine(FormatUciCountsLine(n));
    } else if (n.Elapsed * 10 > 248 || final) {
        GuiLine(FormatUciInfoLine(n));
        RememberInfoLine(n);
    }
    OutputState.Mark = 0;
}

void UciCurrentMove(int rootIndex, bool final) {
    ClockReading now = ClockNow();
    std::int64_t t = CentisecondsBetween(now, OutputState.Start) * 10;
    // Nothing is sent in the first two seconds, then at most one line per half second, so that
    // fast root moves do not flood the GUI. A final call skips both limits.
    if (!final && (t < 1999 || CentisecondsBetween(now, OutputState.LastCurrentMoveLine) < 50))
        return;
    ThinkingNumbers n = CurrentNumbers(rootIndex);
    GuiLine("info currmove " + n.RootMove + " currmovenumber " + std::to_string(rootIndex + 1) +
            UciTail(n, std::max<std::int64_t>(t, 1)));
    // Set only after a line was sent; updating it on suppressed calls would keep pushing the next
    // line back.
    OutputState.LastCurrentMoveLine = now;
}

// The kind picks the parts: 'B' has neither score nor node count, 'P' leaves out depth and time,
// and only 'C' adds the speed. Without a chess server nothing is sent.
void KibitzLine(char kind, int score, int iteration, int elapsed, const std::string& text) {
    if (IcsHost.empty()) return;
    std::string line = AutoKibitz && OpponentIsComputer ? "kibitz" : "whisper";
    std::int64_t nodes = static_cast<std::int64_t>(SearchNodes());
    if (kind != 'B') line += " score: " + KibitzScoreText(score);
    if (kind != 'P')
        line += "  ply: " + std::to_string(iteration) + "/" + std::to_string(SelectiveDepth) + "/" +
                std::to_string(QuiesceDepth) + "  time: " + MinuteText(elapsed);
    if (kind != 'B')
        line +=
            nodes < 100000 ? "  N: " + std::to_string(nodes) : "  kN: " + Rounded(nodes / 1000.0);
    if (kind == 'C' && elapsed > 0) line += "  kNs: " + Rounded(nodes / double(elapsed) * 0.1);
    if (Stats.TablebaseHits != 0) line += "  tb_hits: " + std::to_string(Stats.TablebaseHits);
    // The same numbers go out twice, first alone and then with the variation appended.
    GuiLine("tellics " + line);
    GuiLine("tellics " + line + "  pv: " + text + (kind == 'P' ? " (from permanent brain)" : ""));
}

// The xboard and UCI protocols write the promotion piece in lower case (e7e8q).
std::string GuiMoveText(int index) { return LowerCase(MoveToCoordinate(index)); }

std::string GuiMoveText(const Move& move) {
    std::string text = SquareName(move.From) + SquareName(move.To);
    // Promotion 0 means none; otherwise it indexes KindLetters. The cast to unsigned char is
    // needed because std::tolower is undefined for negative char values.
    if (move.Promotion != 0)
        text += static_cast<char>(
            std::tolower(static_cast<unsigned char>(KindLetters[move.Promotion])));
    return text;
}
