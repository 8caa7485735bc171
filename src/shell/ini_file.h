#pragma once
// INI-style text files (the settings file and the engine profile share the format): sections
// in square brackets and key=value lines. The file is held as its lines, so a write replaces a
// key in place and keeps every other line, comments included.

#include <string>
#include <vector>

struct IniFile {
    std::string Path;                // file name as given (relative names: the program's folder)
    std::vector<std::string> Lines;  // the file's lines without line ends
};

// Reads the whole file. False when it does not exist or cannot be read (Lines is then empty).
bool IniLoad(IniFile& ini, const std::string& path);
// Writes every line back, the whole file at once (shell/safe_file.h): a kill or a full disk
// leaves the old file. False (errno set) when the file cannot be written.
bool IniSave(const IniFile& ini);

// The value of a key, or false when the section or key is missing. Section and key names are
// compared without regard to case; the value is taken as it stands after the "=".
bool IniFind(const IniFile& ini, const std::string& section, const std::string& key,
             std::string& value);
// A whole number; `keep` when the key is missing or its value is not a whole number.
int IniReadInt(const IniFile& ini, const std::string& section, const std::string& key, int keep);
// A switch: any whole number other than 0 is on; `keep` when missing or not a number.
bool IniReadBool(const IniFile& ini, const std::string& section, const std::string& key, bool keep);
// A text; `keep` when the key is missing.
std::string IniReadString(const IniFile& ini, const std::string& section, const std::string& key,
                          const std::string& keep);

// Sets a key: replaced in place when present, otherwise appended at the end of its section,
// and the section is appended at the end of the file when it is missing.
void IniWrite(IniFile& ini, const std::string& section, const std::string& key,
              const std::string& value);
void IniWriteInt(IniFile& ini, const std::string& section, const std::string& key, int value);
void IniWriteBool(IniFile& ini, const std::string& section, const std::string& key, bool value);
