#pragma once
// The search on several cores: helper threads that search the same root as the main thread at
// the same time and share the transposition table (and the pawn hash) with it, so that each
// finds much of its tree already searched by the others. Each helper has a position and search
// state of its own (the thread-local state of board/, eval/ and search/); it searches the root
// moves by iterative deepening with a full window, the odd helpers one ply deeper than the even
// ones, so the threads spread over different depths. Only the table connects them: the main
// thread alone decides the move, the time and every line of output.
//
// The helpers are started by the root search once the root move list is ready and stopped by
// it before it returns; with the setting Threads at 1 no thread is started at all. Between
// searches they wait, and they are made anew when the setting changes.

#include <cstdint>

// Copies the calling (main) thread's position at ply 0, with its root move list, to Threads - 1
// helper threads and sets them searching. Nothing at one thread.
void StartHelperSearch();
// Stops the helpers and waits for them; their statistics counters are added to the main
// thread's (Stats and the board's and pawn hash's counters). Nothing when none runs.
void StopHelperSearch();
// The nodes of the current search, the helpers' included (they publish their count every
// thousand nodes or so).
std::uint64_t SearchNodes();

// Starts the helpers with the root search and stops them when it ends, however it ends.
class HelperSearchScope {
public:
    HelperSearchScope() { StartHelperSearch(); }
    ~HelperSearchScope() { StopHelperSearch(); }
    HelperSearchScope(const HelperSearchScope&) = delete;
    HelperSearchScope& operator=(const HelperSearchScope&) = delete;
};
