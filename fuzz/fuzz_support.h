#pragma once
// What every fuzz target shares: an engine at its start-up state in a program folder of its
// own (so no input can reach the user's files), quiet, and the input as text or as a file.

#include <cstddef>
#include <cstdint>
#include <string>

// Once per process: a fresh temporary program folder, the engine reset, output off.
void PrepareFuzzEngine();
// The input bytes as a text.
std::string InputText(const std::uint8_t* data, std::size_t size);
// Writes the input bytes as the file `name` of the program folder; its full path.
std::string InputFile(const std::string& name, const std::uint8_t* data, std::size_t size);
