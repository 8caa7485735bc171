/*
 * Takes the file name out of the command and feeds the file's trimmed lines one by one to the
 * runner the caller hands in. When a line is itself a batch command, the runner comes back in
 * here, so calls nest on the stack. The open count and the stop flag are shared by all nested
 * calls, which is how the innermost one can end the loops of those around it.
 */
#include "records/batch_file.h"

#include <chrono>
#include <thread>

#include "records/record_file.h"
#include "shell/channels.h"
#include "shell/input_class.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr std::size_t MaxNameLength = 255;

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

namespace {

int depth = 0;         // batch files open now
bool stopAll = false;  // the nesting limit was hit: every open batch file stops

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

// The file name of the command: a quoted name may hold blanks.
std::string BatchFileName(const std::string& received) {
    // For BATCH "my file.txt" this word is only "my with its opening quote, so it just shows the
    // form; a quoted name is cut from the whole line below.
    const std::string argument = GetWord(received, ' ', 2);
    if (argument.empty() || argument[0] != '"') return argument;
    const std::size_t open = received.find('"');
    std::string name = received.substr(open + 1);
    const std::size_t close = name.find('"');
    if (close != std::string::npos) name.resize(close);
    if (name.size() > MaxNameLength) name.resize(MaxNameLength);
    return name;
}

void RunBatchFile(const std::string& name, CommandRunner run) {
    // Depths 0 to 15 pass, so a 17th nested file is refused before it is opened.
    if (depth >= MaxBatchDepth) {
        ConsoleLine("Error (batch files nested deeper than " + std::to_string(MaxBatchDepth) +
                    "): BATCH " + name);
        stopAll = true;
        return;
    }
    LineReader reader;
    // Opened before the depth is counted, so a missing file leaves the count balanced and the
    // outer file goes on.
    if (!reader.Open(FindProgramFile(name))) {
        ConsoleLine("Error (file not found): BATCH " + name);
        return;
    }
    ConsoleLine("-- start batch file --");
    ++depth;
    std::string line;
    while (!stopAll && reader.Next(line)) {
        line = TrimText(line);
        if (line.empty()) continue;
        if (line[0] == ';') {
            Pause();
            continue;
        }
        if (IsQuitWord(UpperCase(line))) {
            // Nothing else runs: no end line, no statistics, no autosave.
            Beep(1);
            QuitFlag = true;
            EndProgram();
        }
        run(line);
        Pause();
    }
    --depth;
    // Cleared only by the outermost file: sooner, the outer loops would resume; never, the next
    // batch would read no line.
    if (depth == 0) stopAll = false;
    ConsoleLine("-- end batch file --");
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void BatchCommand(const std::string& received, CommandRunner run) {
    const std::string name = BatchFileName(received);
    if (name.empty()) {
        ConsoleLine("Error (missing filename): BATCH");
        return;
    }
    RunBatchFile(name, run);
}
