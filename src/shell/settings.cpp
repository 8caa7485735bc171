/*
 * Holds the engine's settings in global variables and moves them to and from ini files through one
 * key table. Resetting, reading, writing, saving and restoring are all loops over that table, so a
 * new row takes part in each of them. After a read, the rules that tie settings together are
 * applied in a separate step, since a preset or a book search can replace values the file gave.
 * File names are built on the program folder, so that folder has to be set before settings are
 * read or written. The log and game numbers can also be stored singly, without writing the other
 * settings.
 */
#include "shell/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/ini_file.h"
#include "shell/system_facts.h"
#include "shell/text.h"

// ---- Constants -------------------------------------------------------------------------------

namespace fs = std::filesystem;

// ---- Types: the key table --------------------------------------------------------------------

namespace {

// Controls writing only: an AllKeys row goes to the file when WriteSettings is asked for all keys,
// while a read looks for every row whatever its value here.
enum class Written { Every, AllKeys };

// One row per key, in the order of a newly written file; exactly one value pointer is set, and
// the default column gives its built-in value (DefaultNumber for numbers and switches,
// DefaultText for texts). Scale: the file holds the value divided by it (FiftyMovesRule in moves,
// ResignValue in pawns). Lowest, Highest: the sane range of the value in the file; a value outside
// counts as missing, so a damaged or mistyped file cannot give a negative table size, a fifty-move
// rule that draws every game or a resignation count that means nothing. NormalOnly: not read from
// the defaults file.
struct SettingKey {
    const char* Section;
    const char* Key;
    int* Number;
    bool* Switch;
    std::string* Text;
    std::atomic<bool>* Flag;
    // In the unit held in memory, not the file's: the 100 of FiftyMovesRule with scale 2 appears
    // in a file as 50.
    int DefaultNumber;
    const char* DefaultText;
    Written When;
    int Scale;
    int Lowest;
    int Highest;
    bool NormalOnly;
};

// Both ends are allowed values and are in the file's unit, before Scale is applied: {10, 500} with
// scale 2 lets 20 to 1000 into memory.
struct Range {
    int Lowest;
    int Highest;
};

// The default is in memory units but the range in file units, so a scaled row mixes the two:
// ResignValue has default 700, scale 100 and range 0 to 300, which admits 0 to 30000 in memory.
constexpr SettingKey Num(const char* section, const char* key, int* value, int defaultValue,
                         Written when, Range range, int scale = 1, bool normalOnly = false) {
    return {section, key,  value, nullptr,      nullptr,       nullptr,   defaultValue,
            nullptr, when, scale, range.Lowest, range.Highest, normalOnly};
}
// The default travels as 0 or 1 in DefaultNumber and ResetSettings turns it back into a bool. The
// full int range is only a filler, as ReadKey checks ranges for numbers alone.
constexpr SettingKey Switch(const char* section, const char* key, bool* value, bool defaultValue,
                            Written when) {
    return {section, key,  nullptr, value,   nullptr, nullptr, defaultValue ? 1 : 0,
            nullptr, when, 1,       INT_MIN, INT_MAX, false};
}
// The default may be empty but not null, because ResetSettings assigns it straight to a
// std::string.
constexpr SettingKey Text(const char* section, const char* key, std::string* value,
                          const char* defaultValue, Written when = Written::Every,
                          bool normalOnly = false) {
    return {section,      key,  nullptr, nullptr, value,   nullptr,   0,
            defaultValue, when, 1,       INT_MIN, INT_MAX, normalOnly};
}
// For a switch that another thread looks at while the engine runs, as the input reader does with
// XboardMode; it is therefore loaded and stored as an atomic.
constexpr SettingKey Flag(const char* section, const char* key, std::atomic<bool>* value,
                          bool defaultValue, Written when) {
    return {section, key,  nullptr, nullptr, nullptr, value, defaultValue ? 1 : 0,
            nullptr, when, 1,       INT_MIN, INT_MAX, false};
}

// Sizes in MB: a table of a terabyte is refused by the memory check anyway.
constexpr Range Megabytes{0, MaxTableMegabytes};
// Log and game numbers start at 1, so a zero or negative number in the file counts as missing.
constexpr Range Counter{1, INT_MAX};

constexpr Written Every = Written::Every;
constexpr Written AllKeys = Written::AllKeys;

// clang-format off
const SettingKey SettingKeys[] = {
    Num("VARIOUS", "Hash", &Hash, 8, Every, Megabytes),
    Num("VARIOUS", "PawnHash", &PawnHash, 2, Every, {1, Megabytes.Highest}),
    Num("VARIOUS", "Threads", &Threads, 1, Every, {1, MaxThreads}),
    Text("VARIOUS", "TBPath", &TBPath, "", Every, true),
    Num("VARIOUS", "TBCacheSize", &TBCacheSize, 1, Every, {1, 64}),
    Switch("VARIOUS", "OfferDraw", &OfferDraw, false, Every),
    Switch("VARIOUS", "AcceptDraw", &AcceptDraw, false, Every),
    Switch("VARIOUS", "CastelingAfterEdit", &CastelingAfterEdit, true, Every),
    Switch("VARIOUS", "MakeBeep", &MakeBeep, false, Every),
    Flag("VARIOUS", "xboard", &XboardMode, false, Every),
    Text("VARIOUS", "Profile", &ProfileFileName, DefaultProfileName),
    Text("VARIOUS", "DefaultLevel", &DefaultLevel, "SD 7"),
    // Any amount: more than the machine has stops the start with the memory guard's error.
    Num("VARIOUS", "MinMem", &MinMem, 2, AllKeys, {0, INT_MAX}),
    Switch("VARIOUS", "AutoKibitz", &AutoKibitz, true, AllKeys),
    // In moves: at least 10, and no game of the history's 1000 half-moves goes beyond 500.
    Num("VARIOUS", "FiftyMovesRule", &FiftyMovesRule, 100, AllKeys, {10, 500}, 2),
    Switch("VARIOUS", "feature_san", &feature_san, false, AllKeys),
    Num("VARIOUS", "OperatorTime", &OperatorTime, 0, AllKeys, {0, 6000}),
    Num("VARIOUS", "MoveOverhead", &MoveOverhead, DefaultMoveOverhead, Every,
        {0, HighestMoveOverhead}),
    Num("VARIOUS", "MultiPV", &MultiPv, 1, AllKeys, {1, HighestMultiPv}),
    Text("VARIOUS", "PieceLetters", &PieceLetters, "PNBRQK", AllKeys),
    Switch("VARIOUS", "LimitStrength", &LimitStrength, false, Every),
    Num("VARIOUS", "StrengthElo", &StrengthElo, DefaultStrengthElo, Every,
        {LowestStrengthElo, HighestStrengthElo}),
    // In pawns: a threshold beyond every mate score could never be reached.
    Num("RESIGN", "ResignValue", &ResignValue, 700, Every, {0, 300}, 100),
    Num("RESIGN", "ResignCount", &ResignCount, 3, Every, {0, 1000}),
    Switch("RESIGN", "ResignInBlitz", &ResignInBlitz, false, AllKeys),
    Switch("LOG", "UseLogfile", &UseLogfile, true, Every),
    Num("LOG", "MaxLogNumber", &MaxLogNumber, 100, Every, Counter),
    Switch("LOG", "AutoSavePGN", &AutoSavePGN, true, Every),
    Switch("LOG", "AutoSaveList", &AutoSaveList, true, Every),
    Num("LOG", "NextLogNumber", &NextLogNumber, 1, AllKeys, Counter, 1, true),
    Num("LOG", "NextGameNumber", &NextGameNumber, 1, AllKeys, Counter, 1, true),
    Text("OUTPUT", "Set", &OutputFlags.Set, "DEFAULT"),
    Num("OUTPUT", "OutputFromPly", &OutputFlags.OutputFromPly, 5, Every, {0, 200}),
    Num("OUTPUT", "PVMaxLength", &OutputFlags.PVMaxLength, 0, Every, {0, 200}),
    Text("OUTPUT", "Notation", &Notation, "SAN"),
    Switch("OUTPUT", "WhiteScore", &OutputFlags.WhiteScore, false, Every),
    Switch("OUTPUT", "MoveNr", &OutputFlags.MoveNr, false, Every),
    Switch("OUTPUT", "Pondermove", &OutputFlags.Pondermove, true, Every),
    Switch("OUTPUT", "PV", &OutputFlags.PV, true, Every),
    Switch("OUTPUT", "Mate", &OutputFlags.Mate, false, Every),
    Switch("OUTPUT", "Depth", &OutputFlags.Depth, true, Every),
    Switch("OUTPUT", "BestMove", &OutputFlags.BestMove, false, Every),
    Switch("OUTPUT", "LastMove", &OutputFlags.LastMove, false, Every),
    Switch("OUTPUT", "FailHL", &OutputFlags.FailHL, false, Every),
    Switch("OUTPUT", "kNs", &OutputFlags.kNs, false, Every),
    Switch("OUTPUT", "UsedTime", &OutputFlags.UsedTime, false, Every),
    Switch("OUTPUT", "Nodes", &OutputFlags.Nodes, false, Every),
    Switch("OUTPUT", "TBHits", &OutputFlags.TBHits, false, Every),
    Switch("OUTPUT", "SearchMove", &OutputFlags.SearchMove, false, AllKeys),
    Text("BOOK", "BookFileName", &BookFileName, "medium.hbk"),
    Switch("BOOK", "UseBook", &UseBook, true, Every),
    Num("BOOK", "BookLearning", &BookLearning, 0, Every, {0, 3}),
    Text("OPENING", "WhiteBookMove", &WhiteBookMove, ""),
    Text("OPENING", "BlackBookMoveOn_a3", &BlackBookMoveOn[0], ""),
    Text("OPENING", "BlackBookMoveOn_b3", &BlackBookMoveOn[1], ""),
    Text("OPENING", "BlackBookMoveOn_c3", &BlackBookMoveOn[2], ""),
    Text("OPENING", "BlackBookMoveOn_d3", &BlackBookMoveOn[3], ""),
    Text("OPENING", "BlackBookMoveOn_e3", &BlackBookMoveOn[4], ""),
    Text("OPENING", "BlackBookMoveOn_f3", &BlackBookMoveOn[5], ""),
    Text("OPENING", "BlackBookMoveOn_g3", &BlackBookMoveOn[6], ""),
    Text("OPENING", "BlackBookMoveOn_h3", &BlackBookMoveOn[7], ""),
    Text("OPENING", "BlackBookMoveOn_a4", &BlackBookMoveOn[8], ""),
    Text("OPENING", "BlackBookMoveOn_b4", &BlackBookMoveOn[9], ""),
    Text("OPENING", "BlackBookMoveOn_c4", &BlackBookMoveOn[10], ""),
    Text("OPENING", "BlackBookMoveOn_d4", &BlackBookMoveOn[11], ""),
    Text("OPENING", "BlackBookMoveOn_e4", &BlackBookMoveOn[12], ""),
    Text("OPENING", "BlackBookMoveOn_f4", &BlackBookMoveOn[13], ""),
    Text("OPENING", "BlackBookMoveOn_g4", &BlackBookMoveOn[14], ""),
    Text("OPENING", "BlackBookMoveOn_h4", &BlackBookMoveOn[15], ""),
    Text("OPENING", "BlackBookMoveOn_Na3", &BlackBookMoveOn[16], ""),
    Text("OPENING", "BlackBookMoveOn_Nc3", &BlackBookMoveOn[17], ""),
    Text("OPENING", "BlackBookMoveOn_Nf3", &BlackBookMoveOn[18], ""),
    Text("OPENING", "BlackBookMoveOn_Nh3", &BlackBookMoveOn[19], ""),
    Text("PGN", "Event", &Event, "?"),
    Text("PGN", "Site", &Site, "?"),
    Text("PGN", "Name", &Name, "opponent"),
    Switch("PGN", "WithEval", &WithEval, false, Every),
};
// clang-format on

// ---- Types: the presets ----------------------------------------------------------------------

// The thinking-line presets; "same" keeps the current WhiteScore.
enum class Keep { Off, On, Same };
// One complete choice of thinking-line output. Set is compared exactly, so the names in the table
// must be in upper case like the text PostProcessSettings passes in.
struct OutputPreset {
    const char* Set;
    const char* Notation;
    Keep WhiteScore;
    bool MoveNr, PV, Pondermove, Mate, Depth, BestMove, LastMove, FailHL, SearchMove, kNs;
    bool UsedTime, Nodes, TBHits;
};
// clang-format off
constexpr OutputPreset OutputPresets[] = {
    {.Set = "ALL", .Notation = "SAN", .WhiteScore = Keep::Same, .MoveNr = true, .PV = true,
     .Pondermove = true, .Mate = true, .Depth = true, .BestMove = true, .LastMove = true,
     .FailHL = true, .SearchMove = true, .kNs = true, .UsedTime = true, .Nodes = true,
     .TBHits = true},
    {.Set = "NONE", .Notation = "CN", .WhiteScore = Keep::Same, .MoveNr = false, .PV = false,
     .Pondermove = false, .Mate = false, .Depth = false, .BestMove = false, .LastMove = false,
     .FailHL = false, .SearchMove = false, .kNs = false, .UsedTime = false, .Nodes = false,
     .TBHits = false},
    {.Set = "DEFAULT", .Notation = "CN", .WhiteScore = Keep::Off, .MoveNr = false, .PV = true,
     .Pondermove = false, .Mate = false, .Depth = false, .BestMove = false, .LastMove = false,
     .FailHL = false, .SearchMove = false, .kNs = false, .UsedTime = false, .Nodes = false,
     .TBHits = false},
    {.Set = "WINBOARD", .Notation = "SAN", .WhiteScore = Keep::Off, .MoveNr = true, .PV = true,
     .Pondermove = true, .Mate = true, .Depth = true, .BestMove = false, .LastMove = true,
     .FailHL = true, .SearchMove = false, .kNs = true, .UsedTime = true, .Nodes = false,
     .TBHits = true},
};
// clang-format on

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

// Every setting receives its built-in value from the key table's default column (ResetSettings,
// run before main), so no value exists twice in the source.

int Hash;
int PawnHash;
int Threads;
std::string TBPath;
int TBCacheSize;
bool OfferDraw;
bool AcceptDraw;
bool CastelingAfterEdit;
bool MakeBeep;
std::string ProfileFileName;
std::string DefaultLevel;
int MinMem;
bool AutoKibitz;
// Counted in half-moves: the built-in 100 stands for 50 moves.
int FiftyMovesRule;
bool feature_san;
int OperatorTime;
int MoveOverhead;
int MultiPv;
bool LimitStrength;
int StrengthElo;
// Six characters, one per piece in the order of the built-in PNBRQK; ReadKey refuses a text of
// another length.
std::string PieceLetters;

// In hundredths of a pawn, and at least 700 once settings have been read.
int ResignValue;
// After a read this is 0 or at least 3; PostProcessSettings raises 1 and 2.
int ResignCount;
bool ResignInBlitz;

int MaxLogNumber;
bool AutoSavePGN;
bool AutoSaveList;
int NextGameNumber;

OutputSelection OutputFlags;
std::string Notation;

std::string BookFileName;
bool UseBook;
int BookLearning;
std::string WhiteBookMove;
// The index is fixed by the key table: 0 to 7 answer a3 to h3, 8 to 15 answer a4 to h4, and 16 to
// 19 answer Na3, Nc3, Nf3 and Nh3.
std::array<std::string, BlackBookMoveCount> BlackBookMoveOn;

std::string Event;
std::string Site;
std::string Name;
bool WithEval;

namespace {

// Stays "." until a folder is set. SetProgramFolder stores it absolute and without a trailing
// slash, except for the root itself, because InProgramFolder adds its own slash.
std::string programFolder = ".";

// Gives every setting its built-in value at program start, so code that runs before the start-up
// sequence (and every unit test) sees the built-in values.
const bool DefaultsInPlace = (ResetSettings(), true);

// ---- Private helpers -------------------------------------------------------------------------

bool FileExists(const std::string& path) {
    // With an error code the query does not throw; a path that cannot be examined, for example
    // under a folder without search permission, is reported as not existing.
    std::error_code ec;
    return fs::exists(path, ec);
}

// The executable's file name with its extension replaced by ".ini" (appended without one).
std::string ExecutableIniName() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    std::string base = ec ? std::string("ravenmoor") : exe.filename().string();
    // Only the last extension goes: "engine.v2.exe" gives "engine.v2.ini". A dot in first place is
    // part of the name, so ".engine" becomes ".engine.ini" rather than a bare ".ini".
    size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    return base + ".ini";
}

// The settings file to read or update in place: the executable-named one, else the fallback
// when only that exists.
std::string ExistingSettingsFileName() {
    // When neither file exists the executable-named one is returned, so an update creates the file
    // under that name.
    std::string primary = SettingsFileName();
    if (FileExists(primary)) return primary;
    std::string fallback = FallbackSettingsFileName();
    return FileExists(fallback) ? fallback : primary;
}

// Zero gives an empty text, so a message without a known cause simply ends after the path.
std::string ErrnoText(int error) {
    return error != 0 ? std::string(" (") + std::strerror(error) + ")" : std::string();
}

// Loads a settings file for an update. A file that exists but cannot be read is not
// overwritten, so lines we could not see are never lost.
bool LoadForUpdate(IniFile& ini, const std::string& path) {
    // Cleared first, so that the message below cannot show the cause of some earlier, unrelated
    // failure.
    errno = 0;
    // A failed load is no obstacle when there is no file: the update then starts from an empty
    // one.
    if (IniLoad(ini, path) || !FileExists(path)) return true;
    ConsoleLine("Error (settings file not written): " + path + ErrnoText(errno));
    return false;
}

bool SaveOrReport(const IniFile& ini) {
    errno = 0;
    if (IniSave(ini)) return true;
    ConsoleLine("Error (settings file not written): " + ini.Path + ErrnoText(errno));
    return false;
}

// The read-only mark is the absence of every write permission bit.
bool IsReadOnly(const std::string& path) {
    // 0222 covers the write bits of owner, group and others: 0444 is read-only, 0464 is not. A
    // missing file is not read-only.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && (info.st_mode & 0222) == 0;
}
// Lifting the mark gives write permission back to the owner alone: 0664 becomes 0444 when marked
// and 0644 when the mark is lifted. A missing file is left alone.
void SetReadOnly(const std::string& path, bool readOnly) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return;
    mode_t mode = info.st_mode & 07777;
    chmod(path.c_str(), readOnly ? (mode & ~0222) : (mode | S_IWUSR));
}

// The value in memory is the fallback for a missing key, so a file with only a few keys changes
// only those.
void ReadKey(const IniFile& ini, const SettingKey& row) {
    if (row.Number) {
        // The fallback is converted to the file's unit, because the result is multiplied by Scale
        // again below; 100 half-moves go in as 50 and come out as 100.
        long long keep = *row.Number / row.Scale;
        int value = IniReadInt(ini, row.Section, row.Key, static_cast<int>(keep));
        // An out-of-range value falls back to the value held, not to the nearest bound: with 100
        // half-moves held, a FiftyMovesRule of 5 in the file gives 100, while 75 gives 150. The
        // product is formed in long long, so scaling cannot overflow before the clamp.
        if (value < row.Lowest || value > row.Highest) value = static_cast<int>(keep);
        *row.Number = static_cast<int>(
            std::clamp<long long>(static_cast<long long>(value) * row.Scale, INT_MIN, INT_MAX));
    } else if (row.Switch) {
        *row.Switch = IniReadBool(ini, row.Section, row.Key, *row.Switch);
    } else if (row.Flag) {
        // A protocol is never switched under a running UCI dialogue: the two flags are
        // never both set.
        bool on = IniReadBool(ini, row.Section, row.Key, row.Flag->load());
        if (!UciMode.load()) row.Flag->store(on);
    } else if (row.Text == &PieceLetters) {
        std::string letters = IniReadString(ini, row.Section, row.Key, PieceLetters);
        // Any other length keeps the letters in memory, so there is always one for each piece.
        if (letters.size() == 6) PieceLetters = UpperCase(letters);
    } else {
        *row.Text = IniReadString(ini, row.Section, row.Key, *row.Text);
    }
}

// The log number the next run is to use: the one after the log in use, unless logging is off.
int NextRunLogNumber() {
    // Held in long long so that adding one to the largest int cannot overflow. With MaxLogNumber
    // 100, log 42 gives 43 and log 100 wraps to 1; with logging off 42 stays 42, since no log has
    // used it.
    long long next = NextLogNumber;
    if (UseLogfile) ++next;
    return next > MaxLogNumber ? 1 : static_cast<int>(next);
}

// The counterpart of ReadKey: numbers are divided by Scale on the way out. The last branch relies
// on each row having exactly one value pointer set.
void WriteKey(IniFile& ini, const SettingKey& row) {
    // The held number names the log in use; saving it would make the next run overwrite it.
    if (row.Number == &NextLogNumber)
        IniWriteInt(ini, row.Section, row.Key, NextRunLogNumber());
    else if (row.Number)
        IniWriteInt(ini, row.Section, row.Key, *row.Number / row.Scale);
    else if (row.Switch)
        IniWriteBool(ini, row.Section, row.Key, *row.Switch);
    else if (row.Flag)
        IniWriteBool(ini, row.Section, row.Key, row.Flag->load());
    else if (row.Text == &PieceLetters)
        IniWrite(ini, row.Section, row.Key, UpperCase(PieceLetters));
    else
        IniWrite(ini, row.Section, row.Key, *row.Text);
}

// The rules a value must follow once it is read, whether it came from the file or was kept.
void PostProcessSettings() {
    if (ProfileFileName.empty()) ProfileFileName = "profile";
    // The key table lets 0 through for this key; it is raised here.
    if (MinMem < 1) MinMem = 1;
    OutputFlags.Set = UpperCase(OutputFlags.Set);
    Notation = UpperCase(Notation);
    // Any notation other than SAN and LAN, including an unknown word, becomes CN.
    if (Notation != "SAN" && Notation != "LAN") Notation = "CN";
    // Runs after the notation check because a preset replaces the notation as well. The single
    // OUTPUT keys therefore count fully only with Set = USER: with DEFAULT, a file that asks for
    // Notation = SAN and Depth on still ends with CN and no depth. ALL and NONE leave WhiteScore
    // as read.
    if (OutputFlags.Set != "USER") ApplyOutputPreset(OutputFlags.Set);
    // The search looks in the current folder, which SetProgramFolder has made the program folder.
    // Its result overrides UseBook in both directions and replaces the word AUTO, so a later write
    // stores the name that was found.
    if (UpperCase(BookFileName) == "AUTO") {
        BookFileName = FindBookFile("hbk");
        UseBook = !BookFileName.empty();
    }
    if (Event.empty()) Event = "?";
    if (Site.empty()) Site = "?";
    if (Name.empty() || Name[0] == '?') Name = "unknown";
    // A count of 0 is left as it is, so only 1 and 2 are raised.
    if (ResignCount == 1 || ResignCount == 2) ResignCount = 3;
    // Compared in memory units: a 5 in the file was read as 500 and becomes 700.
    if (ResignValue < 700) ResignValue = 700;
}

}  // namespace

// ---- Public routines: the program's folder ---------------------------------------------------

bool ResolveProgramFolder() {
    std::string wanted;
    // An environment variable that is set but empty counts as unset, and the folder of the
    // executable is used.
    if (const char* home = std::getenv("RAVENMOOR_HOME"); home && *home) {
        wanted = home;
    } else {
        std::error_code ec;
        wanted = fs::read_symlink("/proc/self/exe", ec).parent_path().string();
    }
    // An unreadable executable link leaves the text empty; that goes straight to the fallback
    // instead of being tried as a folder.
    if (!wanted.empty() && SetProgramFolder(wanted)) return true;
    // Without a usable folder the files are taken from the folder the program was started in.
    std::error_code ec;
    // SetProgramFolder may have stored its folder before the final chdir failed, so both the
    // program folder and the log folder are set anew here.
    programFolder = fs::current_path(ec).string();
    SetLogFolder(programFolder);
    ConsoleLine("Error (program folder not usable): " + wanted);
    return false;
}

bool SetProgramFolder(const std::string& folder) {
    std::error_code ec;
    // The result is not looked at here, as the next call overwrites the error code; whether a
    // usable folder exists is decided by the directory check below.
    fs::create_directories(folder, ec);
    // Made absolute before the chdir, since a relative name would point somewhere else afterwards.
    fs::path absolute = fs::absolute(folder, ec);
    if (ec || !fs::is_directory(absolute, ec)) return false;
    // Normalising removes "." and ".." by text alone, without following links: "/opt/x/../engine/"
    // becomes "/opt/engine/", and the loop below then drops the final slash.
    std::string text = absolute.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    programFolder = text;
    SetLogFolder(programFolder);
    // Moving the process there makes relative file names, and the book search in the current
    // folder, refer to the program folder. Failure is reported although the folder is already
    // stored.
    return chdir(programFolder.c_str()) == 0;
}

const std::string& ProgramFolder() { return programFolder; }

std::string InProgramFolder(const std::string& name) {
    // An absolute name is taken as it stands; with the folder /opt/engine, "my.ini" becomes
    // "/opt/engine/my.ini".
    if (!name.empty() && name[0] == '/') return name;
    return programFolder + "/" + name;
}

std::string ExecutableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Empty when the link cannot be read, which FindProgramFile takes as having no second place to
    // look.
    return ec ? std::string() : exe.parent_path().string();
}

std::string FindProgramFile(const std::string& name) {
    // An empty or absolute name has no folder to be searched in and comes back unchanged.
    if (name.empty() || name[0] == '/') return name;
    const std::string inFolder = InProgramFolder(name);
    std::error_code ec;
    if (fs::exists(inFolder, ec)) return inFolder;
    const std::string executableFolder = ExecutableFolder();
    if (executableFolder.empty()) return inFolder;
    const std::string besideExecutable = executableFolder + "/" + name;
    // The program folder wins when both places hold the file. When neither does, its path is
    // returned all the same, so a non-empty name always yields a path to open or to report.
    return fs::exists(besideExecutable, ec) ? besideExecutable : inFolder;
}

// The name follows the executable, so copies under different names in one program folder keep
// separate settings.
std::string SettingsFileName() { return InProgramFolder(ExecutableIniName()); }

// Does not depend on what the executable is called, so a renamed copy still finds this file when
// it has none of its own.
std::string FallbackSettingsFileName() {
    return InProgramFolder(std::string(ProgramName) + ".ini");
}

std::string DefaultsSettingsFileName() { return InProgramFolder("defaults.ini"); }

// ---- Public routines: the presets ------------------------------------------------------------

void ApplyOutputPreset(const std::string& preset) {
    // Chosen by position: a row inserted before DEFAULT in OutputPresets would change what an
    // unknown name gets.
    const OutputPreset* chosen = &OutputPresets[2];  // DEFAULT
    for (const OutputPreset& p : OutputPresets)
        if (preset == p.Set) chosen = &p;
    OutputSelection& o = OutputFlags;
    // The argument may be OutputFlags.Set itself, as in PostProcessSettings, so the search must be
    // finished before this assignment changes it. An unknown name is replaced by DEFAULT here.
    o.Set = chosen->Set;
    // Each preset puts these two back to the key table's defaults, whatever the file said.
    o.PVMaxLength = 0;
    o.OutputFromPly = 5;
    Notation = chosen->Notation;
    if (chosen->WhiteScore != Keep::Same) o.WhiteScore = chosen->WhiteScore == Keep::On;
    o.MoveNr = chosen->MoveNr;
    o.PV = chosen->PV;
    o.Pondermove = chosen->Pondermove;
    o.Mate = chosen->Mate;
    o.Depth = chosen->Depth;
    o.BestMove = chosen->BestMove;
    o.LastMove = chosen->LastMove;
    o.FailHL = chosen->FailHL;
    o.SearchMove = chosen->SearchMove;
    o.kNs = chosen->kNs;
    o.UsedTime = chosen->UsedTime;
    o.Nodes = chosen->Nodes;
    o.TBHits = chosen->TBHits;
}

// ---- Public routines: reading and writing ----------------------------------------------------

void ResetSettings() {
    // This loop also runs before main, through DefaultsInPlace. That constant has to stay below
    // the settings defined in this file: initialisation follows the order of definition, and a
    // string must be constructed before it is assigned.
    for (const SettingKey& row : SettingKeys) {
        if (row.Number)
            *row.Number = row.DefaultNumber;
        else if (row.Switch)
            *row.Switch = row.DefaultNumber != 0;
        else if (row.Flag)
            row.Flag->store(row.DefaultNumber != 0);
        else
            *row.Text = row.DefaultText;
    }
}

// Does not reset anything first apart from Name and Site: keys missing from the file keep the
// values in memory, so a caller who wants the built-in ones calls ResetSettings before this.
void ReadSettings(bool defaultsMode) {
    std::string path = defaultsMode ? DefaultsSettingsFileName() : ExistingSettingsFileName();
    IniFile ini;
    errno = 0;
    // A missing file is no error and is passed over silently; the message is for one that exists
    // but cannot be loaded.
    if (!IniLoad(ini, path) && FileExists(path))
        ConsoleLine("Error (settings file not read): " + path + ErrnoText(errno));
    // What a missing PGN key keeps: the people and the machine this program runs for.
    Name = UserName();
    Site = ComputerName();
    // Reading the defaults file leaves TBPath and the log and game numbers alone, so going back to
    // defaults does not restart the numbering.
    for (const SettingKey& row : SettingKeys)
        if (!(defaultsMode && row.NormalOnly)) ReadKey(ini, row);
    PostProcessSettings();
}

bool WriteSettings(bool defaultsMode, bool allKeys) {
    // Writes to the executable-named file even when the values were read from the fallback one;
    // once it exists, ExistingSettingsFileName prefers it.
    std::string path = defaultsMode ? DefaultsSettingsFileName() : SettingsFileName();
    // The safe file writer refuses a file without write permission, so the mark has to go before
    // the save.
    if (IsReadOnly(path)) SetReadOnly(path, false);
    IniFile ini;
    bool written = LoadForUpdate(ini, path);
    if (written) {
        if (defaultsMode) IniWrite(ini, "REMARK", "ATTENTION", "Please don't change this file!!!");
        for (const SettingKey& row : SettingKeys)
            if (allKeys || row.When == Written::Every) WriteKey(ini, row);
        written = SaveOrReport(ini);
    }
    // Set even when the write failed, so the defaults file does not stay writable after the mark
    // was lifted above.
    if (defaultsMode) SetReadOnly(path, true);
    return written;
}

// Changes the file only: while log 42 is open, NextLogNumber stays 42 and the file gets 43. Other
// settings changed in memory are not written along with it.
bool AdvanceLogNumber() {
    IniFile ini;
    std::string path = ExistingSettingsFileName();
    if (!LoadForUpdate(ini, path)) return false;
    IniWriteInt(ini, "LOG", "NextLogNumber", NextRunLogNumber());
    return SaveOrReport(ini);
}

void AfterLogSwitch() {
    if (!UseLogfile) {
        if (LogIsOpen()) CloseLog();
        return;
    }
    // Compared before adding, so the number wraps to 1 at MaxLogNumber and cannot overflow. The
    // new number must be in place before the log is opened, and the file is updated last because
    // it stores the number after the one in use.
    NextLogNumber = NextLogNumber >= MaxLogNumber ? 1 : NextLogNumber + 1;
    if (!LogIsOpen()) OpenLog();
    AdvanceLogNumber();
}

// With logging on, the log is closed and reopened so that the new number takes effect at once;
// with logging off only the number changes. The settings file is not touched here.
void RenumberLog(int number) {
    NextLogNumber = number;
    if (!UseLogfile) return;
    CloseLog();
    OpenLog();
}

// Takes the values in table order without their keys: numbers, switches and flags share one list,
// texts go to the other. Numbers are copied in memory units, so no scaling loses a remainder.
SettingValues SaveSettingValues() {
    SettingValues values;
    for (const SettingKey& row : SettingKeys) {
        if (row.Number)
            values.Numbers.push_back(*row.Number);
        else if (row.Switch)
            values.Numbers.push_back(*row.Switch ? 1 : 0);
        else if (row.Flag)
            values.Numbers.push_back(row.Flag->load() ? 1 : 0);
        else
            values.Texts.push_back(*row.Text);
    }
    return values;
}

void RestoreSettingValues(const SettingValues& values) {
    // Two separate positions, one per list, advance in the same row order as SaveSettingValues
    // used. The branches of both loops must therefore stay alike; a list that is too short makes
    // at() throw.
    std::size_t number = 0, text = 0;
    for (const SettingKey& row : SettingKeys) {
        if (row.Number)
            *row.Number = values.Numbers.at(number++);
        else if (row.Switch)
            *row.Switch = values.Numbers.at(number++) != 0;
        else if (row.Flag)
            row.Flag->store(values.Numbers.at(number++) != 0);
        else
            *row.Text = values.Texts.at(text++);
    }
}

bool StoreGameNumber() {
    IniFile ini;
    std::string path = ExistingSettingsFileName();
    if (!LoadForUpdate(ini, path)) return false;
    // Stored exactly as held, unlike the log number, which is moved on by NextRunLogNumber when
    // written.
    IniWriteInt(ini, "LOG", "NextGameNumber", NextGameNumber);
    return SaveOrReport(ini);
}

std::string FindBookFile(const std::string& extension) {
    GuiLine("Automatic opening book search ...");
    std::vector<fs::path> candidates;
    std::error_code ec;
    std::string suffix = "." + extension;
    for (fs::directory_iterator it(fs::current_path(ec), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The length check comes first because the subtraction below would wrap around for a name
        // shorter than the suffix, such as "bk" against ".hbk". The match is case-sensitive.
        if (name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            it->is_regular_file(ec))
            candidates.push_back(it->path());
    }
    // A directory is listed in no particular order; sorting makes the messages and the choice
    // between equal files repeatable.
    std::sort(candidates.begin(), candidates.end());

    std::string kept;
    std::uintmax_t keptSize = 0;
    fs::file_time_type keptTime{};
    for (const fs::path& file : candidates) {
        std::uintmax_t size = fs::file_size(file, ec);
        // A file whose size cannot be read, perhaps because it has just been removed, is passed
        // over without ending the search.
        if (ec) continue;
        fs::file_time_type time = fs::last_write_time(file, ec);
        std::string name = file.filename().string();
        GuiLine("opening book \"" + name + "\" found (size: " + std::to_string(size) + ")");
        // The largest file wins and the newer one among equal sizes: 300 bytes beat 200 whatever
        // their dates. With size and time both equal the first in sorted order stays, as the
        // comparisons are strict. The empty test lets even a file of size 0 be the first choice.
        if (kept.empty() || size > keptSize || (size == keptSize && time > keptTime)) {
            // The bare name is kept, without its folder, so the result is relative to the folder
            // searched.
            kept = name;
            keptSize = size;
            keptTime = time;
        }
    }
    if (kept.empty()) {
        GuiLine("... no book file found!");
        // PostProcessSettings takes the empty name as a sign to switch the book off.
        return "";
    }
    if (UseBook) GuiLine("opening book \"" + kept + "\" will be used");
    return kept;
}
