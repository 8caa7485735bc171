#pragma once
// The files a test-suite run (FANALYZE) and a position check (CHECK) write into the folder
// "analyze" of the program's folder, and the walk over the positions of a FEN or EPD file that
// both make.
//
// For an input file whose name without folders is N the files are:
//   result_R      the report of a run
//   error_R       every faulty position with its error or warning, and the counts
//   io_N, nio_N   the position lines without and with an error or warning
//   s_N, u_N      the lines of the solved and the unsolved positions
// where io_, nio_, result_ and error_ give N the extension "fen" or "epd" by the kind of the
// file when it has none, and s_ and u_ always "epd"; R is that N with ".epd" replaced by ".txt"
// (wac.epd: result_wac.txt), any other N with ".txt" added (pos.fen: result_pos.fen.txt).
//
// Every file is written under a temporary name beside its place and renamed into place when the
// run ends, so an interrupted run or a full disk never leaves a half-written report over the
// last good one.

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>

#include "records/position_file.h"

enum class AnalyzeFile { Sound, Faulty, Result, Solved, Unsolved, Error };
constexpr int AnalyzeFileCount = 6;

// "analyze/" + the file's name for the input file `inputName` (folders dropped).
std::string AnalyzeFileName(AnalyzeFile which, FileKind kind, const std::string& inputName);

// The staged files of one run.
class AnalyzeOutput {
public:
    AnalyzeOutput() = default;
    ~AnalyzeOutput();  // files not committed are thrown away
    AnalyzeOutput(const AnalyzeOutput&) = delete;
    AnalyzeOutput& operator=(const AnalyzeOutput&) = delete;

    // Makes the program's folder the current folder and "analyze" in it when missing, then
    // creates the files in the order given. When one cannot be created: "ERROR " + errno +
    // " (Can't open " + its name in double quotes on the console channel, those made are thrown
    // away, and false.
    bool Create(FileKind kind, const std::string& inputName,
                std::initializer_list<AnalyzeFile> files);
    // One line into a file of the run (nothing when the run does not write that file).
    void Line(AnalyzeFile which, const std::string& text);
    // Renames every file into place; `remove` files of the same input left by earlier runs are
    // deleted (CHECK writes no report, so an old one would describe another check). A file that
    // cannot be renamed is reported like one that cannot be created.
    void Commit(std::initializer_list<AnalyzeFile> remove = {});

    // The position's entry in the error file when the set-up left an error reason or a warning
    // text: the position text, "; ERROR: " + reason or "; WARNING: " + warning, "; in position "
    // + number + " (line " + line + ")" and an empty line. Counts it into `errors` or
    // `warnings`; writes the line into the faulty or the sound file.
    void RecordPosition(int& errors, int& warnings);
    // The counts at the end of the error file and on the console; "... see file" + the error
    // file's name straight to standard output when there was a fault.
    void ErrorSummary(int errors, int warnings);

private:
    struct Staged {
        std::FILE* File = nullptr;
        std::string TemporaryPath;
        std::string FinalName;  // "analyze/..." as the messages show it
    };
    Staged files_[AnalyzeFileCount];
    FileKind kind_ = FileKind::None;
    std::string inputName_;
    void Discard();
};

// Walks the positions of a FEN or EPD file: every line that is neither empty nor begins with
// ";" is set up as SETBOARD sets it up (the game layer's set-up) with the EPD solutions read for
// EPD files, and handed to `each`, with the loaded-file state naming the file, the position number
// and the line number; `each` returns false to end the walk. A line of 1024 characters or more
// sets the warning text. False, with
// "ERROR: " + errno + " (Can't open " + the name in double quotes on the console channel and in
// the error reason, when the file cannot be opened.
bool ForEachFilePosition(FileKind kind, const std::string& name, const std::function<bool()>& each);

// Whether QUIT waits in the command mailbox (or the dialogue ended with nobody left to hear the
// moves): a run of many positions ends then, rather than going through the rest with every
// search cut short.
bool QuitWaiting();

// The current date and time, "YYYY-MM-DD HH:MM:SS".
std::string DateTimeNow();
