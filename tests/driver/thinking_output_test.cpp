/*
 * Checks the wording of thinking, book, UCI and chess-server lines, and the rules for when they
 * are sent. The formatting functions turn a ThinkingNumbers value into a string under the current
 * switches, so their results are compared directly. The printing functions work from globals such
 * as Iteration, BestScore and Stats, so those tests fill the globals and capture standard output.
 * OutputFlags picks the parts of a line, and OutputState carries what lasts from one line to the
 * next, such as the start time and the mark of a bound. Steps within a test often build on the
 * state left by earlier ones, so their order matters.
 */
#include "driver/thinking_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "board/fen.h"
#include "board/position.h"
#include "driver/game_control.h"
#include "driver/thinking.h"
#include "frontend/uci.h"
#include "search/root_moves.h"
#include "search/statistics.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "support/engine.h"

namespace {

class ThinkingOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        BuildRootMoveList();
        XboardMode = false;
        UciMode = false;
        // The preset clears the selections, so PV has to be switched on after it.
        ApplyOutputPreset("NONE");
        OutputFlags.PV = true;
        NoBraceOutput = false;
        // The 2 is the best move's number, seen in {bm2} and 5.2, and the 20 is the total in
        // {3/20}. A mark of 0 means that the score is not a bound.
        OutputState = ThinkingOutputState{LineKind::Thinking, 0, 2, 20, ClockNow(), ClockNow(), ""};
        // Elapsed counts hundredths of a second: 120 prints as 0:01,20 in a comment and as 1200
        // milliseconds in UCI. With 12345 nodes the speed is 12345 / 1.2 = 10287.5 a second, shown
        // as 10kNs or, rounded, as nps 10288.
        numbers = ThinkingNumbers{5, 35, 120, 12345, 9, 12, 0, 0, false, "e2e4 e7e5 ", "g1f3"};
    }
    void TearDown() override {
        XboardMode = false;
        UciMode = false;
    }

    // Some tests use this just to swallow the text of a call they make for its effect on the
    // output state.
    template <typename Action>
    std::string Output(Action action) {
        testing::internal::CaptureStdout();
        action();
        return testing::internal::GetCapturedStdout();
    }

    ThinkingNumbers numbers{};
};

// The fixed columns: iteration in 7, score in 6, time in 8, nodes in 10, each with a blank.
const std::string Columns = "5          35      120      12345 ";

// The variation ends in a blank of its own and the empty comment part adds another, hence the two
// blanks. With PV off, the added one directly follows the blank of the node column.
TEST_F(ThinkingOutputTest, WithoutCommentSelectionsTheLineEndsInABlank) {
    EXPECT_EQ(FormatThinkingLine(numbers, 2, false), Columns + "e2e4 e7e5  ");
    OutputFlags.PV = false;
    EXPECT_EQ(FormatThinkingLine(numbers, 2, false), Columns + " ");
}

struct SelectionCase {
    const char* Name;
    // A pointer to member lets a row name the one selection it switches on.
    bool OutputSelection::*Switch;
    int Score;
    char Mark;
    int RootIndex;
    bool Final;
    const char* Comment;  // the expected part after the principal variation
};

TEST_F(ThinkingOutputTest, EveryCommentSelection) {
    // Text mode shows the best move's number beside the iteration instead of in braces, so the
    // {bm2} row needs xboard mode.
    XboardMode = true;
    // A mate score is 32000 less the distance in half-moves, and half that distance, rounded down,
    // is the number shown: 31996 is 4 half-moves away, so mate2, and -31997 is 3 away, so -mate1.
    // At 30500 a question mark replaces the number. Root indexes count from 0 and are shown from
    // 1, so index 2 gives 3/20, and with -1 the part drops out.
    const SelectionCase cases[] = {
        {"mate", &OutputSelection::Mate, 31996, 0, 2, false, " {mate2}"},
        {"mated", &OutputSelection::Mate, -31997, 0, 2, false, " {-mate1}"},
        {"mate unsure", &OutputSelection::Mate, 30500, 0, 2, false, " {mate?}"},
        {"mated unsure", &OutputSelection::Mate, -30500, 0, 2, false, " {-mate?}"},
        {"king taken", &OutputSelection::Mate, -32000, 0, 2, false, " "},
        {"no mate", &OutputSelection::Mate, 35, 0, 2, false, " "},
        {"last move", &OutputSelection::LastMove, 35, 0, 2, false, " {3/20}"},
        {"last move without one", &OutputSelection::LastMove, 35, 0, -1, false, " "},
        {"best move", &OutputSelection::BestMove, 35, 0, 2, false, " {bm2}"},
        {"best move final", &OutputSelection::BestMove, 35, 0, 2, true, " "},
        {"fail high", &OutputSelection::FailHL, 35, '!', 2, false, " {!}"},
        {"fail low", &OutputSelection::FailHL, 35, '?', 2, false, " {?}"},
        {"no fail", &OutputSelection::FailHL, 35, 0, 2, false, " "},
        {"search move", &OutputSelection::SearchMove, 35, 0, 2, false, " {g1f3 3/20}"},
        {"search move final", &OutputSelection::SearchMove, 35, 0, 2, true, " "},
        {"speed", &OutputSelection::kNs, 35, 0, 2, false, " {10kNs}"},
        {"used time", &OutputSelection::UsedTime, 35, 0, 2, false, " {0:01,20}"},
        {"nodes", &OutputSelection::Nodes, 35, 0, 2, false, " {12kN}"},
        {"no tablebase hits", &OutputSelection::TBHits, 35, 0, 2, false, " "},
    };
    for (const SelectionCase& c : cases) {
        // The switch of the previous row is still on at this point and would add its own part to
        // the comment.
        ApplyOutputPreset("NONE");
        OutputFlags.PV = true;
        OutputFlags.*c.Switch = true;
        numbers.Score = c.Score;
        OutputState.Mark = c.Mark;
        // The part after the score column (whose mate scores xboard mode writes its own way).
        std::string line = FormatThinkingLine(numbers, c.RootIndex, c.Final);
        std::string tail = "      120      12345 e2e4 e7e5 " + std::string(c.Comment);
        // If the line were shorter than the tail, the unsigned subtraction below would wrap round
        // and substr would throw. The assertion ends the test with the row's name instead.
        ASSERT_GE(line.size(), tail.size()) << c.Name;
        EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << c.Name;
    }
}

// xboard reads 100000 + N as a mate in N moves and -100000 - N as mated in N; the text
// dialogue keeps the engine's own scale. Scores from White's view turn round first.
TEST_F(ThinkingOutputTest, MateScoresInXboardModeFollowTheProtocol) {
    struct Case {
        int Score;
        bool Xboard;
        bool WhiteView;  // WhiteScore on, Black to move
        int Shown;
    };
    // The distance is halved and rounded down before 100000 is added: 31995 is 5 half-moves away
    // and gives 2, and 31001 is 999 away and gives 499. With Black to move, 31998 first becomes
    // -31998 in White's view and then -100001.
    const Case cases[] = {
        {31998, true, false, 100001},   {31996, true, false, 100002},
        {-31997, true, false, -100001}, {-31995, true, false, -100002},
        {31001, true, false, 100499},   {-32000, true, false, -100000},  // mated at the root
        {30500, true, false, 30500},    {-30500, true, false, -30500},   // distance unknown
        {35, true, false, 35},          {-1234, true, false, -1234},
        {31998, false, false, 31998},   {-31997, false, false, -31997},
        {31998, true, true, -100001},   {-31997, true, true, 100001},
    };
    for (const Case& c : cases) {
        XboardMode = c.Xboard;
        OutputFlags.WhiteScore = c.WhiteView;
        numbers.BlackToMove = c.WhiteView;
        numbers.Score = c.Score;
        // A number such as -100001 has seven characters in a column of six, so the expected text
        // is built with IntToStrRight and not written out as fixed blanks.
        EXPECT_EQ(FormatThinkingLine(numbers, -1, false),
                  FitToWidth(7, "5", true) + IntToStrRight(6, c.Shown) +
                      "      120      12345 e2e4 e7e5  ")
            << c.Score << " xboard " << c.Xboard << " white view " << c.WhiteView;
    }
}

TEST_F(ThinkingOutputTest, SelectionsCombineInOneBracedPart) {
    // The chosen parts share one pair of braces, parted by blanks. The tablebase hits show up
    // because their count is now 7, where a count of 0 leaves them out.
    OutputFlags.Mate = OutputFlags.LastMove = OutputFlags.Nodes = OutputFlags.TBHits = true;
    numbers.Score = 31994;
    numbers.TablebaseHits = 7;
    EXPECT_EQ(FormatThinkingLine(numbers, 4, false),
              "5       31994      120      12345 e2e4 e7e5  {mate3 5/20 12kN 7t}");
    // FRITZ leaves the braced part out; analysis keeps it.
    NoBraceOutput = true;
    // The blank before the braces goes with them, so the line ends in the variation's own blank
    // alone.
    EXPECT_EQ(FormatThinkingLine(numbers, 4, false),
              "5       31994      120      12345 e2e4 e7e5 ");
    OutputState.Kind = LineKind::Analysis;
    EXPECT_EQ(FormatThinkingLine(numbers, 4, false),
              "5       31994      120      12345 e2e4 e7e5  {mate3 5/20 12kN 7t}");
}

TEST_F(ThinkingOutputTest, ColumnsOfDepthScoreAndBestMove) {
    OutputFlags.Depth = true;
    // The three numbers are the iteration, the selective depth and the quiescence depth. The 3 and
    // 4 set below are both lifted to the iteration's 5.
    EXPECT_EQ(FormatThinkingLine(numbers, 0, false), Columns + "(5/9/12) e2e4 e7e5  ");
    numbers.SelectiveDepth = 3;  // never below the iteration
    numbers.QuiescenceDepth = 4;
    EXPECT_EQ(FormatThinkingLine(numbers, 0, false), Columns + "(5/5/5) e2e4 e7e5  ");
    // Each selection is switched off before the next is tried, so the expected line shows one
    // effect at a time.
    OutputFlags.Depth = false;
    // Scores from White's view: negated while Black is to move.
    OutputFlags.WhiteScore = true;
    numbers.BlackToMove = true;
    EXPECT_EQ(FormatThinkingLine(numbers, 0, false),
              "5         -35      120      12345 e2e4 e7e5  ");
    OutputFlags.WhiteScore = false;
    // Text mode shows the best move's position beside the iteration, except in the final line.
    OutputFlags.BestMove = true;
    EXPECT_EQ(FormatThinkingLine(numbers, 0, false),
              "5.2        35      120      12345 e2e4 e7e5  ");
    EXPECT_EQ(FormatThinkingLine(numbers, 0, true), Columns + "e2e4 e7e5  ");
    OutputFlags.BestMove = false;
    // Pondering lines show the guessed move in braces before the variation.
    OutputFlags.Pondermove = true;
    OutputState.Kind = LineKind::Pondering;
    OutputState.PonderMoveText = "Nf3";
    EXPECT_EQ(FormatThinkingLine(numbers, 0, false), Columns + "{Nf3} e2e4 e7e5  ");
}

TEST_F(ThinkingOutputTest, BookLine) {
    // No search stands behind a book move. The line shows 1 as score and 1 as node count although
    // numbers still holds 35 and 12345, while the elapsed time is taken from numbers.
    numbers.Iteration = 0;
    numbers.Elapsed = 3;
    EXPECT_EQ(FormatBookLine(numbers, "e2e4", "(12 games)"),
              "0           1        3          1 e2e4 (12 games)");
}

TEST_F(ThinkingOutputTest, UciInfoLines) {
    struct UciCase {
        int Score;
        char Mark;
        const char* ScoreText;
    };
    // A '?' marks a search that failed low, so the true score is at most 20 and the line says
    // upperbound. A '!' marks a fail high, which makes the score a lowerbound.
    const UciCase cases[] = {{31998, 0, "mate 1"},
                             {-31997, 0, "mate -1"},
                             {20, 0, "cp 20"},
                             {20, '?', "cp 20 upperbound"},
                             {20, '!', "cp 20 lowerbound"}};
    // UCI writes the promotion letter in lower case, so Q must come out as q. The blank at the end
    // must not reach the GUI.
    numbers.Pv = "e7e8Q d7d8 ";
    for (const UciCase& c : cases) {
        numbers.Score = c.Score;
        OutputState.Mark = c.Mark;
        // The variation comes last: a GUI reads every word after "pv" as a move.
        EXPECT_EQ(FormatUciInfoLine(numbers),
                  std::string("info depth 5 seldepth 9 time 1200 nodes 12345 score ") +
                      c.ScoreText + " nps 10288 pv e7e8q d7d8");
    }
    // An elapsed time of 0 is raised to 1 millisecond, which keeps the speed from dividing by
    // zero: 12345 nodes in 1 ms are 12345000 a second. The hashfull and tbhits fields appear now
    // that their values are not 0.
    numbers.Elapsed = 0;
    numbers.HashFull = 12;
    numbers.TablebaseHits = 3;
    numbers.Score = 0;
    OutputState.Mark = 0;
    EXPECT_EQ(FormatUciInfoLine(numbers),
              "info depth 5 seldepth 9 time 1 nodes 12345 score cp 0 hashfull 12 nps 12345000 "
              "tbhits 3 pv e7e8q d7d8");
}

TEST_F(ThinkingOutputTest, UciFinalLineNeverRepeatsTheLastDepthLine) {
    UciMode = true;
    Iteration = 7;
    BestScore = 25;
    PrincipalVariationLine = "e2e4 e7e5 ";
    Stats.Nodes = 50000;
    OutputState.Start = ClockNow() - std::chrono::seconds(1);
    const std::string line = Output([] { UciInfoLine(false); });
    // Searching backwards from position 0 can match at the start of the text alone, so this asks
    // whether the line begins with these words. The other prefix checks work the same way.
    ASSERT_EQ(line.rfind("info depth 7 ", 0), 0u) << line;
    // The search ends right after it: the same line again would say nothing new.
    EXPECT_EQ(Output([] { UciInfoLine(true); }), "");
    // It went on (into an iteration it did not finish): only the counts of its end.
    Stats.Nodes = 80000;
    // Iteration, score and variation are unchanged since the last line, so they are left out. The
    // node count has moved from 50000 to 80000, which is reason enough for a short line.
    const std::string counts = Output([] { UciInfoLine(true); });
    EXPECT_EQ(counts.rfind("info time ", 0), 0u) << counts;
    EXPECT_NE(counts.find(" nodes 80000 nps "), std::string::npos) << counts;
    EXPECT_EQ(counts.find("depth"), std::string::npos) << counts;
    EXPECT_EQ(counts.find("score"), std::string::npos) << counts;

    // A final line that says something new goes out whole: another score, the exact score
    // after a bound, another variation, or the first line of a new search.
    const std::function<void()> changes[] = {
        [] { BestScore = 30; },
        [] { OutputState.Mark = '!'; },
        [] { PrincipalVariationLine = "d2d4 d7d5 "; },
        [] { OutputState.Start = ClockNow() - std::chrono::seconds(2); },
    };
    // The changes add up from round to round, but each round first sends a fresh line, and the
    // final one is measured against that. The node count stays at 80000, so it cannot be what
    // brings the final line out.
    for (const auto& change : changes) {
        Output([] { UciInfoLine(false); });
        change();
        const bool bound = OutputState.Mark != 0;
        // This line uses up the mark. The final line then has the same score, but as an exact one,
        // and that difference alone must let it through.
        if (bound) Output([] { UciInfoLine(false); });  // the bound line, then the exact one
        const std::string final = Output([] { UciInfoLine(true); });
        EXPECT_EQ(final.rfind("info depth 7 ", 0), 0u) << final;
        EXPECT_EQ(final.find("bound"), std::string::npos) << final;
    }
}

TEST_F(ThinkingOutputTest, UciBookMoveIsAnInfoString) {
    UciMode = true;
    // UCI has no field for book statistics, and "info string" lets a GUI show the text as it
    // stands.
    EXPECT_EQ(Output([] { BookThinkingLine("c7c5", "(C7C5 23153=47% | E7E5 21207=43%)"); }),
              "info string book move c7c5 (C7C5 23153=47% | E7E5 21207=43%)\n");
    TurnMove book;
    book.Source = TurnMove::SourceKind::Book;
    book.Text = "c7c5";
    book.Reply = "g1f3";
    EXPECT_EQ(Output([&] { SendBestMove(book); }), "bestmove c7c5 ponder g1f3\n");
    // Without an expected reply the word ponder has to go too, because a GUI reads what follows it
    // as a move.
    book.Reply.clear();
    EXPECT_EQ(Output([&] { SendBestMove(book); }), "bestmove c7c5\n");
}

TEST_F(ThinkingOutputTest, KibitzScores) {
    // Ordinary scores are hundredths of a pawn with a sign, and 0 gets a plus. Mates are counted
    // in whole moves as in the thinking line: 31996 is 4 half-moves away, so two moves.
    const std::pair<int, const char*> cases[] = {
        {35, "+0.35"},        {-120, "-1.20"},        {0, "+0.00"},         {29999, "+299.99"},
        {30500, "mate in ?"}, {-30500, "-mate in ?"}, {31996, "mate in 2"}, {-31997, "-mate in 1"}};
    for (const auto& [score, text] : cases) EXPECT_EQ(KibitzScoreText(score), text) << score;
}

// A line has to pass the time since the start, the iteration against OutputFromPly and PostSwitch.
// The final line goes out however early the search ends, but PostSwitch silences even that one.
TEST_F(ThinkingOutputTest, LinesGoToTheGuiOnlyWhenWantedAndDue) {
    Iteration = 5;
    OutputFlags.OutputFromPly = 5;
    OutputState.Start = ClockNow();
    // Early in the search a line is not worth showing; the final line always is.
    EXPECT_EQ(Output([] { ThinkingLine(0, false); }), "");
    std::string final = Output([] { ThinkingLine(-1, true); });
    EXPECT_EQ(final.substr(0, 7), "5      ");
    // Below OutputFromPly nothing but the final line.
    Iteration = 4;
    // Two seconds into the search, time no longer holds the line back, so iteration 4 is the sole
    // reason for the silence. The same call speaks up at iteration 5.
    OutputState.Start = ClockNow() - std::chrono::seconds(2);
    EXPECT_EQ(Output([] { ThinkingLine(0, false); }), "");
    Iteration = 5;
    EXPECT_NE(Output([] { ThinkingLine(0, false); }), "");
    // NOPOST: nothing reaches the screen.
    PostSwitch = false;
    EXPECT_EQ(Output([] { ThinkingLine(-1, true); }), "");
    // Back on, so that the marked line below really goes out before the mark is looked at.
    PostSwitch = true;
    // A mark lasts for one line.
    OutputState.Mark = '!';
    Output([] { ThinkingLine(0, false); });
    EXPECT_EQ(OutputState.Mark, 0);
}

TEST_F(ThinkingOutputTest, MovesToTheGuiHaveALowerCasePromotionLetter) {
    ASSERT_TRUE(SetupFromFen("8/4P3/8/8/8/8/k7/7K w - - 0 1"));
    ComputeKeys(0);
    // The root moves built by the fixture belong to the earlier position, so the list is made
    // again after the set-up.
    BuildRootMoveList();
    int promotion = -1;
    // Root moves lie in MoveList from ListStart[0] on, so i is an index into the whole list, not a
    // root move number. The pawn's step to e8 is listed once per promotion piece, and the loop
    // picks out the queen.
    for (int i = ListStart[0]; i < ListStart[0] + RootMoveCount; ++i)
        if (MoveList[i].Promotion == Queen) promotion = i;
    ASSERT_GE(promotion, 0);
    // Both overloads, by list index and by the move itself, must give the same text.
    EXPECT_EQ(GuiMoveText(promotion), "e7e8q");
    EXPECT_EQ(GuiMoveText(MoveList[promotion]), "e7e8q");
}

TEST_F(ThinkingOutputTest, CurrentMoveLinesWaitTwoSeconds) {
    NewGamePosition();
    ComputeKeys(0);
    BuildRootMoveList();
    UciMode = true;
    // Start holds lines back early in the search and LastCurrentMoveLine spaces them out. Both are
    // set to now, yet the final call below still prints.
    OutputState.Start = OutputState.LastCurrentMoveLine = ClockNow();
    EXPECT_EQ(Output([] { UciCurrentMove(0, false); }), "");
    std::string final = Output([] { UciCurrentMove(0, true); });
    // Root move 0 is announced as number 1, since UCI counts the moves from 1.
    EXPECT_EQ(
        final.rfind("info currmove " + GuiMoveText(ListStart[0]) + " currmovenumber 1 nps ", 0), 0u)
        << final;
    // Three seconds are beyond both waits. Printing root move 1 renews LastCurrentMoveLine, and
    // that silences the call for root move 2 straight after it.
    OutputState.Start = OutputState.LastCurrentMoveLine = ClockNow() - std::chrono::seconds(3);
    EXPECT_NE(Output([] { UciCurrentMove(1, false); }), "");
    // Not again within half a second.
    EXPECT_EQ(Output([] { UciCurrentMove(2, false); }), "");
}

TEST_F(ThinkingOutputTest, KibitzGoesOnlyToAChessServer) {
    HistoryLength = 1;
    ScoreHistory[1] = 35;
    Stats.Nodes = 1234;
    EXPECT_EQ(Output([] { KibitzLine('C', ScoreHistory[HistoryLength], 6, 50, "e4 e5"); }), "");
    IcsHost = "freechess.org";
    std::string lines =
        Output([] { KibitzLine('C', ScoreHistory[HistoryLength], 6, 50, "e4 e5"); });
    std::string first = lines.substr(0, lines.find('\n'));
    EXPECT_EQ(first.rfind("tellics whisper score: +0.35  ply: 6/", 0), 0u) << first;
    // The 50 is half a second, so 1234 nodes make 2468 a second, cut to 2 thousand.
    EXPECT_NE(first.find("  time: 0:00,50  N: 1234  kNs: 2"), std::string::npos) << first;
    // The second line repeats the whole first line and adds the variation.
    EXPECT_EQ(lines.substr(first.size() + 1), first + "  pv: e4 e5\n");
    // Against a computer with AutoKibitz on, it is a kibitz; book lines carry no score.
    OpponentIsComputer = true;
    AutoKibitz = true;
    // The 'B' call passes 0 for score, depth and time. The depth is still shown as 0, while the
    // score drops out altogether.
    lines = Output([] { KibitzLine('B', 0, 0, 0, "e4 (opening book)"); });
    EXPECT_EQ(lines.rfind("tellics kibitz  ply: 0/", 0), 0u) << lines;
    EXPECT_EQ(lines.find("score"), std::string::npos);
    Stats.Nodes = 0;
}

}  // namespace
