#pragma once
// Analyze mode and hints. ANALYZE searches the current position without end, reporting thinking
// lines and answering ".", BK and HINT while it runs; a move, UNDO, REMOVE, NEW or SETBOARD
// changes the position and the analysis starts again on the new one, until EXIT (or QUIT, or
// the end of the input, which leave the mode so that the program can end). The GUI's other
// commands go back to the dialogue that registered them. HINT outside a search names the move
// the engine would expect or play here.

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
// The search poll of analyze mode: ".", BK, HINT and PING are answered in place, and so are the
// dialogue's commands that may run during a search (below); any other line stops the search and
// waits for AnalyzeCommand.
struct PollVerdict;
PollVerdict AnalysisPoll();

// The commands of the dialogue above that a GUI sends while the engine analyses and that leave
// the position alone (POST, TIME, HARD, feature answers, settings, ...): analysis hands them to
// the interpreter instead of taking them for moves. Registered by the interpreter.
struct AnalysisCommands {
    // Whether the line is one of them; with `duringSearch`, whether it may also run in the
    // middle of a search (it changes nothing the running search reads). A line that may not is
    // run once the search has stopped, and the analysis then starts again.
    bool (*Takes)(const std::string& line, bool duringSearch);
    void (*Run)(const std::string& line);
};
void SetAnalysisCommands(const AnalysisCommands& commands);
