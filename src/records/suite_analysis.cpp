/*
 * Runs the engine over the positions of a FEN or EPD file and counts how many it solves.
 * FanalyzeCommand parses the arguments and sets the search level, then RunFileAnalysis opens the
 * output files and passes each loaded position to AnalyzePosition, which searches it and judges
 * the move with IsSolved. The loader leaves its results in shared state (FenError, LoadedFile,
 * BestMoveList, AvoidMoveList), so a position must be judged before the next is loaded. The
 * summary comes from one SuiteCounts, and the files are committed at the end.
 */
#include "records/suite_analysis.h"

#include <algorithm>
#include <sstream>

#include "board/fen.h"
#include "board/position.h"
#include "board/score.h"
#include "driver/play_sequences.h"
#include "driver/thinking.h"
#include "driver/time_control.h"
#include "params/parameters.h"
#include "records/analyze_files.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/text.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr int BrightRed = ColourIntensity | ColourRed;
constexpr int MaxFixedDepth = 64;

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

// The counters of one run.
struct SuiteCounts {
    // Errors and Warnings stay out of Total(): a judged position lands in exactly one of the three
    // counters below, and one with a set-up error is in NoSolutions.
    int Errors = 0;
    int Warnings = 0;
    int Solved = 0;
    int Unsolved = 0;
    int NoSolutions = 0;  // an error, or no solution to judge by
    int Total() const { return Solved + Unsolved + NoSolutions; }
};

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// Compares whole words, so "e4" is not found in a list that holds just "fxe4".
bool ContainsWord(const std::string& list, const std::string& word) {
    std::istringstream words(list);
    std::string w;
    while (words >> w)
        if (w == word) return true;
    return false;
}

// Searches the position set up last and judges the move played. False when QUIT (or the end of
// the dialogue) cut the search short without a move: the position is not judged then.
bool AnalyzePosition(AnalyzeOutput& out, SuiteCounts& counts) {
    if (!FenError.empty()) {
        ++counts.NoSolutions;
    } else {
        // Keeps the search from profiting from entries of the position before, which would make
        // results depend on the order in the file.
        ClearHashTables();
        // A changed HistoryLength is the sign that the engine played a move. Unchanged with QUIT
        // waiting means a search cut short; unchanged without it means there was no legal move.
        const int before = HistoryLength;
        EngineMovesNow();
        if (HistoryLength == before && QuitWaiting()) return false;
        if (BestMoveList.empty() && AvoidMoveList.empty()) {
            ++counts.NoSolutions;
        } else {
            // A position without a legal move (mate or stalemate on the board) plays nothing,
            // and nothing solves it.
            const std::string san =
                HistoryLength > before ? std::string(GameRecord[HistoryLength].San) : "-";
            ConsoleLine(LoadedFile.PositionText);
            out.Line(AnalyzeFile::Result, LoadedFile.PositionText);
            // The length test must come first: with only avoid moves given, IsSolved("-") would be
            // true, as "-" is not among them.
            if (HistoryLength > before && IsSolved(san)) {
                ++counts.Solved;
                SetConsoleColour(BrightGreen);
                ConsoleLine("* solved: " + san);
                out.Line(AnalyzeFile::Result, "* solved: " + san);
                out.Line(AnalyzeFile::Solved, LoadedFile.PositionText);
            } else {
                ++counts.Unsolved;
                SetConsoleColour(BrightRed);
                ConsoleLine("* NOT solved: " + san);
                if (HistoryLength > before && BestScore >= MateThreshold) {
                    ConsoleLine("ups mate found - but not inside the solution?");
                    out.Line(AnalyzeFile::Result, "ups mate found - but not inside the solution?");
                }
                out.Line(AnalyzeFile::Unsolved, LoadedFile.PositionText);
            }
            SetConsoleColour(BrightWhite);
        }
    }
    SetConsoleColour(BrightYellow);
    // A running tally, shown after positions with errors as well: 2 solved, 1 unsolved and 1
    // without solutions print "2 of 4 positions solved".
    ConsoleLine(std::to_string(counts.Solved) + " of " + std::to_string(counts.Total()) +
                " positions solved");
    ConsoleLine(" ");
    out.Line(AnalyzeFile::Result, "");
    SetConsoleColour(BrightWhite);
    return true;
}

std::string SummaryLine(int count, const char* what) {
    return IntToStrRight(6, static_cast<std::int32_t>(count)) + what;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void FanalyzeCommand(const std::string& received) {
    const std::string type = UpperCase(GetWord(received, ' ', 2));
    // A refused command changes nothing, the level included.
    if (type != "EPD" && type != "FEN") {
        ConsoleLine("Error (unknown command): " + received);
        return;
    }
    // The arguments follow the command word, a blank, the three-letter type and a blank.
    std::string arguments = received.size() > 13 ? received.substr(13) : "";
    std::string fileName, level, numberWord;
    // For `"my suite" 5s 3` the closing quote is at index 9, giving the name "my suite", level
    // "5s" and number 3. Without a closing quote the opening one is dropped and the text is split
    // at blanks.
    const std::size_t closing =
        arguments.empty() || arguments[0] != '"' ? std::string::npos : arguments.find('"', 1);
    if (closing != std::string::npos) {
        fileName = arguments.substr(1, closing - 1);
        const std::string rest = TrimText(arguments.substr(closing + 1, 99));
        level = GetWord(rest, ' ', 1);
        numberWord = GetWord(rest, ' ', 2);
    } else {
        if (!arguments.empty() && arguments[0] == '"') arguments.erase(0, 1);
        arguments = TrimText(arguments);
        fileName = GetWord(arguments, ' ', 1);
        level = GetWord(arguments, ' ', 2);
        numberWord = GetWord(arguments, ' ', 3);
    }
    level = TrimText(level);
    if (level.empty()) {
        ConsoleLine("Error (missing level argument): " + received);
        return;
    }
    // "5s" means five seconds a move, "8" a fixed depth of 8. Too many seconds are refused, while
    // too great a depth is lowered to MaxFixedDepth. The check for an empty level above keeps
    // size() - 1 from wrapping round.
    const bool seconds = UpperCase(level.substr(level.size() - 1)) == "S";
    int n = 0;
    if (!TextToInt(seconds ? level.substr(0, level.size() - 1) : level, n) || n <= 0 ||
        (seconds && n > MaxSecondsPerMove)) {
        ConsoleLine("Error (wrong level argument): " + received);
        return;
    }
    if (seconds)
        SetFixedTime(n);
    else
        SetFixedDepth(std::min(n, MaxFixedDepth));

    // No number, or one that cannot be read, becomes -1, which selects the whole file.
    int number = -1;
    if (!TextToInt(TrimText(numberWord), number)) number = -1;
    RunFileAnalysis(type == "EPD" ? FileKind::Epd : FileKind::Fen, TrimText(fileName), number);
}

void RunFileAnalysis(FileKind kind, const std::string& name, int number) {
    ResetLoadedFile();
    SuiteCounts counts;
    AnalyzeOutput out;
    if (!out.Create(kind, name,
                    {AnalyzeFile::Sound, AnalyzeFile::Faulty, AnalyzeFile::Result,
                     AnalyzeFile::Solved, AnalyzeFile::Unsolved, AnalyzeFile::Error}))
        return;
    out.Line(AnalyzeFile::Result, "Date: " + DateTimeNow());
    out.Line(AnalyzeFile::Result,
             std::string(ProgramName) + " " + VersionText + " (P) " + BuildDateText);
    out.Line(AnalyzeFile::Result, RepeatChar('=', 68));

    // QUIT ends the run: after the position it cut short, which is not judged, or after the one
    // whose search it found done.
    std::string interrupted;
    auto analyze = [&] {
        out.RecordPosition(counts.Errors, counts.Warnings);
        const int position = LoadedFile.Number;
        if (!AnalyzePosition(out, counts)) {
            interrupted = "run interrupted: position " + std::to_string(position) +
                          " was cut short and not judged";
            return false;
        }
        // False stops ForEachFilePosition. With a single chosen position nothing is left to skip,
        // so a waiting QUIT is not reported as an interruption.
        if (number >= 1 || !QuitWaiting()) return true;
        interrupted = "run interrupted after position " + std::to_string(position);
        return false;
    };
    if (number >= 1) {
        // When the position cannot be loaded nothing is analysed, but the summary below is still
        // written, with all counts at zero.
        if (LoadFilePosition(kind, name, number)) analyze();
    } else {
        ForEachFilePosition(kind, name, analyze);
    }
    if (!interrupted.empty()) {
        if (number < 1) interrupted += "; the positions after it were not analysed";
        ConsoleLine(interrupted);
        out.Line(AnalyzeFile::Result, interrupted);
    }

    out.ErrorSummary(counts.Errors, counts.Warnings);
    // Built once so that file and console show the same figures; 12 solved, 3 unsolved and 1
    // without solutions make a total of 16.
    const std::string lines[] = {
        SummaryLine(counts.Solved, " positions solved"),
        SummaryLine(counts.Unsolved, " positions unsolved"),
        SummaryLine(counts.NoSolutions, " positions with error or no solutions"),
        SummaryLine(counts.Total(), " positions total"),
    };
    out.Line(AnalyzeFile::Result, RepeatChar('=', 68));
    for (const std::string& line : lines) out.Line(AnalyzeFile::Result, line);
    out.Line(AnalyzeFile::Result, RepeatChar('=', 68));
    ConsoleLine(RepeatChar('=', 63));
    for (const std::string& line : lines) ConsoleLine(line);
    ConsoleLine(RepeatChar('=', 63));
    out.Commit();
}

// A listed best move solves at once; otherwise avoid moves must exist and the move must not be one
// of them. With only "Bxh7" to avoid, "Nf3" solves and "Bxh7" does not. With both lists empty the
// answer is false, though AnalyzePosition counts such positions as NoSolutions before asking.
bool IsSolved(const std::string& san) {
    if (ContainsWord(BestMoveList, san)) return true;
    return !AvoidMoveList.empty() && !ContainsWord(AvoidMoveList, san);
}
