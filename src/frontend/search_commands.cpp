/*
 * The handlers that take a number check it before they change anything, so a refused line leaves
 * the setting in force and draws one error line.
 */
#include "frontend/search_commands.h"

#include "frontend/command_line.h"
#include "search/statistics.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Public routines -------------------------------------------------------------------------

void CmdHash(const CommandLine& line) {
    const int megabytes = GetWordAsInt(line.Received, ' ', 2);
    // Below 0 also means a missing or non-numeric size.
    if (megabytes < 0 || megabytes > MaxTableMegabytes) {
        GuiLine("Error (wrong hash size): " + line.Received);
        return;
    }
    ResizeHash(megabytes);
}

void CmdPawnHash(const CommandLine& line) {
    const int megabytes = GetWordAsInt(line.Received, ' ', 2);
    // Unlike HASH, 0 is refused here; the lower bound also catches a missing or non-numeric size,
    // which reads as below 0.
    if (megabytes < 1 || megabytes > MaxTableMegabytes) {
        GuiLine("Error (wrong pawn hash size): " + line.Upper);
        return;
    }
    ResizePawnHash(megabytes);
}

void CmdThreads(const CommandLine& line) {
    if (Word(line.Received, 2).empty()) {
        ConsoleLine("threads: " + std::to_string(Threads));
        return;
    }
    int threads = 0;
    // A third word is refused too: "threads 4 8" is an error, not a switch to 4.
    if (!TextToInt(Word(line.Received, 2), threads) || threads < 1 || threads > MaxThreads ||
        !Word(line.Received, 3).empty()) {
        GuiLine("Error (wrong number of threads, 1 to " + std::to_string(MaxThreads) +
                "): " + line.Received);
        return;
    }
    // Told before the assignment below, because the message needs the old number.
    ConsoleLine("threads changed from " + std::to_string(Threads) + " to " +
                std::to_string(threads));
    Threads = threads;
}

void CmdClearHash(const CommandLine&) { ClearHashTablesWithMessage(); }

void CmdStat(const CommandLine&) { GameReport(); }
