#pragma once
// Everything the engine reports while and after it thinks: the thinking line of the text and
// xboard dialogues (shaped by the OUTPUT selections), the UCI "info" lines, the kibitz and
// whisper lines for a chess server. The drivers decide when a line is due; these routines
// decide whether it is printed and what it says. The chosen move is announced by the dialogue
// that asked for it.

#include <cstdint>
#include <string>
#include <vector>

#include "board/position.h"
#include "shell/text.h"

// Which driver a thinking line comes from: the pondering variant prints no final line early
// and shows the guessed move; analysis always keeps the comment part.
enum class LineKind { Thinking, Pondering, Analysis };

// Output state the drivers prepare before a search and keep up to date while it runs.
struct ThinkingOutputState {
    LineKind Kind;         // the driver now printing
    char Mark;             // '?' fail low, '!' fail high, 0 none; cleared after every line
    int BestMovePosition;  // 1-based position of the best move in the root list
    int RootMoveCount;     // number of legal root moves
    ClockReading Start;    // thinking, ponder or analysis start: e counts from here
    ClockReading LastCurrentMoveLine;  // when the last "info currmove" line went out
    std::string PonderMoveText;        // the guessed move, in the output notation (pondering lines)
};
extern ThinkingOutputState OutputState;

// The numbers a thinking line shows, gathered from the search or given by a test.
struct ThinkingNumbers {
    int Iteration;
    int Score;    // engine's view
    int Elapsed;  // hundredths of a second since OutputState.Start
    std::int64_t Nodes;
    int SelectiveDepth;
    int QuiescenceDepth;
    std::int64_t TablebaseHits;
    int HashFull;  // per mille of the transposition table filled by the current search
    bool BlackToMove;
    std::string Pv;        // the principal variation text (moves followed by a blank each)
    std::string RootMove;  // text of the root move the line is about (SearchMove selection)
    int MultiPv = 0;       // the line's rank among several best lines (1 = best); 0: one line
};

// The line text as ThinkingLine would print it, for root move `rootIndex` (-1: none).
std::string FormatThinkingLine(const ThinkingNumbers& numbers, int rootIndex, bool final);
// The book line: iteration, "1", e, "1", the book move and the book's comment.
std::string FormatBookLine(const ThinkingNumbers& numbers, const std::string& move,
                           const std::string& comment);
// "info depth ..." with the principal variation last, as UCI GUIs read it.
std::string FormatUciInfoLine(const ThinkingNumbers& numbers);
// "info time ... nodes ..." and the counts that follow them, without depth, score or variation.
std::string FormatUciCountsLine(const ThinkingNumbers& numbers);
// The score column of a thinking line in xboard mode. The protocol reads 100000 + N as a mate
// in N moves and -100000 - N as mated in N; the engine's own mate scores (32000 - 2N) would
// show there as some 320 pawns. Other scores stay as they are, and so does the text dialogue.
constexpr int XboardMate = 100000;
int XboardScore(int score);
// The score of a kibitz line: +0.35, -1.20, mate in 3, -mate in ?.
std::string KibitzScoreText(int score);

// The thinking line for root move `rootIndex` (-1: none), or the UCI info line in UCI mode.
// True when a thinking line (not a UCI one) went to the GUI.
bool ThinkingLine(int rootIndex, bool final);
// The book move's thinking line (always printed); in UCI mode an "info string" with the move
// and the book's candidates.
void BookThinkingLine(const std::string& move, const std::string& comment);
// The best lines of a complete iteration when several are searched (MultiPV), best first, each
// with its score and variation: UCI "info depth D seldepth S multipv i score ... pv ...",
// otherwise one thinking line each (as thinking output allows).
struct RankedLine {
    int Score;       // engine's view
    std::string Pv;  // the variation text, as PrincipalVariationLine holds it
};
void MultiPvLines(const std::vector<RankedLine>& lines);
// "info depth ..." (UCI). The final line of a search says nothing the last line did not
// (the same depth, score, bound and variation): then only the counts go out, when they grew.
void UciInfoLine(bool final);
// "info currmove ..." (UCI), at most every half second once two seconds have passed.
void UciCurrentMove(int rootIndex, bool final);
// Sends the thinking to a chess server as kibitz or whisper: kind 'B' book, 'C' computed,
// 'P' from pondering; `score` is the score the engine gives its move (not shown for a book move).
void KibitzLine(char kind, int score, int iteration, int elapsed, const std::string& text);
// The move as a GUI expects it: coordinate squares with a lower-case promotion letter.
std::string GuiMoveText(int index);
// The same for a move record: e2e4, e7e8q.
std::string GuiMoveText(const Move& move);
