/*
 * Parses and edits settings text held as a list of lines. IniLoad fills the list, the read and
 * write routines search it afresh on each call, and changes reach the disk only through IniSave.
 * Every lookup goes through FindKey, which narrows the search to one section with FindSection and
 * then tests its lines with KeyName. Line indexes are therefore valid only until the next
 * insertion, and none is kept between calls.
 */
#include "shell/ini_file.h"

#include <cctype>
#include <charconv>
#include <fstream>

#include "shell/safe_file.h"
#include "shell/text.h"

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The casts to unsigned char are needed because std::toupper is undefined for negative values,
// which a plain char above 127 can be.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::toupper(x) != std::toupper(y)) return false;
    }
    return true;
}

// The section name of a "[name]" line, or false for any other line.
bool SectionName(const std::string& line, std::string& name) {
    std::string t = TrimBlanks(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
    name = TrimBlanks(t.substr(1, t.size() - 2));
    return true;
}

// The key of a "key=value" line and where its value starts; false for other lines.
bool KeyName(const std::string& line, std::string& key, size_t& valueStart) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    std::string t = TrimBlanks(line.substr(0, eq));
    // A commented-out setting such as "; Hash=64" is no key, so a write leaves it alone. The first
    // "=" splits the line: "a=b=c" gives key "a" and value "b=c".
    if (t.empty() || t[0] == ';' || t[0] == '[') return false;
    key = t;
    valueStart = eq + 1;
    return true;
}

// Line range [begin, end) of a section's body; false when the section is missing.
bool FindSection(const IniFile& ini, const std::string& section, size_t& begin, size_t& end) {
    std::string name;
    for (size_t i = 0; i < ini.Lines.size(); ++i) {
        // The first section of that name wins; a later one with the same name is not searched.
        if (!SectionName(ini.Lines[i], name) || !SameName(name, section)) continue;
        begin = i + 1;
        end = begin;
        while (end < ini.Lines.size() && !SectionName(ini.Lines[end], name)) ++end;
        return true;
    }
    return false;
}

// Index of the key's line inside the section, or -1.
long FindKey(const IniFile& ini, const std::string& section, const std::string& key) {
    size_t begin, end, valueStart;
    if (!FindSection(ini, section, begin, end)) return -1;
    std::string name;
    for (size_t i = begin; i < end; ++i)
        if (KeyName(ini.Lines[i], name, valueStart) && SameName(name, key))
            return static_cast<long>(i);
    return -1;
}

// Accepts a whole int and nothing else: "12x" fails because ptr stops before the end, and a number
// too large for int fails through ec. The value may be changed even on failure, so callers use it
// only after true.
bool ParseInt(const std::string& text, int& value) {
    std::string t = TrimBlanks(text);
    // std::from_chars takes a minus sign but no plus sign.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return false;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && ptr == t.data() + t.size();
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

bool IniLoad(IniFile& ini, const std::string& path) {
    // Set before the file is opened, so IniSave has its target even when loading fails.
    ini.Path = path;
    ini.Lines.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode keeps the carriage return of a CR LF line end; IniSave writes bare line
        // feeds.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ini.Lines.push_back(line);
    }
    return !in.bad();
}

bool IniSave(const IniFile& ini) {
    std::string text;
    for (const std::string& line : ini.Lines) text += line + '\n';
    return WriteFileSafely(ini.Path, text, FileWrite::Replace).Ok;
}

bool IniFind(const IniFile& ini, const std::string& section, const std::string& key,
             std::string& value) {
    long i = FindKey(ini, section, key);
    if (i < 0) return false;
    std::string name;
    size_t valueStart = 0;
    // FindKey has already matched this line, so the call cannot fail and serves only to set
    // valueStart.
    KeyName(ini.Lines[static_cast<size_t>(i)], name, valueStart);
    value = TrimBlanks(ini.Lines[static_cast<size_t>(i)].substr(valueStart));
    return true;
}

int IniReadInt(const IniFile& ini, const std::string& section, const std::string& key, int keep) {
    std::string text;
    int value = 0;
    if (!IniFind(ini, section, key, text) || !ParseInt(text, value)) return keep;
    return value;
}

bool IniReadBool(const IniFile& ini, const std::string& section, const std::string& key,
                 bool keep) {
    std::string text;
    int value = 0;
    if (!IniFind(ini, section, key, text) || !ParseInt(text, value)) return keep;
    return value != 0;
}

std::string IniReadString(const IniFile& ini, const std::string& section, const std::string& key,
                          const std::string& keep) {
    std::string text;
    return IniFind(ini, section, key, text) ? text : keep;
}

void IniWrite(IniFile& ini, const std::string& section, const std::string& key,
              const std::string& value) {
    std::string line = key + "=" + value;
    long i = FindKey(ini, section, key);
    // This is the line IniFind reads, so a written value is found again even when the key occurs
    // twice.
    if (i >= 0) {
        ini.Lines[static_cast<size_t>(i)] = line;
        return;
    }
    size_t begin, end;
    if (!FindSection(ini, section, begin, end)) {
        ini.Lines.push_back("[" + section + "]");
        ini.Lines.push_back(line);
        return;
    }
    // Insert after the section's last non-empty line, so a blank separator line stays last.
    size_t at = end;
    while (at > begin && TrimBlanks(ini.Lines[at - 1]).empty()) --at;
    ini.Lines.insert(ini.Lines.begin() + static_cast<long>(at), line);
}

void IniWriteInt(IniFile& ini, const std::string& section, const std::string& key, int value) {
    IniWrite(ini, section, key, std::to_string(value));
}

void IniWriteBool(IniFile& ini, const std::string& section, const std::string& key, bool value) {
    IniWrite(ini, section, key, value ? "1" : "0");
}
