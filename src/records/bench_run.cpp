#include "records/bench_run.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "board/fen.h"
#include "board/position.h"
#include "book/book_file.h"
#include "driver/game.h"
#include "driver/game_control.h"
#include "driver/play_sequences.h"
#include "driver/time_control.h"
#include "params/parameters.h"
#include "records/analyze_files.h"
#include "records/record_file.h"
#include "search/statistics.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/settings.h"
#include "shell/text.h"
#include "tablebase/tablebases.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr int BenchLogNumber = 10000;
// The time of the reference run in hundredths of a second: a run this long scores 1.0000.
constexpr double ReferenceTime = 15062.0;

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The settings of the benchmark, in the order the report's figures depend on them, each with
// the line its command confirms it with.
void FixSettings() {
    XboardMode = false;
    UciMode = false;
    // The user's log switched on, then a log of the run's own under a number apart from theirs.
    UseLogfile = true;
    ConsoleLine("use log file enabled");
    AfterLogSwitch();
    ConsoleLine("last log file number changed from " + std::to_string(NextLogNumber) + " to " +
                std::to_string(BenchLogNumber));
    RenumberLog(BenchLogNumber);
    NewGameSequence();
    Hash = 8;
    ResizePawnHash(1);
    // The library stays set up; the searches only probe no tables.
    TablebasesAvailable = false;
    UseNullmove = true;
    ConsoleLine("nullmove enabled");
    UseBook = false;
    CloseBook();
    ConsoleLine("opening book disabled");
    ResignValue = 0;
    DrawValue = 0;
    MakeBeep = false;
    OperatorTime = 0;
    PonderSwitch = false;
    // One line: the node total is the signature of the single-line search.
    MultiPv = 1;
    AutoSavePGN = false;
    AutoSaveList = false;
    OutputSelection& o = OutputFlags;
    o.PVMaxLength = 0;
    o.WhiteScore = false;
    o.MoveNr = true;
    o.PV = true;
    o.Pondermove = true;
    o.BestMove = true;
    o.FailHL = true;
    o.SearchMove = false;
    o.kNs = true;
    o.UsedTime = true;
    o.Nodes = true;
    o.OutputFromPly = 5;
}

std::string CountLine(const char* label, std::uint64_t value) {
    return label + IntToStrRight(9, static_cast<std::int64_t>(value));
}

// The report of the run, the log of the run after it.
void WriteReport(std::ofstream& out, const SearchCounters& totals, std::int64_t elapsed,
                 const std::string& logPath) {
    const std::string rule = RepeatChar('=', 68);
    // A run too short to measure counts as one hundredth of a second.
    const double time = static_cast<double>(std::max<std::int64_t>(elapsed, 1));
    out << "Date: " << DateTimeNow() << '\n'
        << ProgramName << ' ' << VersionText << " (P) " << BuildDateText << '\n'
        << rule << '\n'
        << "benchmark   : " << FixedText(4, ReferenceTime / time) << '\n'
        << '\n'
        << "uses time   : " << FixedText(2, static_cast<double>(elapsed) / 100.0) << " seconds\n"
        << "speed       : " << FixedText(3, static_cast<double>(totals.Nodes) / time * 0.1)
        << "kN/s\n"
        << '\n';
    const std::pair<const char*, std::uint64_t> counts[] = {
        {"nodes       : ", totals.Nodes},
        {"leaf nodes  : ", totals.Nodes - totals.QuiesceNodes},
        {"qnodes      : ", totals.QuiesceNodes},
        {"nullmoves   : ", totals.NullMoves},
        {"hash probes : ", totals.HashProbes},
        {"hp exact    : ", totals.ExactCutoffs},
        {"hp upper    : ", totals.UpperCutoffs},
        {"hp lower    : ", totals.LowerCutoffs},
        {"moves found : ", totals.HashMovesFound},
        {"collisions  : ", 0},  // no part of the search counts them
        {"hash stored : ", totals.HashStored},
        {"hs exact    : ", totals.StoredExact},
        {"hs upper    : ", totals.StoredUpper},
        {"hs lower    : ", totals.StoredLower},
        {"overwritten : ", totals.HashOverwritten},
        {"zugzwang    : ", 0},  // nor these
        {"phash probes: ", totals.PawnHashHits},
        {"phash stored: ", totals.PawnHashStores},
    };
    for (const auto& [label, value] : counts) out << CountLine(label, value) << '\n';
    const auto first = static_cast<std::int64_t>(totals.FirstMoveCutoffs);
    const auto all = first + static_cast<std::int64_t>(totals.LaterMoveCutoffs);
    out << "Moveordering efficiency:" << PercentText(3, first, all) << " (" << first << "/" << all
        << ")\n"
        << rule << '\n';
    std::ifstream log(logPath);
    if (!log) out << "(the log " << logPath << " could not be read)\n";
    std::string line;
    while (std::getline(log, line)) out << line << '\n';
    out << rule << '\n';
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void RunBenchmark() {
    LineReader input;
    if (!input.Open(FindProgramFile(BenchInputName))) {
        ConsoleLine(std::string("file not found (\"") + BenchInputName + "\")");
        Beep(1);
        return;
    }
    const SettingValues userSettings = SaveSettingValues();
    FixSettings();
    const ClockReading start = ClockNow();
    SearchCounters running = GameStats;
    std::string line;
    int lineNumber = 0;
    while (input.Next(line)) {
        ++lineNumber;
        // A file written on Windows keeps its carriage returns out of the FEN.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        NewGameSequence();
        ClearHashTablesWithMessage();
        // Killers and history of the position before would make each count depend on the
        // order of the file.
        ClearOrderingHints();
        SetFixedDepth(BenchDepth);
        if (!SetUpGame(GameSetup::Fen, line)) {
            // A broken line is no position: its line is named, and the total leaves it out.
            ConsoleLine("Error (" + std::string(BenchInputName) + " line " +
                        std::to_string(lineNumber) + " skipped): " + FenError);
            continue;
        }
        GameStats = running;
        EngineMovesNow();
        running = GameStats;
    }
    const std::int64_t elapsed = CentisecondsBetween(ClockNow(), start);

    const std::string logPath =
        LogIsOpen() ? LogFileName()
                    : InProgramFolder("log/log" + IntToStrZero(5, BenchLogNumber) + ".txt");
    UseLogfile = false;
    CloseLog();
    const std::string outPath = InProgramFolder(BenchOutputName);
    const std::string temporary = outPath + ".part";
    {
        std::ofstream out(temporary, std::ios::trunc);
        WriteReport(out, running, elapsed, logPath);
        out.flush();
        if (out) {
            out.close();
            std::rename(temporary.c_str(), outPath.c_str());
        } else {
            ConsoleLine(std::string("Error (cannot write ") + BenchOutputName + ")");
        }
    }
    unlink(temporary.c_str());
    unlink(logPath.c_str());
    Beep(1);
    RestoreSettingValues(userSettings);
    QuitFlag = true;
    EndProgram();
}
