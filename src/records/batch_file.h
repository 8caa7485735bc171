#pragma once
// Batch files (BATCH): every line of a text file is carried out as a typed command. Empty lines
// are passed over, lines beginning with ";" are comments, and a quit word (QUIT, EXIT, Q, X)
// ends the program at once. A batch line may itself be a BATCH command: the inner file runs to
// its end before the outer one goes on.

#include <string>

// Carries out one command line as typed: the command interpreter's, handed down.
using CommandRunner = void (*)(const std::string& line);

// How deep batch files may call each other. A file that calls itself, or a ring of files, is
// stopped there with an error instead of filling the stack: every batch file open then stops.
constexpr int MaxBatchDepth = 16;

// BATCH as received: the file name is its second word, or the text between double quotes when
// it begins with one (the closing quote may be missing). Each line goes to `run`.
void BatchCommand(const std::string& received, CommandRunner run);
