#pragma once
// Drives the built ravenmoor binary through its standard input and output, as a GUI or a
// person would. Each dialogue runs with RAVENMOOR_HOME set to a fresh temporary folder (its
// program folder), optionally seeded with files; the process is killed and the folder removed
// when the dialogue ends. Waits take a timeout only so that a broken engine fails a test
// instead of hanging it; no test asserts on speed.

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

// Generous for sanitizer builds on a busy machine.
constexpr int DialogueTimeoutMs = 60000;

struct DialogueSetup {
    std::vector<std::string> Arguments = {};        // command-line arguments
    std::map<std::string, std::string> Files = {};  // program-folder files: name -> contents
    // RAVENMOOR_HOME names this path inside the temporary folder instead of the folder itself
    // (Files still go to the temporary folder); the engine starts in the temporary folder.
    std::string HomeInside = "";
    // The engine plays with the built-in values: the program folder gets a start-up profile
    // without a key (unless Files holds one), so the profile the build puts beside the
    // executable is not read. True leaves it out: the engine as built, with that profile. A
    // folder named by HomeInside is the engine's to make, and gets no profile either.
    bool InstalledProfile = false;
};

// The start-up profile a dialogue's program folder gets for the built-in values.
constexpr const char* BuiltInStartupProfile = "Ravenmoor.cfg";

class Dialogue {
public:
    explicit Dialogue(const DialogueSetup& setup = {});
    ~Dialogue();
    Dialogue(const Dialogue&) = delete;
    Dialogue& operator=(const Dialogue&) = delete;

    // Writes `line` and a line feed; SendRaw writes the bytes as they are.
    void Send(const std::string& line);
    void SendRaw(const std::string& bytes);
    // Closes the engine's standard input (the end of input).
    void CloseInput();
    // Stops reading the engine's output and closes it, as a GUI that has gone: the engine's
    // next write fails.
    void CloseOutput();

    // The next complete output line (without its "\n" and without text-mode prompts in front),
    // false on timeout or end of output.
    bool ReadLine(std::string& line, int timeoutMs = DialogueTimeoutMs);
    // Reads lines until one equals `expected`; the lines read on the way (the match last) go to
    // `seen` when given. False on timeout or end of output.
    bool WaitForLine(const std::string& expected, std::vector<std::string>* seen = nullptr,
                     int timeoutMs = DialogueTimeoutMs);
    // Reads lines until one contains `part`; returns that line, or "" on timeout.
    std::string WaitForLineContaining(const std::string& part, int timeoutMs = DialogueTimeoutMs);
    // Waits until the raw output (partial lines included) holds `text` after what was already
    // read line by line; false on timeout.
    bool WaitForText(const std::string& text, int timeoutMs = DialogueTimeoutMs);
    // Waits for the process to end and takes in all its output: its exit code, or -1 when it
    // was killed or timed out.
    int WaitForExit(int timeoutMs = DialogueTimeoutMs);
    // The remaining output up to the end of the process (which must end on its own).
    std::string RestOfOutput(int timeoutMs = DialogueTimeoutMs);

    // The program folder and its files.
    const std::string& Home() const { return home_; }
    std::string HomeFile(const std::string& name) const;
    std::string ReadHomeFile(const std::string& name) const;

    // The engine's process id (its /proc entry), while it runs.
    pid_t Pid() const { return pid_; }

    // Everything the engine wrote so far.
    const std::string& Output() const { return output_; }

private:
    bool Fill(int timeoutMs);  // reads more output; false on timeout or end of output

    std::string home_;
    pid_t pid_ = -1;
    int toEngine_ = -1;
    int fromEngine_ = -1;
    bool outputEnded_ = false;
    std::string output_;    // all output so far
    size_t lineStart_ = 0;  // start of the first line not yet returned by ReadLine
    int exitCode_ = -2;     // -2 while running
};

// Sends the lines to an engine in xboard mode, then a ping, and returns the lines the engine
// wrote before the pong (a failed expectation when no pong comes).
std::vector<std::string> Exchange(Dialogue& engine, const std::vector<std::string>& lines);
