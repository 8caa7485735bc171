// The tablebase library on the Gaviota probing library (Debian: libgaviotatb-dev, tables in
// the package gaviotatb). Gaviota tables hold every position of their material with either
// side to move, and give the distance to mate in plies; the six operations turn that into the
// values of library.h.
#if RAVENMOOR_GAVIOTA

#include "tablebase/library.h"

#include <gtb-probe.h>

#include <algorithm>
#include <vector>

#include "shell/channels.h"
#include "tablebase/table_files.h"
#include "tablebase/table_index.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr std::int64_t Megabyte = 1 << 20;
// The cache the library starts with, until the program hands over its own. Gaviota reads no
// table without a cache.
constexpr std::int64_t FirstCacheBytes = Megabyte;
// Larger caches are refused: Gaviota accepts any size and then fails on its first probe.
constexpr std::int64_t MaxCacheBytes = 1024 * Megabyte;

// ---- Owned state -----------------------------------------------------------------------------

const char** Paths = nullptr;  // the folder handed to Gaviota
std::vector<bool> Available;   // by table number: a sound file was found
std::int64_t CacheBytes = 0;   // size of Gaviota's cache; 0 before the first

// ---- Private helpers -------------------------------------------------------------------------

void ForgetTables() {
    if (tb_is_initialized()) tb_done();
    if (Paths != nullptr) Paths = tbpaths_done(Paths);
    Available.assign(MaxTableNumber + 1, false);
}

// Gaviota keeps a cache of its own: it is given the size of the program's buffer only. The
// DTM probes use all of it (no share for win-draw-loss probes).
bool StartCache(std::int64_t bytes) {
    if (tbcache_is_on()) tbcache_done();
    tbcache_init(static_cast<std::size_t>(bytes), 0);
    if (!tbcache_is_on()) return false;
    CacheBytes = bytes;
    return true;
}

bool IsAvailable(int table) {
    return table >= 1 && table <= MaxTableNumber && table < static_cast<int>(Available.size()) &&
           Available[table];
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

int TbFindTables(const char* folder) {
    ForgetTables();
    const TableFolder found = FindTableFiles(folder);
    for (const std::string& problem : found.Problems) ConsoleLine(problem);
    if (!found.Problems.empty() || found.Materials.empty()) return 0;
    if (found.Folder != folder) ConsoleLine("Tablebase files in " + found.Folder);

    Paths = tbpaths_add(tbpaths_init(), found.Folder.c_str());
    tb_init(0, found.Scheme, Paths);
    if (!tb_is_initialized() || tb_availability() == 0) {
        ForgetTables();
        return 0;
    }
    if (!tbcache_is_on())
        StartCache(CacheBytes > 0 ? CacheBytes : FirstCacheBytes);
    else
        tbcache_flush();  // it may hold blocks of the tables of an earlier folder

    int maxMen = 0;
    for (const std::string& material : found.Materials) {
        std::int32_t counters[10];
        MaterialOfName(material, counters);
        Available[TableNumberOf(counters)] = true;
        maxMen = std::max(maxMen, static_cast<int>(material.size()));
    }
    return maxMen;
}

int TbSetCache(void* buffer, std::int64_t bytes) {
    if (buffer == nullptr || bytes < Megabyte || bytes > MaxCacheBytes) return 0;
    if (StartCache(bytes)) return 1;
    StartCache(CacheBytes > 0 ? CacheBytes : FirstCacheBytes);
    return 0;
}

int TbTableOf(const std::int32_t counters[10]) {
    const int table = TableNumberOf(counters);
    if (table == 0) return 0;
    if (IsAvailable(table)) return table;
    std::int32_t exchanged[10];
    std::copy(counters + 5, counters + 10, exchanged);
    std::copy(counters, counters + 5, exchanged + 5);
    const int other = TableNumberOf(exchanged);
    return IsAvailable(other) ? -other : 0;
}

int TbCanProbe(int table, int side) { return IsAvailable(table) && (side == 0 || side == 1); }

std::int32_t TbPositionIndex(int table, int side, const std::int32_t* first,
                             const std::int32_t* second, int enPassant, int exchanged) {
    return PackPositionIndex(table, side, first, second, enPassant, exchanged != 0);
}

int TbProbe(int table, int side, std::int64_t index) {
    TablePosition position;
    if (!IsAvailable(table) || !UnpackPositionIndex(table, side, index, position))
        return TableValueUnknown;
    // The first side of a table is White in Gaviota's terms; the index has already put it at
    // the bottom of the board.
    unsigned squares[2][5];
    unsigned char kinds[2][5];
    for (int s = 0; s < 2; ++s) {
        const int n = position.Count[s];
        for (int i = 0; i < n; ++i) {
            squares[s][i] = static_cast<unsigned>(position.Square[s][i]);
            kinds[s][i] = static_cast<unsigned char>(position.Kind[s][i]);
        }
        squares[s][n] = tb_NOSQUARE;
        kinds[s][n] = tb_NOPIECE;
    }
    const unsigned enPassant = position.EnPassant == NoEnPassantSquare
                                   ? static_cast<unsigned>(tb_NOSQUARE)
                                   : static_cast<unsigned>(position.EnPassant);
    unsigned info = tb_UNKNOWN, plies = 0;
    if (!tb_probe_hard(side == 0 ? tb_WHITE_TO_MOVE : tb_BLACK_TO_MOVE, enPassant, tb_NOCASTLE,
                       squares[0], squares[1], kinds[0], kinds[1], &info, &plies))
        return TableValueUnknown;
    if (info == tb_DRAW) return 0;
    if (info != tb_WMATE && info != tb_BMATE) return TableValueUnknown;
    // A win in p plies is a mate with the winner's (p + 1) / 2-th move; a loss in p plies
    // (even) comes with the opponent's p / 2-th move.
    const bool moverWins = (info == tb_WMATE) == (side == 0);
    const int moves = static_cast<int>(std::min(plies, 60000u));
    return moverWins ? TableValueUnknown - (moves + 1) / 2 : -(TableValueUnknown - 1) + moves / 2;
}

#endif  // RAVENMOOR_GAVIOTA
