#pragma once
// One command line as the handlers receive it, and the two ways they take their arguments
// from it. Every handler header needs these and nothing else of the interpreter.

#include <cstddef>
#include <string>

// One input line: as received (control characters already removed) and upper-cased.
struct CommandLine {
    std::string Received;
    std::string Upper;
};

// Word k (from 1) of a text split at blanks, as GetWord gives it.
std::string Word(const std::string& text, int k);
// The characters of `text` from position `position` (from 1) on, at most `limit` of them.
std::string RestFrom(const std::string& text, int position, std::size_t limit = 255);
