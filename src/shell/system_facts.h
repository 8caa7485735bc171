#pragma once
// The few facts the program asks of the operating system: the machine's memory, the user's and
// the computer's names, and the date of the program file.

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
