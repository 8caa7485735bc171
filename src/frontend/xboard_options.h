#pragma once
// The settings an xboard GUI hands the engine: MEMORY (both hash tables from one total),
// CORES, EGTPATH (the tablebase folder) and OPTION NAME=VALUE for the engine's own settings,
// which the feature list announces as option features so that the GUI's engine-settings
// dialog shows and changes them. Each option is carried out by the text command that changes
// the same setting, with that command's checks and replies; a value it refuses is reported to
// the GUI's user as well.

#include <string>
#include <vector>

#include "frontend/commands.h"

// MEMORY n: n megabytes for the engine's tables together. xboard counts its tablebase cache in
// the total, so the cache in force (TBCacheSize) is taken off first; the transposition table
// and the pawn hash share the rest.
void CmdMemory(const CommandLine& line);
// CORES n: the cores the GUI allows; remembered (CoresAllowed), and the search runs on as many
// threads (Threads, at most MaxThreads).
void CmdCores(const CommandLine& line);
// EGTPATH GAVIOTA folder: the tablebase folder, as TB PATH sets it (the folder may hold blanks).
void CmdEgtPath(const CommandLine& line);
// OPTION NAME=VALUE (OPTION NAME for a button): one of the settings announced below.
void CmdOption(const CommandLine& line);

// How MEMORY divides a total of `megabytes` with a tablebase cache of `tablebaseCache` MB
// between the two hash tables: {hash, pawn hash}. The pawn hash takes a sixteenth of what the
// cache leaves, 1 to 32 MB (pawn structures repeat so often that a small table serves a deep
// search), the transposition table the rest, at least 1 MB.
struct MemorySplit {
    int Hash;
    int PawnHash;
};
MemorySplit SplitMemory(int megabytes, int tablebaseCache);

// The feature lines of the settings, in the order of the feature list: memory, smp, egt and
// one "feature option=..." line per setting, with the values in force.
std::vector<std::string> SettingsFeatureLines();
