/*
 * Runs the engine as a child process in a temporary home folder and talks to it over two pipes.
 * Output gathers in output_, and lineStart_ marks how far it has been read; Fill alone takes bytes
 * from the pipe, and the waiting functions call it until their text, the end of the output or the
 * deadline comes. exitCode_ stays -2 until the process has been collected, which decides whether
 * the destructor still has to kill it. Exchange builds on this to send commands and gather the
 * answers.
 */
#include "support/dialogue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <thread>

#include "support/files.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as a wait without end.
int MsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// The text-mode prompt ("white(1): ") has no line end, so the next output line follows it on
// the same line; ReadLine takes such prompts off the front.
std::string WithoutPrompts(std::string line) {
    // Static, so the expression is compiled only once. Several prompts may stand in a row, hence
    // the loop in the next step.
    static const std::regex prompt("^(white|black)\\([0-9]+\\): ");
    std::smatch found;
    while (std::regex_search(line, found, prompt)) line.erase(0, found.length(0));
    return line;
}

// mkdtemp replaces the six X in place with a name not yet in use, so tests running side by side do
// not share a folder.
std::string MakeHome() {
    std::string pattern = (fs::temp_directory_path() / "rm_dialogue_XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary folder";
    return pattern;
}

}  // namespace

// The order matters: the files are in place before the engine starts, and its arguments and
// environment are complete before the fork.
Dialogue::Dialogue(const DialogueSetup& setup) : home_(MakeHome()) {
    // A write to an engine that has ended must fail, not kill the test program.
    std::signal(SIGPIPE, SIG_IGN);
    // A copy, so the startup profile can be added. emplace does not replace an entry of the same
    // name, so a profile supplied by the test wins.
    std::map<std::string, std::string> files = setup.Files;
    if (!setup.InstalledProfile && setup.HomeInside.empty())
        files.emplace(BuiltInStartupProfile, "; the built-in values: no key differs from them\n");
    for (const auto& [name, contents] : files) {
        fs::path path = fs::path(home_) / name;
        fs::create_directories(path.parent_path());
        WriteFile(path, contents);
    }
    // Close-on-exec keeps these ends out of engines started by other Dialogue objects. An engine
    // holding a copy of another's input end would keep that one from seeing its input end.
    int input[2], output[2];
    if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed";
        return;
    }
    // Everything the child needs is built before the fork: between fork and exec a child of a
    // threaded program may only make plain system calls.
    std::vector<std::string> args = {RAVENMOOR_BINARY};
    args.insert(args.end(), setup.Arguments.begin(), setup.Arguments.end());
    // These pointers lead into the strings of args, which must not change from here on. execve
    // needs the null pointer as the end mark.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    // An inherited value is left out, so the variable occurs once, with the test's own folder.
    for (char** entry = environ; *entry; ++entry)
        if (std::string(*entry).rfind("RAVENMOOR_HOME=", 0) != 0) environment.push_back(*entry);
    environment.push_back("RAVENMOOR_HOME=" + home_ +
                          (setup.HomeInside.empty() ? "" : "/" + setup.HomeInside));
    const char* startFolder = home_.c_str();
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    pid_ = fork();
    if (pid_ == 0) {
        // The engine starts with SIGPIPE as a GUI leaves it, not ignored as it is here.
        sigaction(SIGPIPE, &defaultAction, nullptr);
        // The copies made by dup2 do not carry the close-on-exec flag, so standard input and
        // output survive the exec while the original ends go.
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        close(input[0]);
        close(input[1]);
        close(output[0]);
        close(output[1]);
        // _exit leaves the buffers copied from the test program unflushed. WaitForExit passes
        // these codes on: 126 for the folder, 127 when the engine could not be started.
        if (chdir(startFolder) != 0) _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // The parent must give up the child's ends. With its own copy of the writing end open, it
    // would never see the end of the engine's output.
    close(input[0]);
    close(output[1]);
    toEngine_ = input[1];
    fromEngine_ = output[0];
}

Dialogue::~Dialogue() {
    if (toEngine_ >= 0) close(toEngine_);
    // Once the process has been collected its number may belong to another one, so it is killed
    // only while exitCode_ is still -2.
    if (pid_ > 0 && exitCode_ == -2) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (fromEngine_ >= 0) close(fromEngine_);
    std::error_code ec;
    // A test may have taken permissions away from the folder, which would keep its contents from
    // being removed. Errors go to ec, so nothing is thrown from the destructor.
    fs::permissions(home_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(home_, ec);
}

void Dialogue::Send(const std::string& line) { SendRaw(line + "\n"); }

// A write to a pipe may take only part of the bytes or be interrupted by a signal, so it goes on
// from where it stopped.
void Dialogue::SendRaw(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size() && toEngine_ >= 0) {
        ssize_t n = write(toEngine_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ADD_FAILURE() << "the engine no longer reads its input";
            return;
        }
        done += static_cast<size_t>(n);
    }
}

// The engine then reads the end of its input. The -1 keeps the destructor from closing the number
// a second time, when it may belong to another file.
void Dialogue::CloseInput() {
    if (toEngine_ >= 0) close(toEngine_);
    toEngine_ = -1;
}

// Marking the output as ended keeps Fill from polling a closed descriptor. What was gathered
// before can still be read.
void Dialogue::CloseOutput() {
    if (fromEngine_ >= 0) close(fromEngine_);
    fromEngine_ = -1;
    outputEnded_ = true;
}

// Returns true only when bytes were added. False can mean a timeout, an interrupted poll or the
// end of the output, so callers look at outputEnded_ and the clock to tell them apart.
bool Dialogue::Fill(int timeoutMs) {
    if (outputEnded_) return false;
    pollfd ready{fromEngine_, POLLIN, 0};
    int got = poll(&ready, 1, timeoutMs);
    if (got <= 0) return false;
    char buffer[65536];
    ssize_t n = read(fromEngine_, buffer, sizeof buffer);
    if (n <= 0) {
        outputEnded_ = true;
        return false;
    }
    output_.append(buffer, static_cast<size_t>(n));
    return true;
}

bool Dialogue::ReadLine(std::string& line, int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        // Lines already gathered are handed out before the clock is looked at, even when the
        // timeout is 0. A last line without a line end is not returned here; RestOfOutput gives
        // it.
        size_t end = output_.find('\n', lineStart_);
        if (end != std::string::npos) {
            line = WithoutPrompts(output_.substr(lineStart_, end - lineStart_));
            lineStart_ = end + 1;
            return true;
        }
        if (!Fill(MsLeft(deadline)) && (outputEnded_ || MsLeft(deadline) == 0)) return false;
    }
}

// Lines before the expected one are used up, and are kept only if seen is given. The match is
// stored there too, as its last entry.
bool Dialogue::WaitForLine(const std::string& expected, std::vector<std::string>* seen,
                           int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    while (ReadLine(line, MsLeft(deadline))) {
        if (seen) seen->push_back(line);
        if (line == expected) return true;
    }
    return false;
}

std::string Dialogue::WaitForLineContaining(const std::string& part, int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    while (ReadLine(line, MsLeft(deadline)))
        if (line.find(part) != std::string::npos) return line;
    return "";
}

// Finds text that has no line end yet, such as a prompt. It does not move lineStart_, so a later
// ReadLine still gets the same text. Each search starts there again, which finds a text split over
// two reads.
bool Dialogue::WaitForText(const std::string& text, int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (output_.find(text, lineStart_) == std::string::npos)
        if (!Fill(MsLeft(deadline)) && (outputEnded_ || MsLeft(deadline) == 0)) return false;
    return true;
}

// Gives -1 both for an engine ended by a signal and for a timeout. After a timeout exitCode_ is
// still -2, so the call can be repeated.
int Dialogue::WaitForExit(int timeoutMs) {
    if (exitCode_ != -2) return exitCode_;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            // Take in what the engine wrote before it ended, so Output() is complete.
            while (Fill(MsLeft(deadline))) {
            }
            return exitCode_;
        }
        if (MsLeft(deadline) == 0) return -1;
        // Keep the pipe drained, so an engine with much to say can still end.
        if (!Fill(10)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Waits for the end of the output or the deadline, then hands over everything unread, prompts
// included.
std::string Dialogue::RestOfOutput(int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!outputEnded_ && MsLeft(deadline) > 0) Fill(MsLeft(deadline));
    std::string rest = output_.substr(lineStart_);
    lineStart_ = output_.size();
    return rest;
}

std::string Dialogue::HomeFile(const std::string& name) const {
    return (fs::path(home_) / name).string();
}

std::string Dialogue::ReadHomeFile(const std::string& name) const {
    return ReadFile(HomeFile(name));
}

// Sends the lines and then a numbered ping; since the engine answers in order, what comes before
// the matching pong belongs to the lines. The first call in a program waits for "pong 1".
std::vector<std::string> Exchange(Dialogue& engine, const std::vector<std::string>& lines) {
    // Counts across all calls and engines, so a late pong from an earlier exchange cannot be taken
    // for this one.
    static int ping = 0;
    for (const std::string& line : lines) engine.Send(line);
    const std::string pong = "pong " + std::to_string(++ping);
    engine.Send("ping " + std::to_string(ping));
    std::vector<std::string> seen;
    EXPECT_TRUE(engine.WaitForLine(pong, &seen)) << "no " << pong;
    if (!seen.empty()) seen.pop_back();
    return seen;
}
