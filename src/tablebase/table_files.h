#pragma once
// The Gaviota table files of a folder: which materials it holds, in which compression scheme,
// and whether each file is whole. The probing library reads the files itself and trusts them;
// a damaged file (cut short by a failed copy, or not a table at all) can crash it, so every
// file is checked here before the library is shown the folder.
//
// A table file is named after its material, the first side's king and men then the second
// side's ("kqk", "krkp"), followed by ".gtb.cp" and the scheme number 1 to 4: "kqk.gtb.cp4".
// It starts with a 40-byte header whose 32-bit field at byte 32 is the header's length; the
// rest of the header is the table of block offsets, 32-bit little-endian numbers that start at
// the header's length, never decrease and end at the file's length.

#include <cstdint>
#include <string>
#include <vector>

constexpr int MaxTableMen = 5;  // the largest tables of the library, kings included

// What a folder holds.
struct TableFolder {
    std::string Folder;                  // where the tables are: the folder or one subfolder
    int Scheme = 0;                      // compression scheme 1..4 of the files used
    std::vector<std::string> Materials;  // the materials of the sound files ("kqk", ...)
    std::vector<std::string> Problems;   // one error line each; no tables are used when any
};

// Looks for table files in `path`, or, when it has none, in its subfolders (a folder holding
// one subfolder per scheme, as the Debian package installs them). Takes the scheme with the most
// files, the higher scheme on a tie, and checks every file of it.
TableFolder FindTableFiles(const std::string& path);

// The counters (first side's pawns, knights, bishops, rooks, queens, then the second side's)
// of a material name such as "krkp"; false for a name that is none.
bool MaterialOfName(const std::string& name, std::int32_t counters[10]);

// Whether the file holds a sound header and block table and ends where the table says.
bool TableFileIsSound(const std::string& file);
