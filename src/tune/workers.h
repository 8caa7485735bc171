#pragma once
// Work shared out over processes. The engine's board, evaluation and search are process-wide
// state of one thread, so the tuner gives each worker a process of its own (a fork of itself):
// the worker does its share on its own copy of the engine and hands back its result as bytes.
//
// The results come back in worker order, so a caller that splits its work by a rule that does
// not depend on timing gets the same answer with any number of workers.

#include <functional>
#include <string>
#include <vector>

// Runs job(0) .. job(workers - 1), each in a child process when there is more than one worker
// (in this process otherwise), and collects what each returned. False with an error text when a
// worker could not be started or did not finish.
bool RunWorkers(int workers, const std::function<std::string(int worker)>& job,
                std::vector<std::string>& results, std::string& error);

// Appends the bytes of a plain value to a result, and reads it back at `offset`.
template <typename T>
void PutBytes(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}
template <typename T>
T GetBytes(const std::string& in, std::size_t& offset) {
    T value{};
    in.copy(reinterpret_cast<char*>(&value), sizeof(T), offset);
    offset += sizeof(T);
    return value;
}
