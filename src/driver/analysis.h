#pragma once
// Analyze mode and hints. ANALYZE searches the current position without end, reporting thinking
// lines and answering ".", BK and HINT while it runs; a move, UNDO, NEW or SETBOARD changes the
// position and the analysis starts again on the new one, until EXIT (or QUIT, or the end of the
// input, which leave the mode so that the program can end). HINT outside a search names the
// move the engine would expect or play here.

#include <string>

// The analysis itself: returns after EXIT, QUIT or the end of the input, with the hash tables
// cleared ("hash tables cleared").
void Analyze();
// The waiting line during analysis, taken and handled: true when the analysis must start again
// (the position changed, ANALYZE, EXIT, QUIT or the end of the input).
bool AnalyzeCommand();
// "stat01: time nodes depth moves-left moves-total [move]" for the xboard GUI.
void StatusLine();
// HINT outside a search: the transposition table's move for the position, else the book's best
// move, else no hint.
void Hint();
// The search poll of analyze mode: ".", BK, HINT and PING are answered in place; any other line
// stops the search and waits for AnalyzeCommand.
struct PollVerdict;
PollVerdict AnalysisPoll();
