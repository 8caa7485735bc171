#pragma once
// The few facts the program asks of the operating system: the machine's memory, the user's and
// the computer's names, the date of the program file, and whether the processor counts bits.

#include <string>

// Physical memory in whole megabytes (MemTotal and MemAvailable of /proc/meminfo); 0 when
// unknown.
long long TotalMemoryMB();
long long FreeMemoryMB();
// $USER, else the account name.
std::string UserName();
// The host name, at most 15 characters.
std::string ComputerName();
// Last-modified date and time of the running executable, "YYYY-MM-DD HH:MM:SS".
std::string ProgramFileDate();
// Whether the processor has the population-count instruction, asked once; the evaluation runs
// copies of its counting loops compiled for it where it does.
bool ProcessorHasPopcount();
