#pragma once
// The settings report (INFO shows its long form, start-up its short form) and SHOW DEFINES, the
// fixed list of the options the program was built with. The report goes out on the GUI
// channel, so a GUI sees it too; the list goes out on the console channel.

#include <span>
#include <string_view>

#include "frontend/command_line.h"

// ---- What the report asks of subsystems that are built separately ----------------------------

// The number of positions (records) of the open opening book file; 0 while none is open.
long long BookPositionCount();
// Whether the endgame tablebases are loaded.
bool TablebasesLoaded();

// ---- The build options (info_table.cpp) ------------------------------------------------------

struct DefineOption {
    std::string_view Name;
    bool Enabled;
};
struct DefineGroup {
    std::string_view Title;
    std::span<const DefineOption> Options;
};
extern const std::span<const DefineGroup> DefineGroups;

// ---- Routines --------------------------------------------------------------------------------

// The framed report of memory, hash tables, book, tablebases, pondering and resigning, then (long
// form) level, draws, poll frequency, profile and mode, then the output settings, then (long
// form) the search and evaluation values. Its lines go out on the GUI channel (INFO in xboard
// mode reaches the GUI), or with `consoleOnly` on the console channel: the start-up report of an
// engine started for a GUI stays off its standard output and only goes to the log.
void SettingsReport(bool longForm, bool consoleOnly = false);
// "Defines:" and every group of build options, each option marked enabled or disabled.
void ShowDefines();

void CmdInfo(const CommandLine& line);         // INFO
void CmdShowDefines(const CommandLine& line);  // SHOW DEFINES
