/*
 * Walks the positions of an EPD or FEN file and writes the outcome of checking or solving them
 * into a set of files in the analyze folder. ForEachFilePosition sets up one game per record and
 * calls back with the record in LoadedFile and its faults in FenError and FenWarning, the globals
 * RecordPosition reads. Output is staged: Create opens hidden temporary files, Line fills them,
 * and Commit renames them to their final names. Whatever is not committed is deleted by Discard,
 * at the latest in the destructor, so an interrupted run leaves earlier results as they were.
 */
#include "records/analyze_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "board/fen.h"
#include "driver/game.h"
#include "driver/thinking_input.h"
#include "records/record_file.h"
#include "shell/channels.h"
#include "shell/input_class.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Constants -------------------------------------------------------------------------------

namespace fs = std::filesystem;

namespace {

constexpr const char* AnalyzeFolder = "analyze";
// Lines this long or longer are taken for something other than an EPD record. The suites of
// today carry long comments (the STS records of v4 run to some 370 characters).
constexpr std::size_t LongLine = 1024;

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

std::string BaseName(const std::string& name) {
    // Only the part after the last slash is kept, so suites/wac.epd and wac.epd both give wac.epd
    // and the output stays in the analyze folder wherever the input lies.
    const std::string trimmed = TrimText(name);
    const std::size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// The permission bits a newly created file gets from the user's umask.
mode_t CreationMode() {
    // The umask can only be read by setting it, so it is put back at once. With a umask of 022 the
    // result is 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The report and the error file name the input file: wac.epd gives wac.txt, and any other
// name keeps its extension (pos.fen gives pos.fen.txt), so the checks of t.epd and t.fen, or
// of a.b.epd and a.c.epd, never write over each other's files.
std::string ReportName(const std::string& input) {
    const std::string epd = ".epd";
    // The comparison is case-sensitive, and a name that is nothing but ".epd" fails the size test
    // and becomes ".epd.txt".
    if (input.size() > epd.size() && input.compare(input.size() - epd.size(), epd.size(), epd) == 0)
        return input.substr(0, input.size() - epd.size()) + ".txt";
    return input + ".txt";
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

std::string AnalyzeFileName(AnalyzeFile which, FileKind kind, const std::string& inputName) {
    const std::string base = BaseName(inputName);
    const std::string positions = kind == FileKind::Fen ? "fen" : "epd";
    std::string name;
    switch (which) {
        case AnalyzeFile::Result:
            name = "result_" + ReportName(WithDefaultExtension(base, positions));
            break;
        case AnalyzeFile::Error:
            name = "error_" + ReportName(WithDefaultExtension(base, positions));
            break;
        case AnalyzeFile::Sound:
            name = "io_" + WithDefaultExtension(base, positions);
            break;
        case AnalyzeFile::Faulty:
            name = "nio_" + WithDefaultExtension(base, positions);
            break;
        // Solved and unsolved positions get the epd default even when the input kind is FEN,
        // unlike the four cases above.
        case AnalyzeFile::Solved:
            name = "s_" + WithDefaultExtension(base, "epd");
            break;
        case AnalyzeFile::Unsolved:
            name = "u_" + WithDefaultExtension(base, "epd");
            break;
    }
    return std::string(AnalyzeFolder) + "/" + name;
}

// ---- Public routines: the staged files -------------------------------------------------------

AnalyzeOutput::~AnalyzeOutput() { Discard(); }

void AnalyzeOutput::Discard() {
    for (Staged& staged : files_) {
        // A null File marks an unused slot, which makes a repeated call harmless.
        if (staged.File == nullptr) continue;
        std::fclose(staged.File);
        unlink(staged.TemporaryPath.c_str());
        staged = Staged{};
    }
}

bool AnalyzeOutput::Create(FileKind kind, const std::string& inputName,
                           std::initializer_list<AnalyzeFile> files) {
    // Files still staged from an earlier Create are dropped here, before their slots are reused.
    Discard();
    kind_ = kind;
    inputName_ = inputName;
    SetProgramFolder(ProgramFolder());
    MakeFolder(InProgramFolder(AnalyzeFolder));
    const mode_t mode = CreationMode();
    for (AnalyzeFile which : files) {
        Staged& staged = files_[static_cast<int>(which)];
        staged.FinalName = AnalyzeFileName(which, kind, inputName);
        // A hidden name beside the final one, unique to this run: two programs checking the same
        // file never write into each other's files.
        const fs::path final = InProgramFolder(staged.FinalName);
        std::string pattern =
            (final.parent_path() / ("." + final.filename().string())).string() + ".XXXXXX";
        // mkstemp replaces the six X in the string itself, so pattern afterwards holds the real
        // path. Being in the same folder as the final name, the file can later be moved there by a
        // plain rename.
        const int fd = mkstemp(pattern.data());
        std::FILE* file = fd < 0 ? nullptr : fdopen(fd, "w");
        if (file == nullptr) {
            // errno is saved first because close and unlink may change it. When only fdopen
            // failed, the descriptor still belongs to this function and its file already exists,
            // so both are cleaned up here.
            const int error = errno;
            if (fd >= 0) {
                close(fd);
                unlink(pattern.c_str());
            }
            ConsoleLine("ERROR " + std::to_string(error) + " (Can't open \"" + staged.FinalName +
                        "\"");
            // Emptying the failed slot keeps Discard away from it, while Discard removes the files
            // opened before it: the caller gets the whole set or none.
            staged = Staged{};
            Discard();
            return false;
        }
        // mkstemp creates the file for its owner alone, and the rename keeps that mode. Without
        // this the finished file would lack the usual group and other permissions.
        fchmod(fd, mode);
        staged.File = file;
        staged.TemporaryPath = pattern;
    }
    return true;
}

void AnalyzeOutput::Line(AnalyzeFile which, const std::string& text) {
    std::FILE* file = files_[static_cast<int>(which)].File;
    // Text for a file that was not asked for in Create is dropped, so callers can write to any
    // kind without checking.
    if (file == nullptr) return;
    std::fputs(text.c_str(), file);
    std::fputc('\n', file);
}

void AnalyzeOutput::Commit(std::initializer_list<AnalyzeFile> remove) {
    for (Staged& staged : files_) {
        if (staged.File == nullptr) continue;
        // The data is forced to disk before the rename, so that the final name is not given to a
        // half-written file. The error number is taken before fclose can change it.
        const bool written = std::fflush(staged.File) == 0 && fsync(fileno(staged.File)) == 0;
        const int error = errno;
        std::fclose(staged.File);
        staged.File = nullptr;
        const std::string final = InProgramFolder(staged.FinalName);
        // A failure costs only this file: its temporary is deleted, an older file under the final
        // name stays, and the loop goes on with the rest.
        if (!written || std::rename(staged.TemporaryPath.c_str(), final.c_str()) != 0) {
            ConsoleLine("ERROR " + std::to_string(written ? errno : error) + " (Can't open \"" +
                        staged.FinalName + "\"");
            unlink(staged.TemporaryPath.c_str());
        }
        staged = Staged{};
    }
    // Removal comes after the renames, so a file that was both staged and listed here ends up
    // deleted. A name that does not exist is simply ignored.
    for (AnalyzeFile which : remove)
        unlink(InProgramFolder(AnalyzeFileName(which, kind_, inputName_)).c_str());
}

// ---- Public routines: the error file ---------------------------------------------------------

void AnalyzeOutput::RecordPosition(int& errors, int& warnings) {
    const bool faulty = !FenError.empty() || !FenWarning.empty();
    if (faulty) {
        Line(AnalyzeFile::Error, LoadedFile.PositionText);
        Line(AnalyzeFile::Error,
             FenError.empty() ? "; WARNING: " + FenWarning : "; ERROR: " + FenError);
        Line(AnalyzeFile::Error, "; in position " + std::to_string(LoadedFile.Number) + " (line " +
                                     std::to_string(LoadedFile.LineNumber) + ")");
        Line(AnalyzeFile::Error, "");
        // An error outranks a warning: a position with both is counted once, under errors, and
        // only the error text is written.
        ++(FenError.empty() ? warnings : errors);
    }
    Line(faulty ? AnalyzeFile::Faulty : AnalyzeFile::Sound, LoadedFile.PositionText);
}

void AnalyzeOutput::ErrorSummary(int errors, int warnings) {
    // Must run before Commit, which empties the slots: the lines would then be dropped and the
    // file name shown below would be blank.
    Line(AnalyzeFile::Error, "; " + std::to_string(warnings) + " warnings");
    Line(AnalyzeFile::Error, "; " + std::to_string(errors) + " errors");
    Line(AnalyzeFile::Error, "");
    ConsoleLine(" ");
    ConsoleLine(std::to_string(warnings) + " warnings");
    ConsoleLine(std::to_string(errors) + " errors");
    // Straight to the screen in every mode: the one pointer a GUI user gets to the faults.
    if (errors > 0 || warnings > 0)
        std::cout << "... see file \"" << files_[static_cast<int>(AnalyzeFile::Error)].FinalName
                  << "\"" << std::endl;
}

// ---- Public routines: the positions of a file ------------------------------------------------

bool ForEachFilePosition(FileKind kind, const std::string& name,
                         const std::function<bool()>& each) {
    LoadedFile = LoadedFileState{};
    LoadedFile.Kind = kind;
    LoadedFile.Name = name;
    const std::string fileName = WithDefaultExtension(name, kind == FileKind::Epd ? "epd" : "fen");
    LineReader reader;
    if (!reader.Open(FindProgramFile(fileName))) {
        FenError = "ERROR: " + std::to_string(errno) + " (Can't open \"" + fileName + "\"";
        ConsoleLine(FenError);
        return false;
    }
    std::string line;
    while (reader.Next(line)) {
        FenError.clear();
        FenWarning.clear();
        ++LoadedFile.LineNumber;
        line = TrimText(line);
        if (line.empty() || line[0] == ';') continue;
        ++LoadedFile.Number;
        LoadedFile.PositionText = line;
        SetUpGame(GameSetup::Fen, line);
        // Without this, a FEN record or a faulty EPD record, for which no solutions are parsed,
        // would keep the moves of the record before it.
        BestMoveList.clear();
        AvoidMoveList.clear();
        if (FenError.empty() && kind == FileKind::Epd) ParseEpdSolutions(line);
        // A line of 1024 characters is warned about, one of 1023 is not. This text replaces any
        // warning set earlier for the same record.
        if (reader.FullLength() >= LongLine)
            FenWarning = "FEN/EPD string in file is longer than 1023 characters";
        if (!each()) break;
    }
    // True means the file could be opened; it is also returned when the callback stopped the walk
    // early or no position was found.
    return true;
}

bool QuitWaiting() { return DialogueEnding(); }

std::string DateTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The formatted time takes 19 characters and its terminator, well within the buffer.
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}
