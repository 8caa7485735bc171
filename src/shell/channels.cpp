#include "shell/channels.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "shell/text.h"

// ---- Owned state -----------------------------------------------------------------------------

std::atomic<bool> QuitFlag{false};
std::atomic<bool> XboardMode{false};
std::atomic<bool> UciMode{false};
bool OutputEnabled = true;
std::atomic<bool> OutputLost{false};
std::mutex LogMutex;
bool UseLogfile;
int NextLogNumber;

namespace {

std::FILE* logFile = nullptr;  // written under LogMutex; opened and closed by the main thread
std::string logFolder = ".";

// A prompt stands on the last line of the output, and nothing has followed it yet.
bool promptPending = false;

// ---- Private helpers -------------------------------------------------------------------------

// Every write to standard output ends in this flush; a failed one (a closed pipe: the process
// ignores SIGPIPE, so the write fails with EPIPE instead of ending the process) marks the output
// lost.
void FlushOutput() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) OutputLost.store(true);
}

// Standard output is about to get text that follows whatever stands on its last line.
void Written() { promptPending = false; }

// A GUI reads a pipe line by line as the bytes arrive, so in xboard and UCI mode the line and
// its single line feed are flushed at once. One write for the whole line: a flush after every
// character cost a system call each, and woke the GUI for every byte.
void WriteProtocolLine(const std::string& text) {
    // An empty line ends a prompt by itself.
    if (!text.empty()) EndPendingPrompt();
    Written();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    FlushOutput();
}

void WriteLog(const std::string& text, bool lineEnd) {
    std::lock_guard<std::mutex> lock(LogMutex);
    if (!logFile) return;
    std::fwrite(text.data(), 1, text.size(), logFile);
    if (lineEnd) std::fputc('\n', logFile);
    std::fflush(logFile);
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void ConsoleLine(const std::string& text) {
    if (TextMode() && OutputEnabled) {
        Written();
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        FlushOutput();
    }
    if (UseLogfile) WriteLog(text, true);
}

void ConsolePartial(const std::string& text) {
    if (TextMode() && OutputEnabled) {
        Written();
        std::fwrite(text.data(), 1, text.size(), stdout);
        FlushOutput();
    }
    if (UseLogfile) WriteLog(text, false);
}

void GuiLine(const std::string& text) {
    std::string clean = StripControlChars(text);
    if (!OutputEnabled) return;
    // Logged before it leaves: a GUI's answer to the line, which the reader logs as it
    // arrives, then always stands after it in the log.
    if (UseLogfile) WriteLog(">" + clean, true);
    if (TextMode()) {
        Written();
        std::fwrite(clean.data(), 1, clean.size(), stdout);
        std::fputc('\n', stdout);
        FlushOutput();
    } else {
        WriteProtocolLine(clean);
    }
}

void PartialLine(const std::string& text) {
    std::string clean = StripControlChars(text);
    if (clean.empty() || !OutputEnabled) return;
    Written();
    std::fwrite(clean.data(), 1, clean.size(), stdout);
    FlushOutput();
    if (UseLogfile) WriteLog(clean, false);
}

void WritePrompt(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    FlushOutput();
    promptPending = true;
}

void EndPendingPrompt() {
    if (!promptPending) return;
    promptPending = false;
    std::fputc('\n', stdout);
    FlushOutput();
}

void Beep(int count) {
    // A GUI would take a BEL for the start of its next protocol line.
    if (!TextMode() || !OutputEnabled || count <= 0) return;
    for (int i = 0; i < count; ++i) std::fputc('\a', stdout);
    FlushOutput();
}

void SetConsoleColour(int attribute) {
    static const bool terminal = isatty(STDOUT_FILENO) != 0;
    if (!terminal || !TextMode() || !OutputEnabled) return;
    // ANSI numbers colours red 1, green 2, blue 4: the reverse bit order of the attribute.
    int ansi = ((attribute & ColourRed) ? 1 : 0) | ((attribute & ColourGreen) ? 2 : 0) |
               ((attribute & ColourBlue) ? 4 : 0);
    std::printf("\x1b[%dm", ((attribute & ColourIntensity) ? 90 : 30) + ansi);
    std::fflush(stdout);
}

void SetLogFolder(const std::string& folder) { logFolder = folder; }

bool LogIsOpen() {
    std::lock_guard<std::mutex> lock(LogMutex);
    return logFile != nullptr;
}

std::string LogFileName() { return "log/log" + IntToStrZero(5, NextLogNumber) + ".txt"; }

void OpenLog() {
    // The log lives in the program's folder, which also becomes the current folder.
    if (chdir(logFolder.c_str()) != 0) return;
    std::error_code ec;
    std::filesystem::create_directory("log", ec);
    std::FILE* file = std::fopen(LogFileName().c_str(), "w");
    std::lock_guard<std::mutex> lock(LogMutex);
    if (logFile) std::fclose(logFile);
    logFile = file;
}

void CloseLog() {
    std::lock_guard<std::mutex> lock(LogMutex);
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
}

void LogLine(const std::string& text) { WriteLog(text, true); }

void EndProgram() {
    FlushOutput();
    CloseLog();
    // The reader thread may be blocked in a read of standard input; ending the process at once
    // neither waits for it nor lets it run while global state is being torn down.
    std::_Exit(0);
}
