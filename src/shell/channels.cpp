#include "shell/channels.h"

#include <cstdio>

std::atomic<bool> QuitFlag{false};
std::atomic<bool> XboardMode{false};
std::atomic<bool> UciMode{false};
bool OutputEnabled = true;
std::mutex LogMutex;

namespace {

std::FILE* logFile = nullptr;

std::string WithoutControlChars(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text)
        if (c > 31) out.push_back(static_cast<char>(c));
    return out;
}

}  // namespace

bool LogIsOpen() { return logFile != nullptr; }

void OpenLog() {}

void CloseLog() {
    std::lock_guard<std::mutex> lock(LogMutex);
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
}

void LogLine(const std::string& text) {
    std::lock_guard<std::mutex> lock(LogMutex);
    if (!logFile) return;
    std::fputs(text.c_str(), logFile);
    std::fputc('\n', logFile);
    std::fflush(logFile);
}

void ConsoleLine(const std::string& text) {
    if (TextMode() && OutputEnabled) {
        std::fputs(text.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    LogLine(text);
}

void GuiLine(const std::string& text) {
    std::string clean = WithoutControlChars(text);
    if (OutputEnabled) {
        std::fputs(clean.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        LogLine(">" + clean);
    }
}

void PartialLine(const std::string& text) {
    std::string clean = WithoutControlChars(text);
    if (clean.empty() || !OutputEnabled) return;
    std::fputs(clean.c_str(), stdout);
    std::fflush(stdout);
}
