#pragma once
// The program's spine: start-up in its fixed order, the main loop that hands every input line
// to the right interpreter, and the last-resort report of an error that escaped a command.

#include <string>
#include <vector>

// Everything from the built-in values to the end of the main loop; the process exit code.
int RunProgram(int argc, char** argv);

// "--help" or "--version" among the arguments (the first of them counts): its text on standard
// output, and true: the program then ends without starting.
bool AnswerInformationArguments(const std::vector<std::string>& arguments);
// Start-up before the reader thread: the dialogue's rules handed down, built-in values,
// settings file, engine profile, and the option pass over the command-line arguments.
void PrepareStart(const std::vector<std::string>& arguments);
// The option pass: "xboard" switches xboard mode on, "-H n" sets Hash.
void ApplyCommandLineOptions(const std::vector<std::string>& arguments);
// The main routine, run under the last-resort guard: the banner, the engine's tables, the
// free-memory guard, the command pass, and the main loop.
void MainRoutine(const std::vector<std::string>& arguments);
// Polls the command mailbox every 2 ms until the quit flag is set; ends the program when the
// input has ended and every line read before was handled.
void MainLoop();
// "white(1): " in text mode, straight to standard output and not logged.
void ShowPrompt();
// The welcome banner with the free memory before the tables are allocated.
void ShowBanner();
