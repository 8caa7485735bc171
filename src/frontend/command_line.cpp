/*
 * Cuts arguments from a command line by word or by character position, both counted from 1.
 */
#include "frontend/command_line.h"

#include "shell/text.h"

// ---- Public routines -------------------------------------------------------------------------

std::string Word(const std::string& text, int k) { return GetWord(text, ' ', k); }

std::string RestFrom(const std::string& text, int position, std::size_t limit) {
    std::size_t start = position > 1 ? static_cast<std::size_t>(position - 1) : 0;
    // Without the size test, substr would throw for a start beyond the text's end.
    return start < text.size() ? text.substr(start, limit) : "";
}
