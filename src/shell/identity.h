#pragma once
// Who the program is, and the start-up state every subsystem may ask about.

#include <atomic>
#include <string>

constexpr const char* ProgramName = "Ravenmoor";  // banner, feature myname, id name, file names
// The engine profile read when the settings name none: the program name + ".cfg".
constexpr const char* DefaultProfileName = "Ravenmoor.cfg";
// The author credit of VERSION and "id author"; its year is the executable's.
constexpr const char* AuthorName = "the Ravenmoor authors";

// Last-modified date and time of the executable ("YYYY-MM-DD HH:MM:SS"), set at start-up and
// shown by the banner, VERSION and INFO.
extern std::string BuildDateText;
// Set once tablebase set-up has finished and never cleared: "protover 2" and "ping" answer
// only after it, so a GUI never talks to an engine that is still loading.
extern std::atomic<bool> ReadyFlag;

// "by " + the author + ", " + the year of the executable's date.
std::string AuthorCreditLine();
