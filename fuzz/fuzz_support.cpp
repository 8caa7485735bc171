#include "fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "driver/thinking.h"
#include "driver/time_control.h"
#include "eval/pawn_hash.h"
#include "frontend/commands.h"
#include "frontend/uci.h"
#include "records/game_save.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/input_class.h"
#include "shell/reader.h"
#include "shell/settings.h"
#include "shell/text.h"
#include "support/engine.h"

namespace fs = std::filesystem;

namespace {

std::string programFolder;

// Tables of a few thousand entries: every reset clears them, and clearing even the smallest size
// a user can set (1 MB) under the fuzzer's instrumentation would cost more than most inputs.
constexpr std::int64_t FuzzHashSlots = 1024;
constexpr std::size_t FuzzPawnHashEntries = 1024;

void UseSmallHashTables() {
    Hash = 1;
    PawnHash = 1;
    if (HashTable.size() == 2 * FuzzHashSlots && PawnHashEntries() == FuzzPawnHashEntries) return;
    // Made here at their small size directly: going through the allocation at the settings'
    // sizes would fault in and clear megabytes first.
    HashTable = tHashArray(2 * FuzzHashSlots);
    HashSlots = FuzzHashSlots;
    HashSlotMask = FuzzHashSlots - 1;
    PawnHashTable = tPawnHashArray(FuzzPawnHashEntries);
    ClearHashTables();
}

}  // namespace

void PrepareFuzzEngine() {
    if (programFolder.empty()) {
        char folder[] = "/tmp/ravenmoor-fuzz-XXXXXX";
        if (mkdtemp(folder) == nullptr || !SetProgramFolder(folder) || chdir(folder) != 0)
            std::abort();
        programFolder = folder;
    } else {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(programFolder, error))
            fs::remove_all(entry.path(), error);
    }
    EndOfInput = false;
    CommandMailbox.Waiting = false;
    CommandMailbox.Line.clear();
    ResetEngine();
    UseLogfile = false;
    UseSmallHashTables();
    OutputEnabled = false;
    IterationCeiling = MaxSearchDepth;
}

std::string InputText(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

std::string InputFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = InProgramFolder(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    return path;
}

// ---- Whole dialogues -------------------------------------------------------------------------

namespace {

// More lines only repeat what fewer do, and each search costs milliseconds under the sanitizers.
constexpr std::size_t MaxLines = 120;

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Every number of the line above `cap` becomes `cap`.
std::string CapNumbers(const std::string& line, int cap) {
    std::string capped;
    for (std::size_t i = 0; i < line.size();) {
        if (!IsAsciiDigit(line[i])) {
            capped += line[i++];
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && IsAsciiDigit(line[end])) ++end;
        const std::string digits = line.substr(i, end - i);
        capped += digits.size() > 3 || std::stoi(digits) > cap ? std::to_string(cap) : digits;
        i = end;
    }
    return capped;
}

// The lines one input gives: split at line ends, control characters gone, tamed.
void AddLines(const std::string& text, std::vector<std::string>& lines) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = TameLine(
            StripControlChars(text.substr(start, std::min<std::size_t>(end - start, 65536))));
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
}

}  // namespace

std::string TameLine(const std::string& line) {
    const std::string upper = UpperCase(line);
    // The end of the process, minutes of benchmark, command files that bring back all of this,
    // files that never end or never answer.
    for (const char* left : {"QUIT", "BENCH", "BATCH", "/DEV", "/PROC", "/SYS"})
        if (Contains(upper, left)) return "";
    if (Contains(upper, "PERFT") || Contains(upper, "DIVIDE")) return CapNumbers(line, 3);
    // A table of a few megabytes covers every path of a larger one at a fraction of the cost.
    if (Contains(upper, "HASH")) return CapNumbers(line, 2);
    if (upper.rfind("TB", 0) == 0) return CapNumbers(line, 16);
    return line;
}

void RunDialogue(std::span<const DialogueStart> starts, const std::uint8_t* data,
                 std::size_t size) {
    if (size == 0) return;
    PrepareFuzzEngine();
    OutputEnabled = true;
    static const bool quiet = [] {
        const int null = open("/dev/null", O_WRONLY);
        return null >= 0 && dup2(null, STDOUT_FILENO) >= 0;
    }();
    if (!quiet) std::abort();
    IterationCeiling = 3;

    std::vector<std::string> lines;
    AddLines(starts[data[0] % starts.size()].Lines, lines);
    AddLines(InputText(data + 1, size - 1), lines);
    if (lines.size() > MaxLines) lines.resize(MaxLines);
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    // The reader reads the dialogue as it reads a GUI's pipe, and the search sees the line
    // that follows as it would see it from a GUI.
    const std::string path = InputFile("dialogue.txt",
                                       reinterpret_cast<const std::uint8_t*>(text.data()),
                                       text.size());
    const int input = open(path.c_str(), O_RDONLY);
    if (input < 0) std::abort();
    std::thread reader = StartInputReader(input);

    // The main loop.
    while (!QuitFlag.load()) {
        const InputClass waiting = WaitingInput();
        if (waiting == InputClass::None) {
            WaitForInput(2);
            continue;
        }
        if (waiting == InputClass::Ended) break;
        const std::string line = TakeCommandToHandle();
        if (UciMode.load())
            HandleUciCommand(line);
        else
            HandleCommand(line);
        LineInHand.Present = false;
        CommandHandled();
        if (QuitFlag.load()) Autosave("");
    }
    // A quit flag ends the reader too; the lines it had not handed over are dropped.
    QuitFlag = true;
    reader.join();
    close(input);
}
