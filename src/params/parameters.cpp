// Resetting the engine parameters and reading and writing the engine profile. The profile is an
// INI-style file; every parameter is found through the ProfileKeys table, so the file layout,
// the defaults and the key names cannot drift apart.

#include "params/parameters.h"

#include <charconv>
#include <climits>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "shell/channels.h"
#include "shell/ini_file.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Constants -------------------------------------------------------------------------------

namespace fs = std::filesystem;

namespace {

const char* const DefaultsProfileName = "defaults.cfg";

// ---- Private helpers -------------------------------------------------------------------------

// A profile name is a plain file name: a name with a folder part would let a command (or a
// GUI) read or overwrite files outside the program's folder.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

// Whether `name` is a plain file name; any other is refused with an error line.
bool ProfileNameAccepted(const std::string& name) {
    if (IsPlainFileName(name)) return true;
    ConsoleLine("Error (invalid profile file name): " + name);
    return false;
}

// A profile value: decimal with an optional sign, or hexadecimal behind "0x" or "0X". False
// for anything else and for numbers beyond 32 bits, so the parameter keeps its value.
bool ParseProfileNumber(const std::string& rawText, std::int32_t& value) {
    std::string text = TrimBlanks(rawText);
    int base = 10;
    size_t start = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        start = 2;
        if (text[2] == '-' || text[2] == '+') return false;
    } else if (!text.empty() && text[0] == '+') {
        start = 1;
    }
    if (start >= text.size()) return false;
    long long number = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, number, base);
    if (ec != std::errc() || end != last || number < INT_MIN || number > INT_MAX) return false;
    value = static_cast<std::int32_t>(number);
    return true;
}

void ReadProfileKeys(const IniFile& ini) {
    std::string text;
    for (const ProfileKey& row : ProfileKeys) {
        std::int32_t number = 0;
        if (!IniFind(ini, row.Section, row.Key, text) || !ParseProfileNumber(text, number))
            continue;
        if (number < row.Range.Lowest || number > row.Range.Highest) continue;
        if (row.IntValue != nullptr)
            *row.IntValue = number;
        else
            *row.BoolValue = number != 0;
    }
}

void WriteProfileKeys(IniFile& ini) {
    for (const ProfileKey& row : ProfileKeys) {
        if (row.IntValue != nullptr)
            IniWriteInt(ini, row.Section, row.Key, *row.IntValue);
        else
            IniWriteBool(ini, row.Section, row.Key, *row.BoolValue);
    }
}

// An optional plain file name puts that profile in force for `transfer`; a failed transfer keeps
// the earlier name, so a later command still targets it.
bool TransferProfile(const std::string& name, bool (*transfer)(ProfileKind)) {
    if (!name.empty() && !ProfileNameAccepted(name)) return false;
    const std::string previous = ProfileFileName;
    if (!name.empty()) ProfileFileName = name;
    if (!transfer(ProfileKind::Normal)) {
        ProfileFileName = previous;
        return false;
    }
    return true;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void ResetParameters() {
    for (const ProfileKey& row : ProfileKeys) {
        if (row.IntValue != nullptr)
            *row.IntValue = row.Default;
        else
            *row.BoolValue = row.Default != 0;
    }
}

void SwitchAdditionsOff() {
    for (const ProfileKey& row : ProfileKeys) {
        const std::string_view section = row.Section;
        if (row.BoolValue != nullptr && (section == "SEARCH ADDITIONS" || section == "EVAL ADDITIONS"))
            *row.BoolValue = false;
    }
}

void ResetVersionText() { VersionText = "1.0"; }

bool ReadProfile(ProfileKind which, bool* found) {
    if (found != nullptr) *found = false;
    if (which == ProfileKind::Normal && !ProfileNameAccepted(ProfileFileName)) return false;
    const std::string path = ProfileReadPath(which);
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) {
        if (which == ProfileKind::Normal) {
            ConsoleLine("> Engine profile \"" + ProfileFileName +
                        "\" not found! Set all values to default values.");
            ConsoleLine(" ");
        }
        ResetParameters();
        return true;
    }
    // Anything but a regular file (a folder, a pipe that would block) counts as unreadable.
    IniFile ini;
    if (status.type() != fs::file_type::regular || !IniLoad(ini, path)) {
        ConsoleLine("Error (can't read engine profile): " + path);
        return false;
    }
    ReadProfileKeys(ini);
    if (which == ProfileKind::Normal)
        VersionText = IniReadString(ini, "VERSION", "Version", VersionText);
    if (found != nullptr) *found = true;
    return true;
}

bool WriteProfile(ProfileKind which) {
    if (which == ProfileKind::Normal && !ProfileNameAccepted(ProfileFileName)) return false;
    const std::string path = ProfilePath(which);
    const std::string failure = "Error (can't write engine profile): " + path;
    IniFile ini;
    ini.Path = path;
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (status.type() != fs::file_type::not_found) {
        // An existing file keeps its other lines, so it must be read first; one that cannot be
        // read is left alone rather than replaced by a file that lost them.
        if (status.type() != fs::file_type::regular || !IniLoad(ini, path)) {
            ConsoleLine(failure);
            return false;
        }
        const fs::perms write =
            fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        if ((status.permissions() & write) == fs::perms::none) {
            fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
            if (ec) {
                ConsoleLine(failure);
                return false;
            }
        }
    }
    if (which == ProfileKind::Defaults)
        IniWrite(ini, "REMARK", "ATTENTION", "Please don't change this file!!!");
    IniWrite(ini, "VERSION", "Version", VersionText);
    WriteProfileKeys(ini);
    if (!IniSave(ini)) {
        ConsoleLine(failure);
        return false;
    }
    return true;
}

std::string ProfilePath(ProfileKind which) {
    return InProgramFolder(which == ProfileKind::Defaults ? DefaultsProfileName : ProfileFileName);
}

std::string ProfileReadPath(ProfileKind which) {
    return which == ProfileKind::Defaults ? ProfilePath(which) : FindProgramFile(ProfileFileName);
}

void ValueDefaultReset() {
    PawnValue = 100;
    KnightValue = 300;
    BishopValue = 305;
    RookValue = 500;
    QueenValue = 900;
    EndgameValue = 2700;
    BonusPV = 500;
    BonusKiller1 = 250;
    BonusKiller2 = 150;
    Razor_Margin = 1000;
    Futil_Margin = 600;
    Extd_Futil_Margin = 350;
    MaxExtensions = 19;
    PlysAfterMate = 3;
    AbortBy1RootMove = 7;
    LazyEvalMG = 400;
    LazyEvalEG = 350;
    MgPosFactor = 50;
    EgPosFactor = 50;
}

bool SaveProfileAs(const std::string& name) { return TransferProfile(name, WriteProfile); }

bool LoadProfileFrom(const std::string& name, bool* found) {
    if (found != nullptr) *found = false;
    if (!name.empty() && !ProfileNameAccepted(name)) return false;
    const std::string previous = ProfileFileName;
    if (!name.empty()) ProfileFileName = name;
    if (!ReadProfile(ProfileKind::Normal, found)) {
        ProfileFileName = previous;
        return false;
    }
    return true;
}

bool SaveDefaults() {
    // Both files are attempted, so one that cannot be written does not keep the other old.
    const bool settingsSaved = WriteSettings(true, true);
    const bool profileSaved = WriteProfile(ProfileKind::Defaults);
    return settingsSaved && profileSaved;
}

bool LoadDefaults() {
    ReadSettings(true);
    return ReadProfile(ProfileKind::Defaults);
}
