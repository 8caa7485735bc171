/*
 * Asks Linux and the C library for facts about the machine, the user and the running program. No
 * error is reported: a fact that cannot be found comes back as 0, an empty text or false. The
 * system is asked again on every call, except about the processor, whose answer is kept.
 */
#include "shell/system_facts.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// A /proc/meminfo value ("MemTotal:  16318480 kB") in whole megabytes, or 0.
long long MemInfoMB(const std::string& key) {
    std::ifstream in("/proc/meminfo");
    std::string name;
    long long kilobytes = 0;
    std::string unit;
    // Reads name, number and unit as triples across line ends, so a line without a unit breaks the
    // pattern and ends the search; the keys asked for must stand before it.
    while (in >> name >> kilobytes >> unit)
        if (name == key + ":") return kilobytes >> 10;
    return 0;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

long long TotalMemoryMB() { return MemInfoMB("MemTotal"); }

long long FreeMemoryMB() { return MemInfoMB("MemAvailable"); }

std::string UserName() {
    if (const char* user = std::getenv("USER"); user && *user)
        return std::string(user).substr(0, 1023);
    if (const passwd* account = getpwuid(getuid()); account && account->pw_name)
        return account->pw_name;
    return "";
}

std::string ComputerName() {
    char buffer[256] = {};
    // One byte is held back so that the zero-filled buffer still ends the text when the name is
    // cut.
    if (gethostname(buffer, sizeof buffer - 1) != 0) return "";
    return std::string(buffer).substr(0, 15);
}

std::string ProgramFileDate() {
    struct stat info {};
    if (stat("/proc/self/exe", &info) != 0) return "";
    std::tm local{};
    localtime_r(&info.st_mtime, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

bool ProcessorHasPopcount() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("popcnt") != 0;
    }();
    return has;
#else
    return false;
#endif
}
