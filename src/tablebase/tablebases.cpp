#include "tablebase/tablebases.h"

#include <memory>
#include <new>
#include <string>

#include "board/score.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/settings.h"
#include "shell/system_facts.h"
#include "shell/text.h"
#include "tablebase/library.h"
#include "tablebase/table_index.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr int BrightRed = ColourIntensity | ColourRed;
constexpr std::size_t Megabyte = 1 << 20;

// Counter group (0 pawns, 1 knights, 2 bishops, 3 rooks, 4 queens) of each board kind; -1 for
// none and the king.
constexpr int CounterGroup[7] = {-1, 0, 3, 2, 1, 4, -1};

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

bool TablebasesAvailable = false;
int TablebaseMaxMen = 0;

namespace {

// The cache buffer handed to the library (TTBCache), TBCacheSize MB. It is allocated without
// being written, so memory the library does not use costs nothing.
std::unique_ptr<char[]> TTBCache;
std::size_t TTBCacheBytes = 0;

// ---- Private helpers -------------------------------------------------------------------------

void RedLine(const std::string& text) {
    SetConsoleColour(BrightRed);
    ConsoleLine(text);
    SetConsoleColour(BrightWhite);
}

// Makes the cache buffer TBCacheSize MB long and hands it to the library; false when the size
// cannot be had or the library refuses it (it keeps its cache then). A size beyond the free
// memory is not even asked for.
bool HandOverCache() {
    TTBCache.reset();
    TTBCacheBytes = 0;
    const long long available = FreeMemoryMB();
    if (available > 0 && TBCacheSize > available) return false;
    const std::size_t bytes = static_cast<std::size_t>(TBCacheSize) * Megabyte;
    char* buffer = new (std::nothrow) char[bytes];
    if (buffer == nullptr) return false;
    TTBCache.reset(buffer);
    TTBCacheBytes = bytes;
    if (TbSetCache(TTBCache.get(), static_cast<std::int64_t>(bytes)) != 0) return true;
    // The library did not take it: no use keeping it.
    TTBCache.reset();
    TTBCacheBytes = 0;
    return false;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void SetupTablebases() {
    if (TBPath.empty()) {
        TablebasesAvailable = false;
        TablebaseMaxMen = 0;
        Beep(1);
        RedLine("Missing table base path!");
    } else {
        ConsoleLine("Searching for Tablebases ...");
        TablebaseMaxMen = TbFindTables(TBPath.c_str());
        TablebasesAvailable = TablebaseMaxMen > 0;
        if (TablebasesAvailable)
            ConsoleLine("Max. " + std::to_string(TablebaseMaxMen) + " piece Tablebase found.");
        else
            RedLine("no Tablebase files found in " + TBPath);
        if (TablebasesAvailable) {
            if (TBCacheSize <= 0) TBCacheSize = 1;
            if (!HandOverCache())
                ConsoleLine("illegal Tablebase cache size: " + std::to_string(TBCacheSize));
            ConsoleLine("Tablebase access enabled (" + std::to_string(TBCacheSize) + " MB cache)");
        } else {
            RedLine("Tablebase access disabled");
            Beep(1);
        }
    }
    ReadyFlag = true;
}

void ResizeTablebaseCache() {
    if (!TablebasesAvailable) {
        SetupTablebases();
        return;
    }
    if (TBCacheSize <= 0) TBCacheSize = 1;
    if (!HandOverCache())
        ConsoleLine("illegal table base cache size: " + std::to_string(TBCacheSize));
}

std::size_t TablebaseCacheBytes() { return TTBCacheBytes; }

bool ProbeTablebase(int side, int engineSide, int& score) {
    // The library's layout: men counted per side and kind, their squares in three slots a
    // kind, the king in slot 15.
    std::int32_t counters[10] = {};
    std::int32_t squares[2][16] = {};
    for (int s = 0; s < 2; ++s) {
        const auto& list = PieceList[s];
        for (int slot = 2; slot <= PieceCount[s]; ++slot) {
            const int group = CounterGroup[KindOf(Board[list[slot]])];
            if (group < 0) return false;
            std::int32_t& count = counters[5 * s + group];
            if (count == 3) return false;  // more than the library's slots
            squares[s][3 * group + count++] = Square64Of[list[slot]];
        }
        squares[s][15] = Square64Of[list[1]];
    }

    int table = TbTableOf(counters);
    if (table == 0) return false;
    int sideCode = side == White ? 0 : 1;
    const std::int32_t* first = squares[0];
    const std::int32_t* second = squares[1];
    int exchanged = 0;
    if (table < 0) {
        table = -table;
        sideCode = 1 - sideCode;
        first = squares[1];
        second = squares[0];
        exchanged = 1;
    }
    if (TbCanProbe(table, sideCode) == 0) return false;

    const int enPassant =
        EpKeyIndex[Ply] != 0 ? Square64Of[EnPassantSquare[Ply]] : NoEnPassantSquare;
    const std::int32_t index =
        TbPositionIndex(table, sideCode, first, second, enPassant, exchanged);
    const int value = TbProbe(table, sideCode, index);
    if (value == TableValueUnknown) return false;
    if (value > 0)
        score = MateScore - 2 * (TableValueUnknown - value) - 1;
    else if (value < 0)
        score = 2 * (value + TableValueUnknown - 1) + 2 - MateScore;
    else
        // Drawn: a point less for every man the engine has besides its king, the same whichever
        // side is to move. With a bare king this is 0, which the search makes its draw score.
        score = engineSide == 0 ? 0 : 1 - PieceCount[SideIndex(engineSide)];
    return true;
}

void ResetTablebases() {
    TablebasesAvailable = false;
    TablebaseMaxMen = 0;
    TTBCache.reset();
    TTBCacheBytes = 0;
}
