#pragma once
// The input reader thread and the one-line command mailbox. The reader does nothing but read
// standard input, clean each line, log it and leave it in the mailbox; the main loop and,
// while thinking, the search take lines out. The reader never overwrites a waiting line: it
// waits until the line has been taken.
//
// Both sides wait for each other on a condition variable rather than in fixed sleeps: a GUI
// sends "time", "otim" and the move as three lines, and polling in millisecond steps cost
// about 6 ms of every move, more than half of a 10 ms increment.
//
// The mailbox flag is stored with release order after the line is written and loaded with
// acquire order before the line is read, so a line is always complete when the flag is seen.

#include <atomic>
#include <string>
#include <thread>

#include "shell/text.h"

struct CommandMailboxState {
    std::string Line;           // the cleaned input line (no codes 0 to 31)
    ClockReading Arrival;       // when the read that completed the line returned
    std::atomic<bool> Waiting;  // set while Line waits to be taken
};
extern CommandMailboxState CommandMailbox;

// The line the main thread is handling: whether one is (TakeCommand sets it, the main loop
// clears it once the line is handled) and when it arrived. A GUI's clock runs from the moment
// it sent the line, so a search started for it counts its time from then.
struct LineInHandState {
    bool Present;
    ClockReading Arrival;
};
extern LineInHandState LineInHand;

// Set by the reader once standard input has ended (or failed) and its last line was taken:
// the main loop then carries out QUIT, so every line read before the end is handled first.
extern std::atomic<bool> EndOfInput;

// Opens the log when UseLogfile is set, writes its first line, and starts the reader thread
// on `inputFd` (standard input unless a test says otherwise). The program never waits for it.
void StartReader(int inputFd = 0);
// A reader thread on a finite input (a file the caller wrote: the fuzz targets' dialogues),
// for the caller to join. It ends once the input has ended and its last line was taken, or
// once the quit flag is set; EndOfInput must be clear and the mailbox empty when it starts.
std::thread StartInputReader(int inputFd);
// Waits until a line waits or the input has ended, at most `milliseconds`; returns at once when
// one already does. The waiting loops of the main loop and the drivers call it instead of a
// plain sleep, so a line is handled the moment it arrives.
void WaitForInput(int milliseconds);
// Whether a line waits, without taking it.
inline bool CommandWaiting() { return CommandMailbox.Waiting.load(std::memory_order_acquire); }
// Takes the waiting line (emptying the mailbox), or returns empty text. The reader goes on to
// the next line at once: the taker handles the line in place.
std::string TakeCommand();
// The main loop's take: the reader holds the next line back until CommandHandled, for at most a
// millisecond, so that a line that switches the dialogue ("xboard", "uci") is in force before the
// next one is read and logged. A command that runs long (a search) still gets its input.
std::string TakeCommandToHandle();
void CommandHandled();
// Splits a byte stream into input lines the way the dialogue expects. Used by the reader
// thread; kept apart so the splitting rules can be tested on a pipe.
class InputLineSplitter {
public:
    // Lines longer than this keep their first MaxLineLength characters; the rest is dropped,
    // so endless input without a line end cannot exhaust memory.
    static constexpr size_t MaxLineLength = 65536;

    explicit InputLineSplitter(int fd) : fd_(fd) {}
    // Reads the next line into `line`. Character mode (xboard) ends a line at LF or CR once at
    // least one character is collected, so empty lines and CR LF pairs give no extra line;
    // line mode ends it at LF only. Control characters are kept here. False at the end of the
    // input or on a read error when nothing was collected.
    bool Next(std::string& line, bool characterMode);
    // When the read that delivered the last byte of the last line returned.
    ClockReading LastRead() const { return lastRead_; }

private:
    bool NextByte(unsigned char& byte);

    int fd_;
    ClockReading lastRead_{};
    char buffer_[4096];
    size_t start_ = 0, end_ = 0;
    bool ended_ = false;
};
