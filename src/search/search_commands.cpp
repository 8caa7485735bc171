/*
 * Both size handlers store the requested size in its global setting and let AllocateHashTables
 * remake the two tables, which puts the old sizes back into the settings on failure, while the
 * others clear the tables or print the game totals.
 */
#include "search/search_commands.h"

#include "frontend/commands.h"
#include "search/statistics.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "shell/text.h"

void CmdHash(const CommandLine& line) {
    const int megabytes = GetWordAsInt(line.Received, ' ', 2);
    if (megabytes < 0) {  // also a missing or non-numeric size
        GuiLine("Error (wrong hash size): " + line.Received);
        return;
    }
    // Zero gets this far, and AllocateHashTables raises it to 1.
    Hash = megabytes;
    AllocateHashTables();
}

void CmdPawnHash(const CommandLine& line) {
    const int megabytes = GetWordAsInt(line.Received, ' ', 2);
    if (megabytes < 1) {
        GuiLine("Error (wrong pawn hash size): " + line.Upper);
        return;
    }
    PawnHash = megabytes;
    AllocateHashTables();
}

void CmdClearHash(const CommandLine&) { ClearHashTablesWithMessage(); }

void CmdStat(const CommandLine&) { GameReport(); }
