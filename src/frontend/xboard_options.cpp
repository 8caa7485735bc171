#include "frontend/xboard_options.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "book/book_file.h"
#include "driver/game_control.h"
#include "frontend/options.h"
#include "params/parameters.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "shell/text.h"
#include "tablebase/tablebases.h"

// ---- Constants -------------------------------------------------------------------------------

namespace fs = std::filesystem;

namespace {

constexpr int MaxMemory = 1 << 20;       // MB, the largest table size the settings file takes
constexpr int LowestResignValue = 700;   // RESIGN VALUE takes no less (centipawns)
constexpr int HighestResignShown = 30000;  // the settings file's largest value, 300 pawns
constexpr int LowestResignCount = 3;     // RESIGN COUNT takes no less
constexpr int HighestResignCount = 1000;  // the settings file's largest count

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

struct XboardOption {
    const char* Name;
    std::string (*Feature)();                 // the type and values after the name
    // False when the value was refused (the text command's reply on the console says what
    // happened).
    bool (*Apply)(const std::string& value);
};

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

namespace {

// The resign threshold the "Resign" switch turns on again: the one in force before it was
// turned off, or the one "Resign value" set while resigning was off.
int resignValueWhenOn = 0;

}  // namespace

// ---- Private helpers: running a text command for an option -----------------------------------

namespace {

// Runs an option's text command as typed (the command's own checks and replies).
void Run(void (*handler)(const CommandLine&), const std::string& text) {
    handler(CommandLine{text, UpperCase(text)});
}

// A switch value of the GUI: "1" or "0" (xboard), also "true"/"false" and "on"/"off".
bool SwitchValue(const std::string& value, bool& on) {
    const std::string upper = UpperCase(TrimText(value));
    if (upper == "1" || upper == "TRUE" || upper == "ON") {
        on = true;
        return true;
    }
    if (upper == "0" || upper == "FALSE" || upper == "OFF") {
        on = false;
        return true;
    }
    return false;
}

// A switch text command ("OFFERDRAW ON"): true when the switch now holds the wanted state.
bool SwitchOption(const std::string& value, const char* command,
                  void (*handler)(const CommandLine&), const bool& flag) {
    bool on = false;
    if (!SwitchValue(value, on)) return false;
    Run(handler, std::string(command) + (on ? " ON" : " OFF"));
    return flag == on;
}

// A number text command ("RESIGN COUNT 5"): true when the variable now holds the number.
template <typename Number>
bool NumberOption(const std::string& value, const std::string& command,
                  void (*handler)(const CommandLine&), const Number& variable) {
    int number = 0;
    if (!TextToInt(TrimText(value), number)) return false;
    Run(handler, command + " " + std::to_string(number));
    return variable == number;
}

// A refused value: the text command has written its error on the console channel, which an
// xboard GUI does not show; its user is told in a window of the GUI.
void ReportRefusedOption(const std::string& name, const std::string& value) {
    const std::string text = "option " + name + ": the value \"" + value + "\" was refused";
    if (XboardMode.load())
        GuiLine("tellusererror " + text);
    else
        ConsoleLine("Error (wrong value): " + text);
}

// ---- Private helpers: the options ------------------------------------------------------------

bool SetBook(const std::string& value) { return SwitchOption(value, "BOOK", CmdBook, UseBook); }

bool SetBookFile(const std::string& value) {
    const std::string name = TrimBlanks(value);
    BookFileCommand(name);
    return !name.empty() && UseBook && BookFileName == name;
}

int ResignValueWhenOn() {
    if (ResignValue != 0) return ResignValue;
    return resignValueWhenOn >= LowestResignValue ? resignValueWhenOn : LowestResignValue;
}

// "Resign" off keeps the threshold for the day it is turned on again.
bool SetResign(const std::string& value) {
    bool on = false;
    if (!SwitchValue(value, on)) return false;
    if (!on) {
        if (ResignValue != 0) resignValueWhenOn = ResignValue;
        Run(CmdResign, "RESIGN OFF");
        return ResignValue == 0;
    }
    if (ResignValue != 0) return true;
    const int threshold = ResignValueWhenOn();
    Run(CmdResign, "RESIGN VALUE " + std::to_string(threshold));
    return ResignValue == threshold;
}

// The threshold goes through RESIGN VALUE's check; while resigning is off it is kept for the
// "Resign" switch and resigning stays off.
bool SetResignValue(const std::string& value) {
    const bool wasOff = ResignValue == 0;
    if (!NumberOption(value, "RESIGN VALUE", CmdResign, ResignValue)) return false;
    if (wasOff) {
        resignValueWhenOn = ResignValue;
        ResignValue = 0;
        ConsoleLine("resign disabled");
    }
    return true;
}

bool SetResignCount(const std::string& value) {
    return NumberOption(value, "RESIGN COUNT", CmdResign, ResignCount);
}

// No text command sets it: the switch alone.
bool SetResignInBlitz(const std::string& value) {
    if (!SwitchValue(value, ResignInBlitz)) return false;
    ConsoleLine(ResignInBlitz ? "resign in blitz enabled" : "resign in blitz disabled");
    return true;
}

bool SetOfferDraw(const std::string& value) {
    return SwitchOption(value, "OFFERDRAW", CmdOfferDraw, OfferDraw);
}

bool SetAcceptDraw(const std::string& value) {
    return SwitchOption(value, "ACCEPTDRAW", CmdAcceptDraw, AcceptDraw);
}

bool SetProfile(const std::string& value) {
    const std::string name = TrimBlanks(value);
    if (name.empty() || !LoadProfileFrom(name)) return false;
    ConsoleLine("profile load from " + ProfileFileName);
    return true;
}

bool SetTablebaseCache(const std::string& value) {
    return NumberOption(value, "TB CACHE", CmdTablebase, TBCacheSize);
}

bool SetMultiPv(const std::string& value) {
    return NumberOption(value, "MULTIPV", CmdMultiPv, MultiPv);
}

bool SetLimitStrength(const std::string& value) {
    return SwitchOption(value, "STRENGTH", CmdStrength, LimitStrength);
}

bool SetStrengthElo(const std::string& value) {
    return NumberOption(value, "STRENGTH ELO", CmdStrength, StrengthElo);
}

bool ClearHash(const std::string&) {
    ClearHashTablesWithMessage();
    return true;
}

// SAVE INI ALL: "Resign in blitz" is one of the keys the common set leaves out.
bool SaveSettings(const std::string&) {
    if (!WriteSettings(false, true)) return false;
    ConsoleLine("configuration saved to the ini file");
    return true;
}

// ---- Private helpers: their feature texts ----------------------------------------------------

std::string CheckText(bool on) { return std::string("-check ") + (on ? "1" : "0"); }

std::string SpinText(int value, int lowest, int highest) {
    return "-spin " + std::to_string(value) + " " + std::to_string(lowest) + " " +
           std::to_string(std::max(highest, value));
}

std::string BookText() { return CheckText(UseBook); }
std::string BookFileText() { return "-file " + BookFileName; }
std::string ResignText() { return CheckText(ResignValue != 0); }
std::string ResignValueText() {
    return SpinText(ResignValueWhenOn(), LowestResignValue, HighestResignShown);
}
std::string ResignCountText() {
    return SpinText(std::max(ResignCount, LowestResignCount), LowestResignCount,
                    HighestResignCount);
}
std::string ResignInBlitzText() { return CheckText(ResignInBlitz); }
std::string OfferDrawText() { return CheckText(OfferDraw); }
std::string AcceptDrawText() { return CheckText(AcceptDraw); }

// The profiles of the program folder to choose from (LOAD PROFILE reads plain names there),
// with the one in force marked; the protected defaults profile is not offered.
std::string ProfileText() {
    std::set<std::string> names{ProfileFileName};
    std::error_code ec;
    for (fs::directory_iterator it(ProgramFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".cfg") == 0 &&
            name != "defaults.cfg" && name.find("///") == std::string::npos &&
            name.find_first_of("\"\\") == std::string::npos && it->is_regular_file(ec))
            names.insert(name);
    }
    std::string text = "-combo";
    const char* separator = " ";
    for (const std::string& name : names) {
        text += separator + std::string(name == ProfileFileName ? "*" : "") + name;
        separator = " /// ";
    }
    return text;
}

std::string TablebaseCacheText() { return SpinText(TBCacheSize, 1, 64); }
std::string MultiPvText() { return SpinText(MultiPv, 1, HighestMultiPv); }
std::string LimitStrengthText() { return CheckText(LimitStrength); }
std::string StrengthEloText() {
    return SpinText(StrengthElo, LowestStrengthElo, HighestStrengthElo);
}
std::string ButtonText() { return "-button"; }
std::string SaveText() { return "-save"; }

// ---- Private helpers: the option table -------------------------------------------------------

const XboardOption Options[] = {
    {"Book", BookText, SetBook},
    {"Book file", BookFileText, SetBookFile},
    {"Resign", ResignText, SetResign},
    {"Resign value", ResignValueText, SetResignValue},
    {"Resign count", ResignCountText, SetResignCount},
    {"Resign in blitz", ResignInBlitzText, SetResignInBlitz},
    {"Offer draw", OfferDrawText, SetOfferDraw},
    {"Accept draw", AcceptDrawText, SetAcceptDraw},
    {"Profile", ProfileText, SetProfile},
    {"Tablebase cache (MB)", TablebaseCacheText, SetTablebaseCache},
    {"MultiPV", MultiPvText, SetMultiPv},
    {"Limit strength", LimitStrengthText, SetLimitStrength},
    {"Strength (Elo)", StrengthEloText, SetStrengthElo},
    {"Clear hash", ButtonText, ClearHash},
    {"Save settings", SaveText, SaveSettings},
};

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void CmdMemory(const CommandLine& line) {
    int megabytes = 0;
    if (!TextToInt(Word(line.Received, 2), megabytes) || megabytes < 1 || megabytes > MaxMemory ||
        !Word(line.Received, 3).empty()) {
        GuiLine("Error (wrong memory size): " + line.Received);
        return;
    }
    const MemorySplit split = SplitMemory(megabytes, TBCacheSize);
    ConsoleLine("memory " + std::to_string(megabytes) + " MB: " + std::to_string(split.Hash) +
                " MB hash table, " + std::to_string(split.PawnHash) + " MB pawn hash table, " +
                std::to_string(TBCacheSize) + " MB table base cache");
    // A GUI sends the size before every game: tables of the right sizes stay as they are.
    if (split.Hash == Hash && split.PawnHash == PawnHash && !HashTable.empty()) return;
    Hash = split.Hash;
    PawnHash = split.PawnHash;
    AllocateHashTables();
}

void CmdCores(const CommandLine& line) {
    int cores = 0;
    if (!TextToInt(Word(line.Received, 2), cores) || cores < 1 || !Word(line.Received, 3).empty()) {
        GuiLine("Error (wrong number of cores): " + line.Received);
        return;
    }
    CoresAllowed = cores;
    // The search takes every core it is given, up to its limit of threads.
    Threads = std::min(cores, MaxThreads);
    ConsoleLine("cores allowed: " + std::to_string(cores) + " (the search runs on " +
                std::to_string(Threads) + (Threads == 1 ? " thread)" : " threads)"));
}

void CmdEgtPath(const CommandLine& line) {
    const std::string format = Word(line.Upper, 2);
    if (format != "GAVIOTA") {
        GuiLine("Error (unknown tablebase format): " + line.Received);
        return;
    }
    // The folder is the rest of the line after the format word: it may hold blanks.
    const size_t at = line.Upper.find(format, 7);
    const std::string folder = TrimText(line.Received.substr(at + format.size()));
    if (folder.empty()) {
        GuiLine("Error (missing tablebase path): " + line.Received);
        return;
    }
    // A GUI sends the folder before every game: tables set up from it stay.
    if (folder == TBPath && TablebasesAvailable) return;
    TBPath = folder;
    ConsoleLine("new table base path: \"" + TBPath + "\"");
    SetupTablebases();
}

void CmdOption(const CommandLine& line) {
    const std::string rest = TrimText(RestFrom(line.Received, 8, std::string::npos));
    const size_t equals = rest.find('=');
    const std::string name = TrimText(rest.substr(0, equals));
    const std::string value = equals == std::string::npos ? "" : rest.substr(equals + 1);
    for (const XboardOption& option : Options) {
        if (UpperCase(name) != UpperCase(option.Name)) continue;
        if (!option.Apply(value)) ReportRefusedOption(option.Name, value);
        return;
    }
    GuiLine("Error (unknown option): " + line.Received);
}

MemorySplit SplitMemory(int megabytes, int tablebaseCache) {
    const int tables = megabytes - std::max(tablebaseCache, 0);
    const int pawnHash = std::clamp(tables / 16, 1, 32);
    return {std::max(tables - pawnHash, 1), pawnHash};
}

std::vector<std::string> SettingsFeatureLines() {
    std::vector<std::string> lines = {"feature memory=1", "feature smp=1",
                                      "feature egt=\"gaviota\""};
    for (const XboardOption& option : Options)
        lines.push_back("feature option=\"" + std::string(option.Name) + " " + option.Feature() +
                        "\"");
    return lines;
}
