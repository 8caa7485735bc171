#include "driver/thinking.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "board/game_end.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/notation.h"
#include "board/score.h"
#include "book/book_probe.h"
#include "driver/game.h"
#include "driver/game_control.h"
#include "driver/ponder.h"
#include "driver/resign_draw.h"
#include "driver/strength.h"
#include "driver/thinking_input.h"
#include "driver/thinking_output.h"
#include "driver/time_control.h"
#include "eval/evaluate.h"
#include "eval/pawn_hash.h"
#include "params/parameters.h"
#include "search/root_moves.h"
#include "search/search.h"
#include "search/statistics.h"
#include "search/threads.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/input_class.h"
#include "shell/reader.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr int FullWindow = MateScore;  // (-MateScore, MateScore): no aspiration
constexpr int NodesBetweenInputChecks = 5000;
constexpr int NeverInBook = 1000;  // out-of-book count of a side that had no book move
// Below a second to think the search looks at the clock at least every thousand nodes (well
// under a millisecond), whatever PollFrequency says.
constexpr int ShortThink = 100;
constexpr int ShortThinkPollInterval = 1000;

constexpr auto LongestLineLatency = std::chrono::seconds(1);

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

// How a turn ends.
enum class TurnEnd { PlayMove, NoMove };

// One of the best lines of an iteration when several are searched.
struct FoundLine {
    Move First;
    int Score;
    std::array<Move, PvRowLength> Row;  // the variation, as PrincipalVariation[0] held it
    std::string Text;
};

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

int Iteration = 1;
int IterationCeiling = MaxSearchDepth;
int BestScore = 0;
int CurrentRootIndex = 0;
bool OnOpponentsTime = false;
int DepthDisplay = 0;
std::array<int, HistorySlots> ScoreHistory{};
std::array<int, 2> OutOfBookMoves{1000, 1000};
bool BookMoveFlag = false;
Move PonderResult{};
std::string PrincipalVariationLine;
TurnLimits TurnInForce;

namespace {

// The texts of the first move of the variation shown last: they go into the game record when
// that move is played.
MoveText variationFirstMove;

// The principal variation as it stood when the root last found a best move, move by move (From
// 0 ends it). The next iteration gives each of its moves the PV bonus at its ply.
std::array<MovePair, PlySlots> bestLine{};

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The engine's clock runs from the moment the GUI sent the line that asked for the move: the
// time the line spent in the pipe and the mailbox, and handling the lines before it, is the
// engine's time too. Only a line in hand counts, and at most a second of its past, so a search
// started without a fresh line (a test, the benchmark) starts now. The line is spent by the first
// search it starts: the later searches of one line (a suite run, a batch) each start now.
ClockReading TurnStart() {
    const ClockReading now = ClockNow();
    if (!LineInHand.Present) return now;
    LineInHand.Present = false;
    return std::clamp(LineInHand.Arrival, now - LongestLineLatency, now);
}

int RootIndex(int i) { return ListStart[0] + i; }

// Searches root move i (already ordered) with the window (alpha, beta) from the root's view.
int SearchRootMove(int i, int alpha, int beta) {
    // A search stopped for a command returns before it clears its own variation row; the
    // root must not then take the variation of an earlier search for this move's.
    PrincipalVariation[1][0].From = 0;
    // A limited strength adds a bonus to the move's score, so the move is searched with the
    // window shifted the other way (within the scores there are). A mate keeps its score, and a
    // window that lies among the mates is not shifted: no bonus outweighs a mate.
    int bonus = RootMoveBonus(MoveList[RootIndex(i)]);
    if (alpha >= NearMateBound || beta <= -NearMateBound) bonus = 0;
    MakeMove(RootIndex(i));
    int score = -Search(std::max(bonus - beta, -FullWindow), std::min(bonus - alpha, FullWindow),
                        Iteration - 1, true);
    TakeBack(RootIndex(i));
    if (bonus == 0 || std::abs(score) >= NearMateBound) return score;
    return std::clamp(score + bonus, 1 - NearMateBound, NearMateBound - 1);
}

void RememberBestLine() {
    const auto& row = PrincipalVariation[0];
    int ply = 0;
    for (; ply < PlySlots - 1 && row[ply].From != 0; ++ply)
        bestLine[ply] = MovePair{row[ply].From, row[ply].To};
    bestLine[ply] = MovePair{0, 0};
}

// The ordering hint of every ply: the move the last iteration's variation played there, none in
// the first iteration.
void SetPvMoves() {
    if (Iteration == 1) bestLine[0] = MovePair{0, 0};
    bool ended = false;
    for (int ply = 0; ply < PlySlots; ++ply) {
        ended = ended || bestLine[ply].From == 0;
        PvMove[ply] = ended ? MovePair{0, 0} : bestLine[ply];
    }
}

// The principal variation as text, in the output notation.
void UpdateVariationText() {
    PrincipalVariationLine = PrincipalVariationText(OutputFlags.PVMaxLength, &variationFirstMove);
}

// More or less time between root moves: when the score drops, or for an obvious recapture.
void AdjustTimeBetweenRootMoves() {
    const Move& last = GameRecord[HistoryLength].Played;
    const Move& best = MoveList[RootIndex(0)];
    bool opponentCaptured = last.Captured != 0;
    bool recaptures = opponentCaptured && best.Captured != 0 && best.To == last.To;
    ConsiderTimeAdjustment(ScoreHistory[HistoryLength - 1], BestScore, opponentCaptured,
                           recaptures);
}

// Analysis and pondering stop their search when a line arrives that may change the position:
// a line about the old position would then reach the GUI after it.
bool StoppedForNewPosition() { return AbortSearch && (AnalyzeMode || Pondering); }

// The first root move: the aspiration window is searched, and widened to the full window
// when the score falls outside it. Returns false when the turn must end without a move.
bool SearchFirstRootMove() {
    int s = SearchRootMove(0, RootAlpha, RootBeta);
    if (ComputerSide == 0) return false;
    // With widening, the failed side of the window moves out by a step that grows fourfold
    // with every fail, and only the third fail opens it fully.
    int step = AspirationWindow1Size;
    int researches = 0;
    while (!AbortSearch && (s <= RootAlpha || s >= RootBeta)) {
        // Without widening one re-search with the full window settles it; nor can a full
        // window be opened further.
        const bool full = RootAlpha == -FullWindow && RootBeta == FullWindow;
        if (researches > 0 && (!AspirationWidening || full)) break;
        ++researches;
        BestScore = s;
        OutputState.Mark = s <= RootAlpha ? '?' : '!';
        if (AspirationWidening && researches < 3) {
            step *= 4;
            if (s <= RootAlpha)
                RootAlpha = std::max(s - step, -FullWindow);
            else
                RootBeta = std::min(s + step, FullWindow);
        } else {
            RootAlpha = -FullWindow;
            RootBeta = FullWindow;
        }
        // An xboard GUI that analyses learns of the fail from a line of its own after the
        // marked one: "--" for a fail low, "++" for a fail high.
        const char* failLine = OutputState.Mark == '?' ? "--" : "++";
        if (OutputFlags.FailHL && ThinkingLine(0, false) && AnalyzeMode && XboardMode.load())
            GuiLine(failLine);
        OutputState.Mark = 0;
        s = SearchRootMove(0, RootAlpha, RootBeta);
        if (ComputerSide == 0) return false;
    }
    RootAlpha = s;
    RootBeta = s + 1;
    UpdatePrincipalVariation(RootIndex(0));
    RememberBestLine();
    UpdateVariationText();
    if (!AbortSearch) BestScore = s;
    OutputState.BestMovePosition = 1;
    if (!StoppedForNewPosition()) ThinkingLine(0, false);
    return true;
}

// A later root move: a null-window search around the best score; a move that beats it is
// searched again with an open window and, when it holds, goes to the front of the list.
// Returns false when the turn must end without a move.
bool SearchLaterRootMove(int i) {
    int s = SearchRootMove(i, RootAlpha, RootBeta);
    if (ComputerSide == 0) return false;
    // A search cut short by the clock or by "?" says nothing about the move: its result is
    // only the bound it was called with.
    if (AbortSearch || s <= RootAlpha) return true;
    int oldAlpha = RootAlpha;
    RootAlpha = s;
    RootBeta = FullWindow;
    int confirmed = SearchRootMove(i, s, FullWindow);
    if (ComputerSide == 0) return false;
    if (!AbortSearch && confirmed > oldAlpha) {
        RootAlpha = confirmed;
        RootBeta = confirmed + 1;
        UpdatePrincipalVariation(RootIndex(i));
        RememberBestLine();
        UpdateVariationText();
        BestScore = confirmed;
        OutputState.BestMovePosition = i + 1;
        ThinkingLine(i, false);
        MoveToFront(i);
        OutputState.BestMovePosition = 1;
    } else {
        // The move did not hold (or the search was stopped): the old best stays, and so does
        // its null window for the moves still to come.
        RootAlpha = oldAlpha;
        RootBeta = oldAlpha + 1;
    }
    return true;
}

// The thinking driver's rules: its input check only between root moves, the time or depth
// rules of the level, the mate and single-move rules.
const RootSearchRules ThinkingRules{CheckInput, false, ThinkingStopRules, true};

// Iterative deepening over the root moves under the rules of the driver. Returns how the
// search ends.
TurnEnd Deepen(int staticScore, const RootSearchRules& rules) {
    int previous = staticScore, previousButOne = staticScore;
    BestScore = staticScore;
    std::uint64_t lastInputCheck = 0;
    for (Iteration = 1; Iteration <= IterationCeiling; ++Iteration) {
        IterationDepth = Iteration;
        if (Iteration >= 3) previousButOne = previous;
        if (Iteration >= 2) previous = std::abs(RootAlpha) > NearMateBound ? RootAlpha : BestScore;
        auto window = AspirationWindow(Iteration, previous, previousButOne);
        RootAlpha = window[0];
        RootBeta = window[1];
        ExtensionLimit = Iteration + MaxExtensions;
        SetPvMoves();
        int count = RootMoveCount;
        for (int i = 0; i < count; ++i) {
            if (i > 0) DepthDisplay = Iteration * 10 + 7;
            if (AbortSearch) return TurnEnd::PlayMove;
            if (UciMode.load())
                UciCurrentMove(i, false);
            else if (OutputFlags.SearchMove && (i > 0 || Iteration > 1))
                ThinkingLine(i, false);
            if ((TimeControl.Type == LevelMovesPerTime || TimeControl.Type == LevelIncrement) &&
                Iteration >= 6 && HistoryLength >= 2)
                AdjustTimeBetweenRootMoves();
            if (i == 0 || Stats.Nodes - lastInputCheck > NodesBetweenInputChecks) {
                lastInputCheck = Stats.Nodes;
                InputVerdict verdict = rules.Input();
                if (verdict == InputVerdict::MoveNow) return TurnEnd::PlayMove;
                if (verdict == InputVerdict::Leave) return TurnEnd::NoMove;
            }
            CurrentRootIndex = i;
            PrincipalVariation[0][0].From = 0;
            if (i == 0) DepthDisplay = Iteration * 10 - 7;
            bool goOn = i == 0 ? SearchFirstRootMove() : SearchLaterRootMove(i);
            if (!goOn) return TurnEnd::NoMove;
            if (rules.InputAfterEveryRootMove) {
                lastInputCheck = Stats.Nodes;
                InputVerdict verdict = rules.Input();
                if (verdict == InputVerdict::MoveNow) return TurnEnd::PlayMove;
                if (verdict == InputVerdict::Leave) return TurnEnd::NoMove;
            }
            // The iteration is complete once its last root move is searched to the end. A stop
            // right here (the SD depth, the iteration time limit) must record the depth of the
            // whole iteration, not the "later root move" display of it.
            bool complete = i == count - 1 && !AbortSearch;
            if (complete) {
                DepthDisplay = Iteration * 10;
                RecordIterationNodes(Stats.Nodes);
            }
            if (rules.StopAfterRootMove(i, complete)) return TurnEnd::PlayMove;
        }
        if (AbortSearch) return TurnEnd::PlayMove;
        // A complete iteration (its depth display is set already).
        if (!rules.EndRules) continue;
        if (std::abs(BestScore) >= MateScore + PlysAfterMate - Iteration) return TurnEnd::PlayMove;
        if ((TimeControl.Type == LevelMovesPerTime || TimeControl.Type == LevelIncrement) &&
            count == 1 && Iteration >= AbortBy1RootMove)
            return TurnEnd::PlayMove;
    }
    Iteration = IterationCeiling;  // the loop ran to its end: the last iteration was the 64th
    return TurnEnd::PlayMove;
}

// Root move `i` to place `j` (j <= i); the moves from j on move down one place.
void MoveToPlace(int i, int j) {
    Move* first = &MoveList[RootIndex(j)];
    Move* moved = &MoveList[RootIndex(i)];
    std::rotate(first, moved, moved + 1);
}

// Iterative deepening that finds the MultiPv best root lines in every iteration: line k is the
// best of the root moves the lines before it did not take, searched with a full window for its
// first move and null windows (re-searched when beaten) for the others; it goes to place k of
// the root list. After each complete iteration the lines are ranked by score, so that the move
// played, root move 0, is always line 1, and reported together. A stop keeps line 1 of the
// iteration under way as far as it got, else that of the last one. Returns how the search ends.
TurnEnd DeepenMultiPv(int staticScore, const RootSearchRules& rules) {
    BestScore = staticScore;
    std::uint64_t lastInputCheck = 0;
    const int count = RootMoveCount;
    const int wanted = std::min(MultiPv, count);
    std::vector<FoundLine> lines;
    // The variation of line 1: the end of the turn reads it in PrincipalVariation[0].
    std::array<Move, PvRowLength> firstRow = PrincipalVariation[0];
    const auto end = [&firstRow](TurnEnd how) {
        PrincipalVariation[0] = firstRow;
        return how;
    };
    for (Iteration = 1; Iteration <= IterationCeiling; ++Iteration) {
        IterationDepth = Iteration;
        ExtensionLimit = Iteration + MaxExtensions;
        lines.clear();
        bool stopAfterIteration = false;
        for (int j = 0; j < wanted; ++j) {
            // Line 1 follows the last iteration's principal variation; the others have no hint.
            if (j == 0)
                SetPvMoves();
            else
                PvMove.fill(MovePair{0, 0});
            RootAlpha = -FullWindow;
            RootBeta = FullWindow;
            FoundLine line{MoveList[RootIndex(j)], -FullWindow, PrincipalVariation[0], ""};
            for (int i = j; i < count; ++i) {
                DepthDisplay = Iteration * 10 + (i == 0 ? -7 : 7);
                if (AbortSearch) return end(TurnEnd::PlayMove);
                if (UciMode.load()) UciCurrentMove(i, false);
                if ((TimeControl.Type == LevelMovesPerTime || TimeControl.Type == LevelIncrement) &&
                    Iteration >= 6 && HistoryLength >= 2)
                    AdjustTimeBetweenRootMoves();
                if (i == j || Stats.Nodes - lastInputCheck > NodesBetweenInputChecks) {
                    lastInputCheck = Stats.Nodes;
                    const InputVerdict verdict = rules.Input();
                    if (verdict == InputVerdict::MoveNow) return end(TurnEnd::PlayMove);
                    if (verdict == InputVerdict::Leave) return end(TurnEnd::NoMove);
                }
                CurrentRootIndex = i;
                PrincipalVariation[0][0].From = 0;
                int s = SearchRootMove(i, i == j ? -FullWindow : RootAlpha, i == j ? FullWindow : RootAlpha + 1);
                if (ComputerSide == 0) return end(TurnEnd::NoMove);
                if (i > j && !AbortSearch && s > RootAlpha) {
                    s = SearchRootMove(i, RootAlpha, FullWindow);
                    if (ComputerSide == 0) return end(TurnEnd::NoMove);
                }
                // A search cut short says nothing about the move.
                if (AbortSearch) return end(TurnEnd::PlayMove);
                if (i == j || s > RootAlpha) {
                    RootAlpha = s;
                    UpdatePrincipalVariation(RootIndex(i));
                    if (i > j) MoveToPlace(i, j);
                    line = FoundLine{MoveList[RootIndex(j)], s, PrincipalVariation[0],
                                     PrincipalVariationText(OutputFlags.PVMaxLength)};
                    if (j == 0) {
                        BestScore = s;
                        RememberBestLine();
                        UpdateVariationText();
                        firstRow = PrincipalVariation[0];
                    }
                }
                if (rules.InputAfterEveryRootMove) {
                    lastInputCheck = Stats.Nodes;
                    const InputVerdict verdict = rules.Input();
                    if (verdict == InputVerdict::MoveNow) return end(TurnEnd::PlayMove);
                    if (verdict == InputVerdict::Leave) return end(TurnEnd::NoMove);
                }
                const bool complete = j == wanted - 1 && i == count - 1;
                if (complete) {
                    DepthDisplay = Iteration * 10;
                    RecordIterationNodes(Stats.Nodes);
                }
                if (rules.StopAfterRootMove(i, complete)) {
                    if (!complete) return end(TurnEnd::PlayMove);
                    stopAfterIteration = true;
                }
            }
            lines.push_back(line);
        }
        // The lines ranked by score, the best first, and the root list in the same order.
        std::stable_sort(lines.begin(), lines.end(),
                         [](const FoundLine& a, const FoundLine& b) { return a.Score > b.Score; });
        std::vector<RankedLine> ranked;
        for (int k = 0; k < wanted; ++k) {
            MoveList[RootIndex(k)] = lines[k].First;
            ranked.push_back(RankedLine{lines[k].Score, lines[k].Text});
        }
        BestScore = lines[0].Score;
        PrincipalVariation[0] = firstRow = lines[0].Row;
        RememberBestLine();
        UpdateVariationText();
        MultiPvLines(ranked);
        if (stopAfterIteration) return end(TurnEnd::PlayMove);
        if (!rules.EndRules) continue;
        if (std::abs(BestScore) >= MateScore + PlysAfterMate - Iteration)
            return end(TurnEnd::PlayMove);
        if ((TimeControl.Type == LevelMovesPerTime || TimeControl.Type == LevelIncrement) &&
            count == 1 && Iteration >= AbortBy1RootMove)
            return end(TurnEnd::PlayMove);
    }
    Iteration = IterationCeiling;  // the loop ran to its end: the last iteration was the 64th
    return end(TurnEnd::PlayMove);
}

// The game-end test at the start of the turn. A result announced already (the opponent's
// move ended the game) is not announced a second time.
void TestGameEndQuietlyIfOver() {
    if (!GameOverFlag) {
        TestGameEnd();
        return;
    }
    bool output = OutputEnabled;
    OutputEnabled = false;
    TestGameEnd();
    OutputEnabled = output;
}

// Makes the variation of ply 0 just the best root move and writes its text.
void VariationOfBestMoveOnly() {
    PrincipalVariation[0][0] = MoveList[RootIndex(0)];
    PrincipalVariation[0][1].From = 0;
    UpdateVariationText();
}

// The reply a UCI GUI may ponder on after the engine's book move, on the position after it:
// the book's best answer, else the move the transposition table keeps, when it is legal there.
// Empty when neither knows one.
std::string ReplyAfterBookMove() {
    std::string candidates;
    const std::string book = ProbeBook(ProbeMode::List, candidates);
    BuildMoveTexts(0);
    std::string coordinate;
    const int index = book.empty() ? -1 : ParseMoveText(book, coordinate);
    if (index >= 0) return GuiMoveText(index);
    ComputeKeys(0);
    Move stored{};
    if (!StoredMove(Key[0], true, stored)) return "";
    for (int i = ListStart[0]; i < ListStart[1]; ++i) {
        const Move& m = MoveList[i];
        if (m.From == stored.From && m.To == stored.To && m.Promotion == stored.Promotion)
            return GuiMoveText(i);
    }
    return "";
}

bool SameMove(const Move& a, const Move& b) {
    return a.From == b.From && a.To == b.To && a.Promotion == b.Promotion;
}

// Whether the turn's limits let the root consider move `index` of the list of ply 0.
bool AllowedAtRoot(int index) {
    const std::vector<Move>& allowed = TurnInForce.SearchMoves;
    if (allowed.empty()) return true;
    return std::any_of(allowed.begin(), allowed.end(),
                       [index](const Move& m) { return SameMove(m, MoveList[index]); });
}

// The book step of the turn: probes the book (drawing by weight early in the game, the best
// weight later), plays its move and shows it; the caller announces it. False when the book has
// no move that is legal here (or none the turn's limits allow); the engine then searches.
bool PlayBookMove(int side, TurnMove& turn) {
    std::string candidates;
    const ProbeMode mode = HalfMoveCount < RandomMoves ? ProbeMode::Weighted : ProbeMode::Best;
    const std::string move = ProbeBook(mode, candidates);
    if (move.empty()) return false;
    // A fixed first move of the settings may name no legal move: the engine then searches
    // without complaining about a move nobody typed.
    BuildMoveTexts(0);
    std::string coordinate;
    const int index = ParseMoveText(move, coordinate);
    if (index < 0 || !AllowedAtRoot(index)) return false;
    BookMoveFlag = true;
    ++Stats.BookMoves;
    PlayBookGameMove(index);
    const std::string bookMove = GameRecord[HistoryLength].Coordinate;
    OutOfBookMoves[side] = 0;
    BestScore = 0;
    BookUsedTime();
    BookThinkingLine(bookMove, candidates);
    if (!UciMode.load())
        KibitzLine('B', 0, Iteration, ElapsedThinkingTime(), bookMove + " (opening book)");
    turn.Source = TurnMove::SourceKind::Book;
    turn.Text = bookMove;
    turn.Reply = UciMode.load() ? ReplyAfterBookMove() : "";
    ScoreHistory[HistoryLength] = 0;
    return true;
}

// The reply the search expects to root move `index`: the second move of the principal
// variation, or else the move the transposition table keeps for the position after it, when
// that move is legal there. From 0 when there is none.
Move ExpectedReply(int index) {
    const Move& best = MoveList[index];
    if (SameMove(PrincipalVariation[0][0], best) && PrincipalVariation[0][1].From != 0)
        return PrincipalVariation[0][1];
    Move reply{};
    Move stored{};
    MakeMove(index);
    if (StoredMove(Key[Ply], true, stored)) {
        GenerateMoves(1);
        RemoveIllegalMoves(Ply);
        for (int i = ListStart[Ply]; i < ListStart[Ply + 1]; ++i)
            if (SameMove(MoveList[i], stored)) reply = MoveList[i];
    }
    TakeBack(index);
    return reply;
}

// The best root move as the turn's move, with the reply the engine expects to it.
TurnMove DecideBestMove() {
    int index = RootIndex(0);
    // The game record takes the texts of the variation's first move. The row of ply 0 is
    // emptied before every root move, so it may no longer start with the move played: then the
    // texts are made again, while the lines keep the variation already shown.
    const Move& best = MoveList[index];
    const Move& pvFirst = PrincipalVariation[0][0];
    if (pvFirst.From != best.From || pvFirst.To != best.To || pvFirst.Promotion != best.Promotion) {
        std::string shown = PrincipalVariationLine;
        VariationOfBestMoveOnly();
        if (!shown.empty()) PrincipalVariationLine = shown;
    }
    PredictedReply = ExpectedReply(index);
    TurnMove turn;
    turn.Source = TurnMove::SourceKind::Search;
    turn.Text = GuiMoveText(index);
    turn.Reply = PredictedReply.From != 0 ? GuiMoveText(PredictedReply) : "";
    turn.StoppedByMoveNow = AbortReason == AbortMoveNow;
    return turn;
}

// Tells a chess server about root move 0 (`kind` as KibitzLine has it) and plays it as the
// game move.
void PlayRootMove(char kind) {
    const int index = RootIndex(0);
    KibitzLine(kind, BestScore, Iteration, ElapsedThinkingTime(), PrincipalVariationLine);
    PlayGameMove(index, variationFirstMove, GameMoveKind::Engine);
    if (!GameOverFlag) AfterOwnMove(BestScore);
}

// The move the ponder search decided, taken at once when it belongs to this position and is
// legal here (and the turn's limits allow it). False when there is none; the ponder state is
// cleared either way.
bool TakePonderResult(TurnMove& turn) {
    const Move result = PonderResult;
    PonderResult = Move{};
    if (result.From <= 0 || !PonderingAllowed() || BookMoveFlag || GameOverFlag ||
        PonderResultKey != Key[0])
        return false;
    BuildRootMoveList();
    int found = -1;
    for (int i = 0; i < RootMoveCount; ++i)
        if (SameMove(MoveList[RootIndex(i)], result)) found = i;
    if (found < 0 || !AllowedAtRoot(RootIndex(found))) return false;
    if (found > 0) MoveToFront(found);
    ++Stats.PonderHits;
    ++Stats.MovesPlayed;
    BookUsedTime();
    ConsoleLine("");
    const int index = RootIndex(0);
    PredictedReply = PonderExpectedReply;
    BestScore = ScoreHistory[HistoryLength + 1];
    VariationOfBestMoveOnly();
    turn.Source = TurnMove::SourceKind::Ponder;
    turn.Text = GuiMoveText(index);
    turn.Reply = PredictedReply.From != 0 ? GuiMoveText(PredictedReply) : "";
    return true;
}

// The level of a GUI's "go" (milliseconds) in the engine's units (hundredths of a second).
void ApplyGuiLevel(const TurnLimits& limits) {
    using Kind = TurnLimits::LevelKind;
    switch (limits.Level) {
        case Kind::InForce:
            return;
        case Kind::Unlimited:
            TimeControl.SearchDepth = MaxSearchDepth;
            TimeControl.Type = LevelDepth;
            return;
        case Kind::Depth:
            TimeControl.SearchDepth = std::clamp(limits.Depth, 1, MaxSearchDepth);
            TimeControl.Type = LevelDepth;
            return;
        case Kind::MoveTime:
            TimeControl.BaseTime = Limits.HardLimit = std::max(limits.MoveTime, 10) / 10;
            TimeControl.Increment = 0;
            TimeControl.MovesPerPeriod = 1;
            TimeControl.SearchDepth = 0;
            TimeControl.Type = LevelTimePerMove;
            return;
        case Kind::Clocks:
            break;
    }
    WhiteClock = limits.WhiteTime / 10;
    BlackClock = limits.BlackTime / 10;
    TimeControl.Increment =
        (SideToMove == White ? limits.WhiteIncrement : limits.BlackIncrement) / 10;
    TimeControl.SearchDepth = 0;
    if (limits.MovesToGo == 0) {
        TimeControl.Type = LevelIncrement;
        return;
    }
    // The period ends movestogo moves from now: AllocateTime counts the moves left from it.
    TimeControl.Type = LevelMovesPerTime;
    TimeControl.MovesPerPeriod = TimeControl.PeriodEnd = limits.MovesToGo + GameMoveNumber() - 1;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void ResetThinkingForNewGame() {
    ScoreHistory.fill(0);
    OutOfBookMoves = {NeverInBook, NeverInBook};
    BookMoveFlag = false;
    PonderResult = Move{};
    PrincipalVariationLine.clear();
    BestScore = 0;
    Iteration = 1;
    DepthDisplay = 0;
    OutputState = ThinkingOutputState{LineKind::Thinking, 0, 1, 0, ClockNow(), ClockNow(), ""};
}

void StartThinking() {
    Pondering = false;
    AnalyzeMode = false;
    SearchPoll = ThinkingPoll;
    ResetSearchState();
    HashAge = HashGeneration(HistoryLength);
    ThinkingStart = TurnStart();
    ClockRestarted = true;
    OutputState.Kind = LineKind::Thinking;
    OutputState.Start = ThinkingStart;
    OutputState.LastCurrentMoveLine = ThinkingStart;
    OutputState.Mark = 0;
}

bool RootSearch(const RootSearchRules* rules) {
    BuildRootMoveList();
    if (!TurnInForce.SearchMoves.empty()) KeepRootMoves(AllowedAtRoot);
    if (RootMoveCount == 0) return false;
    OutputState.BestMovePosition = 1;
    OutputState.RootMoveCount = RootMoveCount;
    AbortSearch = false;
    AbortReason = AbortNone;
    // The root moves, ordered once; the static score is the first guess.
    OrderRootMoves();
    const int staticScore = Evaluate(-MateScore, MateScore, SideToMove);
    PrincipalVariation[0][0].From = 0;
    PrincipalVariationLine.clear();
    CurrentRootIndex = 0;
    const HelperSearchScope helpers;  // the other threads search the same root meanwhile
    const RootSearchRules& used = rules != nullptr ? *rules : ThinkingRules;
    const TurnEnd how =
        MultiPvSearch() ? DeepenMultiPv(staticScore, used) : Deepen(staticScore, used);
    return how == TurnEnd::PlayMove;
}

bool MultiPvSearch() { return MultiPv > 1 && !Pondering; }

bool TimeIsUp(int i, bool iterationComplete, int elapsed) {
    // The first two iterations cost next to nothing and are not cut by the softer limits; the
    // hard limit stops them too (after the whole first iteration, so a move that was looked at
    // is played), or a nearly empty clock would still lose the time of a full poll interval.
    const int e = elapsed;
    if (Iteration <= 2) return (Iteration == 2 || iterationComplete) && e >= Limits.HardLimit;
    if (IsImmediateMateScore(BestScore) && !iterationComplete) return false;
    if (iterationComplete) return e > Limits.IterationLimit;
    if (i == 0) return e >= Limits.HardLimit || (e >= Limits.Target && RootAlpha > 200);
    return e > Limits.MoveLimit;
}

bool ThinkingStopRules(int i, bool iterationComplete) {
    if (OnOpponentsTime) return false;
    if (TimeControl.Type > LevelDepth) return TimeIsUp(i, iterationComplete, ElapsedThinkingTime());
    return iterationComplete && Iteration >= TimeControl.SearchDepth;
}

TurnMove ThinkAndMove(const TurnLimits& limits) {
    TurnInForce = limits;
    ApplyGuiLevel(limits);
    // A GUI that sends its limits keeps the game itself: every position may come from the
    // book, except in analysis, which must not answer before it is told to.
    if (limits.Level != TurnLimits::LevelKind::InForce) BookUsable = !limits.Infinite;
    OnOpponentsTime = limits.Ponder;
    TurnMove turn;
    // A fresh search: no pondering or analysis, counters at zero, a new hash generation, and
    // the thinking clock started.
    StartThinking();
    BookMoveFlag = false;
    int side = SideIndex(SideToMove);

    // The opening book.
    if (HistoryLength < MaxHistoryLength && PlayBookMove(side, turn)) return turn;
    OutOfBookMoves[side] = std::min(OutOfBookMoves[side] + 1, NeverInBook);

    // Time limits, and no turn when the game is over.
    if (HistoryLength >= MaxHistoryLength) {
        // An xboard GUI waits for the engine's move: it must hear why none comes. A UCI GUI
        // gets its null move from the UCI driver and no line outside the protocol.
        const std::string text = "Error (the game has reached " + std::to_string(MaxHistoryLength) +
                                 " half-moves, no more moves can be played)";
        if (UciMode.load())
            ConsoleLine(text);
        else
            GuiLine(text);
        return turn;
    }
    AllocateTime(OutOfBookMoves[side]);
    // A short think polls often, so the clock is looked at well before the hard limit passes.
    // So does a search on the opponent's time: "ponderhit" and "stop" come on the engine's clock.
    if ((TimeControl.Type > LevelDepth && Limits.HardLimit < ShortThink) || OnOpponentsTime)
        ShortenPollInterval(ShortThinkPollInterval);
    ComputeKeys(0);
    TestGameEndQuietlyIfOver();
    // Under UCI the GUI keeps the score of the game and asks for a move only when it wants
    // one: a position drawn by a rule (repetition, fifty moves, material) that still has a
    // legal move gets a real answer, never the null move.
    if (GameOverFlag && UciMode.load() && ListStart[1] > ListStart[0]) GameOverFlag = false;
    if (GameOverFlag) return turn;

    // A move decided while pondering: the opponent played the guessed move.
    if (TakePonderResult(turn)) return turn;

    // The search, held to the strength limit when one is set.
    LimitedTurn limited;
    if (!RootSearch()) return turn;

    // The end of the turn. A search stopped before its first root move was searched has no
    // variation yet: the final lines show at least the move that is played.
    if (PrincipalVariationLine.empty()) VariationOfBestMoveOnly();
    // Under UCI the final thinking line would be the same "info" line a second time.
    const bool uci = UciMode.load();
    if (uci) UciInfoLine(true);
    BookUsedTime();
    if (!uci) ThinkingLine(-1, true);
    ConsoleLine("");
    ++Stats.MovesPlayed;
    Stats.DepthSum += static_cast<std::uint64_t>(std::max(DepthDisplay, 0));
    SearchReport();
    return DecideBestMove();
}

void FinishTurn(const TurnMove& turn) {
    if (turn.Source == TurnMove::SourceKind::Search) {
        ScoreHistory[HistoryLength + 1] = BestScore;
        PlayRootMove('C');
    } else if (turn.Source == TurnMove::SourceKind::Ponder) {
        PlayRootMove('P');
    }
    if (TurnInForce.Level != TurnLimits::LevelKind::InForce) BookUsable = false;
    OnOpponentsTime = false;
    ClockRestarted = false;
    TurnInForce = TurnLimits{};
}

void ApplyTurnLevel(const TurnLimits& limits) { ApplyGuiLevel(limits); }

std::array<int, 2> AspirationWindow(int iteration, int previous, int previousButOne) {
    if (iteration <= 1) return {-FullWindow, FullWindow};
    const int a = AspirationWindow1Size, half = a / 2;
    int p = previous, q = previousButOne;
    int alpha, beta;
    if (iteration < 6 || std::abs(q - p) > 23) {
        alpha = p - a, beta = p + a;
    } else if (q < p) {  // rising: the narrow side below
        alpha = p - half, beta = p + a;
    } else if (p < q) {  // falling: the narrow side above
        alpha = p - a, beta = p + half;
    } else {
        alpha = p - half, beta = p + half;
    }
    alpha = std::clamp(alpha, -FullWindow, FullWindow - a);
    beta = std::clamp(beta, a - FullWindow, FullWindow);
    return {alpha, beta};
}
