#pragma once
// The console channel, the GUI channel, partial-line output and the log file, plus the few
// flags the reader thread shares with the main thread. Everything the reader thread touches is
// atomic or taken under LogMutex; all other engine state belongs to the main thread.

#include <atomic>
#include <mutex>
#include <string>

extern std::atomic<bool> QuitFlag;    // set when the program is to end
extern std::atomic<bool> XboardMode;  // the xboard flag of InterfaceMode (also INI key `xboard`)
extern std::atomic<bool> UciMode;     // the UCI flag of InterfaceMode; never both set
extern bool OutputEnabled;  // off while a book is being created: nothing reaches the screen
// Set when a write to standard output failed: the GUI (or whatever read the output) has gone.
// Nobody hears the engine any more, so it ends as at the end of its input.
extern std::atomic<bool> OutputLost;
extern std::mutex LogMutex;  // one log write (a line and its flush) at a time

// Text mode is neither xboard nor UCI.
inline bool TextMode() { return !XboardMode.load() && !UciMode.load(); }

// Human-readable line: shown in text mode only, always logged while the log is open.
void ConsoleLine(const std::string& text);
// Console text without a line end, shown and logged as ConsoleLine shows and logs a line; the
// next ConsoleLine ends it.
void ConsolePartial(const std::string& text);
// Protocol line: shown in every mode (character by character with a single "\n" for a GUI),
// logged with ">" in front.
void GuiLine(const std::string& text);
// Text without a line end.
void PartialLine(const std::string& text);

// The text-mode prompt: straight to standard output without a line end, not logged; the next
// output follows it on its line.
void WritePrompt(const std::string& text);
// Ends the line of a prompt that nothing has followed yet. A GUI that switches the dialogue
// from text mode reads the engine by lines: a protocol line behind the prompt would be lost to
// it. Every protocol line of the xboard and UCI dialogues ends such a prompt first.
void EndPendingPrompt();

// Writes BEL characters straight to standard output, in text mode only.
void Beep(int count);

// Console colour attributes: bits blue 1, green 2, red 4, intensity 8.
constexpr int ColourBlue = 1, ColourGreen = 2, ColourRed = 4, ColourIntensity = 8;
constexpr int BrightWhite = ColourIntensity | ColourRed | ColourGreen | ColourBlue;
constexpr int BrightYellow = ColourIntensity | ColourRed | ColourGreen;
constexpr int BrightBlue = ColourIntensity | ColourBlue;
constexpr int BrightGreen = ColourIntensity | ColourGreen;
constexpr int DarkGrey = ColourIntensity;
// Sets the text colour of the console (ANSI), only while standard output is a terminal and
// the dialogue is in text mode; otherwise nothing is written.
void SetConsoleColour(int attribute);

// The two keys of the settings file ([LOG], shell/settings.h reads and writes them) that the
// log itself follows: whether the lines are logged, and the number of this run's log file.
extern bool UseLogfile;
extern int NextLogNumber;
// The folder the log lives in: the program's folder, which the settings hand over whenever
// they set it (the current folder until then).
void SetLogFolder(const std::string& folder);

// The log file "log/logNNNNN.txt" (NNNNN = NextLogNumber, at least five digits) in the
// log's folder, which opening the log makes the current folder. A log that cannot be
// created stays closed and nothing is logged.
bool LogIsOpen();
std::string LogFileName();
void OpenLog();
void CloseLog();
// Writes one line to the log under the lock when the log is open, whatever UseLogfile says
// (the reader thread's input lines and the log's first line).
void LogLine(const std::string& text);

// Flushes the output, closes the log and ends the process with exit code 0.
[[noreturn]] void EndProgram();
