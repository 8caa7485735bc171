#pragma once
// The text and xboard command interpreter: one routine takes one input line and carries it
// out. Lines are matched on their upper-case copy against an ordered table (first match wins);
// names and moves are taken from the line as received. A line that matches no row is tried as
// a move.
//
// Adding a command: write its handler (void(const CommandLine&), frontend/command_line.h) in the
// file of the subsystem that does the work, declare it in that file's header, include the header
// in commands.cpp and put a row into Commands at the command's place in the matching order.

#include <span>
#include <string>
#include <string_view>

#include "frontend/command_line.h"

// How a row's keyword is compared with the upper-case line.
enum class Match {
    Exact,   // the whole line equals the keyword
    Prefix,  // the line begins with the keyword (BOOKX matches BOOK)
};

using CommandHandler = void (*)(const CommandLine&);

struct CommandRow {
    std::string_view Keyword;
    Match How;
    CommandHandler Run;
};

// Carries out one command line of the text or xboard dialogue.
void HandleCommand(const std::string& received);
// The rows in matching order.
std::span<const CommandRow> CommandTable();
// Whether a row takes the upper-case line.
bool RowMatches(const CommandRow& row, const std::string& upper);

// A line that matches no row: tried as a move; a line that is no legal move either gets
// "Error (unknown command or illegal move): " + the line on the GUI channel.
void MoveFallback(const CommandLine& line);

// QUIT: game statistics, quit flag, autosave, end of the process. Also what the end of the
// input carries out.
[[noreturn]] void CmdQuit(const CommandLine& line);
// Sends the xboard feature list and, once start-up is complete, "feature done=1".
void SendFeatureList();
// Hands analyze mode the commands it carries out where it stands instead of taking them for
// moves (POST, TIME, OTIM, HARD, EASY, feature answers, settings ...); at start-up.
void InstallAnalysisCommands();
