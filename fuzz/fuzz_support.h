#pragma once
// What every fuzz target shares: an engine at its start-up state in a program folder of its
// own (so no input can reach the user's files), with small hash tables, and the input as text,
// as a file or as a whole dialogue.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Before each input: the engine reset (once a process, first a fresh temporary program folder),
// 1 MB hash tables, output off, and the program folder emptied of what the last input left.
void PrepareFuzzEngine();
// The input bytes as a text.
std::string InputText(const std::uint8_t* data, std::size_t size);
// Writes the input bytes as the file `name` of the program folder; its full path.
std::string InputFile(const std::string& name, const std::uint8_t* data, std::size_t size);

// ---- Whole dialogues -------------------------------------------------------------------------

// A state a dialogue starts from: the lines a GUI sent before the fuzzed ones.
struct DialogueStart {
    const char* Lines;  // separated by '\n'
};

// The input's first byte picks the start; the rest are the lines that follow it. Every line
// reaches the engine as the reader thread hands it over: the next line waits in the mailbox
// while the one before is carried out (so a search sees it), and the input ends after the last
// one. The main loop's dispatch carries them out, to the text and xboard interpreter or, once
// UCI is spoken, to the UCI one. Output goes to /dev/null. Every search stops by the third
// iteration; lines that would end the process (QUIT), run for minutes (BENCH, deep PERFT),
// read endless files (/dev/...) or ask for gigabytes of hash are left out or made smaller.
void RunDialogue(std::span<const DialogueStart> starts, const std::uint8_t* data, std::size_t size);

// The line as the fuzz dialogue passes it on, or empty when it is left out.
std::string TameLine(const std::string& line);
