#pragma once
// The help pages. HELP alone (or followed by a word that has no page) shows the command
// overview, HELP MORE the accepted, missing and debugging commands, and HELP followed by a
// keyword the page of that command. Pages go straight to standard output in every dialogue:
// they are neither logged nor silenced while output is switched off.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/command_line.h"

// ---- The tables (help_table.cpp) -------------------------------------------------------------

// A page as printed between its leading and trailing empty line. A line "=" is a double rule
// (79 "="), a line "-" a single rule (79 "-"); "{name}" stands for the program name.
struct HelpPage {
    std::string_view Keyword;  // the HELP word that chooses it (upper case)
    std::span<const std::string_view> Lines;
};
// In the order the keyword is compared; MOVE and USERMOVE share one page, MORE is last.
extern const std::span<const HelpPage> KeywordPages;

// One line of the overview: the command in a 17-character column, "- " and the description,
// which begins with "(*) " when the command has a page of its own.
struct OverviewEntry {
    std::string_view Command;
    bool OwnPage;
    std::string_view Description;
};
extern const std::span<const OverviewEntry> WinboardCommands;  // the xboard protocol's
extern const std::span<const OverviewEntry> FurtherCommands;   // everything else

// ---- Routines --------------------------------------------------------------------------------

// The lines of the page HELP `keyword` (upper case, possibly empty) shows, as printed.
std::vector<std::string> HelpLines(const std::string& keyword);
// Prints the page HELP `keyword` shows.
void ShowHelp(const std::string& keyword);
// The EDIT page; the board editor shows it for its own HELP.
void ShowEditHelp();

// HELP [keyword]: word 2 of the upper-case line chooses the page.
void CmdHelp(const CommandLine& line);
