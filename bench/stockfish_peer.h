// Shared by the benchmark programs: the clock they time with, and a Stockfish process that
// works through the same positions in the same run, so both speeds are measured on one machine
// at one moment.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>

using Clock = std::chrono::steady_clock;

// Seconds by the clock on the wall since `start`.
double SecondsSince(Clock::time_point start);

// The installed Stockfish program, or nullptr when there is none.
const char* FindStockfish();

// A Stockfish process on two pipes, spoken to in UCI, searching with one thread.
struct Stockfish {
    pid_t Pid = -1;
    int ToEngine = -1;
    std::FILE* FromEngine = nullptr;

    // Starts `program`, sends `setup` after the one-thread option, and waits until it is ready.
    bool Start(const char* program, std::initializer_list<const char*> setup);
    // Sends one line.
    void Send(const std::string& line);
    // Reads lines until one starts with `prefix`; every line read, that one included, goes to
    // `seen` first.
    bool WaitFor(const std::string& prefix,
                 const std::function<void(const std::string&)>& seen = nullptr);
    // Ends the process when it was started.
    void Stop();
};
