#include "frontend/search_commands.h"

#include "search/statistics.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "shell/text.h"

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
    if (megabytes < 1 || megabytes > MaxTableMegabytes) {
        GuiLine("Error (wrong pawn hash size): " + line.Upper);
        return;
    }
    ResizePawnHash(megabytes);
}

void CmdClearHash(const CommandLine&) { ClearHashTablesWithMessage(); }

void CmdStat(const CommandLine&) { GameReport(); }
