/*
 * Loads benchmark positions from a text file, brings the engine to a fixed start state and runs
 * one depth-limited search per call. The engine's state is global, so PrepareBenchEngine comes
 * before the first SearchBenchPosition, and searches must run one after another. The node count is
 * picked up from the global Stats once RootSearch has returned.
 */
#include "bench_positions.h"

#include <cstdio>
#include <fstream>

#include "board/game_status.h"
#include "board/position.h"
#include "driver/game.h"
#include "driver/thinking.h"
#include "driver/time_control.h"
#include "params/parameters.h"
#include "search/statistics.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/settings.h"

bool ReadBenchPositions(const std::string& path, std::vector<BenchPosition>& positions) {
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    // Reached only once the file is open, so an unreadable path leaves the caller's list as it
    // was.
    positions.clear();
    std::string kind, line;
    while (std::getline(file, line)) {
        if (line.empty()) continue;
        if (line[0] == ';') {
            const std::size_t start = line.find_first_not_of("; ");
            // "; middlegame" gives "middlegame", which labels each following position until the
            // next ";" line; a bare ";" empties the label.
            kind = start == std::string::npos ? "" : line.substr(start);
            continue;
        }
        positions.push_back(BenchPosition{kind, line});
    }
    if (positions.empty()) std::fprintf(stderr, "no position in %s\n", path.c_str());
    return !positions.empty();
}

void PrepareBenchEngine() {
    // The set-ups would show every board; the figures are printed by the caller.
    OutputEnabled = false;
    ResetSettings();
    ResetParameters();
    AllocateHashTables();
    StartNewGame();
}

bool SearchBenchPosition(const std::string& fen, int depth, std::uint64_t& nodes) {
    nodes = 0;
    if (!SetUpGame(GameSetup::Fen, fen)) return false;
    // The killers of the position before would make each count depend on the order of the file.
    ClearOrderingHints();
    SetDepthLevel("SD " + std::to_string(depth));
    // Must follow the set-up, since the FEN decides which side is to move.
    ComputerSide = SideToMove;
    StartThinking();
    RootSearch();
    nodes = Stats.Nodes;
    return true;
}
