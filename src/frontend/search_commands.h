#pragma once
// The commands of the text and xboard dialogue that act on the search's tables and counters:
// HASH, PAWNHASH, CLRHASH and STAT.

#include "frontend/command_line.h"

// HASH n: a new transposition table of n megabytes (0 is raised to 1 by the allocation).
void CmdHash(const CommandLine& line);
// PAWNHASH n: a new pawn hash table of n megabytes, at least 1.
void CmdPawnHash(const CommandLine& line);
// THREADS [n]: the search runs on n threads (1 to MaxThreads); without n, shows the number.
void CmdThreads(const CommandLine& line);
// CLRHASH: empties both tables.
void CmdClearHash(const CommandLine& line);
// STAT: the statistics of the game so far.
void CmdStat(const CommandLine& line);
