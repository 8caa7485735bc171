#include "shell/reader.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "shell/channels.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Owned state -----------------------------------------------------------------------------

CommandMailboxState CommandMailbox;
std::atomic<bool> EndOfInput{false};
LineInHandState LineInHand{false, {}};

namespace {

// Signalled whenever the mailbox fills or empties and when the input ends. The flags themselves
// stay atomics (the search polls them without a lock); the mutex is taken between a change and
// its signal, so a waiter that has just found nothing cannot miss the signal.
std::mutex mailboxMutex;
std::condition_variable mailboxChanged;

// Set by TakeCommandToHandle before the mailbox empties, cleared by CommandHandled.
std::atomic<bool> awaitingHandling{false};

// ---- Private helpers -------------------------------------------------------------------------

void SignalMailboxChange() {
    { std::lock_guard<std::mutex> lock(mailboxMutex); }
    mailboxChanged.notify_all();
}

// The reader's wait for its line to be taken (and, when the main loop took it, handled or a
// millisecond old). The quit flag has no signal of its own: the wait looks at it every
// millisecond.
void WaitUntilTaken() {
    std::unique_lock<std::mutex> lock(mailboxMutex);
    while (CommandWaiting() && !QuitFlag.load())
        mailboxChanged.wait_for(lock, std::chrono::milliseconds(1));
    mailboxChanged.wait_for(lock, std::chrono::milliseconds(1),
                            [] { return !awaitingHandling.load() || QuitFlag.load(); });
    awaitingHandling.store(false);
}

// ---- Private helpers: the reader thread ------------------------------------------------------

// The reader thread. Its body reads until the program ends or the input does; the process
// never waits for it, since it may be blocked in a read when the program ends.
class TInterfaceThread {
public:
    explicit TInterfaceThread(int fd) : input_(fd) {}
    void Execute() {
        std::string line;
        while (!QuitFlag.load()) {
            bool more = input_.Next(line, XboardMode.load());
            std::string clean = StripControlChars(line);
            if (!clean.empty() && !QuitFlag.load()) Post(clean, input_.LastRead());
            WaitUntilTaken();
            if (!more) {
                EndOfInput.store(true, std::memory_order_release);
                SignalMailboxChange();
                return;
            }
        }
    }

private:
    // The line is logged before it is handed over: the main thread answers at once, and the
    // log must show the question before the answer.
    void Post(const std::string& line, ClockReading arrival) {
        LogLine((XboardMode.load() ? "from GUI: " : "from input: ") + line);
        CommandMailbox.Line = line;
        CommandMailbox.Arrival = arrival;
        CommandMailbox.Waiting.store(true, std::memory_order_release);
        SignalMailboxChange();
    }

    InputLineSplitter input_;
};

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void StartReader(int inputFd) {
    // Opened here rather than on the new thread, so that the log exists (and the lines the
    // main thread writes next are in it) before start-up goes on.
    if (UseLogfile && !LogIsOpen()) OpenLog();
    LogLine(XboardMode.load() ? "xboard-Mode" : "No xboard-Mode");
    StartInputReader(inputFd).detach();
}

std::thread StartInputReader(int inputFd) {
    // The thread owns its reader: it may still be blocked in a read when the program ends.
    return std::thread([reader = std::make_unique<TInterfaceThread>(inputFd)] { reader->Execute(); });
}

void WaitForInput(int milliseconds) {
    std::unique_lock<std::mutex> lock(mailboxMutex);
    mailboxChanged.wait_for(lock, std::chrono::milliseconds(milliseconds), [] {
        return CommandWaiting() || EndOfInput.load(std::memory_order_acquire);
    });
}
std::string TakeCommand() {
    if (!CommandWaiting()) return "";
    std::string line = std::move(CommandMailbox.Line);
    CommandMailbox.Line.clear();
    LineInHand = LineInHandState{true, CommandMailbox.Arrival};
    CommandMailbox.Waiting.store(false, std::memory_order_release);
    SignalMailboxChange();
    return line;
}

std::string TakeCommandToHandle() {
    if (!CommandWaiting()) return "";
    awaitingHandling.store(true);
    return TakeCommand();
}

void CommandHandled() {
    if (!awaitingHandling.exchange(false)) return;
    SignalMailboxChange();
}

bool InputLineSplitter::Next(std::string& line, bool characterMode) {
    line.clear();
    unsigned char byte = 0;
    bool any = false;
    while (NextByte(byte)) {
        any = true;
        if (byte == '\n' || (characterMode && byte == '\r')) {
            if (!characterMode || !line.empty()) return true;
            continue;  // empty lines and the LF of a CR LF pair
        }
        if (characterMode && byte < 32) continue;
        if (line.size() < MaxLineLength) line.push_back(static_cast<char>(byte));
    }
    // The input ended: a last line without a line end still counts.
    return any && !line.empty();
}

bool InputLineSplitter::NextByte(unsigned char& byte) {
    while (start_ == end_) {
        if (ended_) return false;
        ssize_t got = read(fd_, buffer_, sizeof buffer_);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ended_ = true;
            return false;
        }
        start_ = 0;
        end_ = static_cast<size_t>(got);
        lastRead_ = ClockNow();
    }
    byte = static_cast<unsigned char>(buffer_[start_++]);
    return true;
}
