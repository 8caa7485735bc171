/*
 * Picks the one folder and compression scheme whose table files the probing library will use,
 * judging the files by name first and by header second. FindTableFiles scans the given folder, and
 * its direct subfolders only when it holds no table files itself; scheme sets are never mixed.
 * Names pass through MaterialOfName, and the files of the winning scheme then go through
 * TableFileIsSound. Failures come back as texts in Problems, not as exceptions, and TbFindTables
 * uses no tables when there is even one.
 */
#include "tablebase/table_files.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

// ---- Constants -------------------------------------------------------------------------------

namespace fs = std::filesystem;

namespace {

constexpr int Schemes = 4;                 // ".gtb.cp1" .. ".gtb.cp4"
constexpr const char* Suffix = ".gtb.cp";  // between the material and the scheme number
constexpr std::size_t HeaderFields = 40;   // bytes before the block offsets
constexpr std::size_t LengthField = 32;    // where the header's length is kept
// The library copies a folder into a buffer of 1024 characters together with a file name, and
// it reads ";" as the end of one folder and the start of the next.
constexpr std::size_t MaxFolderLength = 900;

// ---- Types -----------------------------------------------------------------------------------

// The table files of one folder, by scheme: [scheme - 1] = (material, file) pairs.
using FilesByScheme = std::array<std::vector<std::pair<std::string, std::string>>, Schemes>;

// ---- Private helpers -------------------------------------------------------------------------

// The material and scheme of a table file name; false for any other name.
bool ParseTableFileName(const std::string& name, std::string& material, int& scheme) {
    const std::size_t at = name.rfind(Suffix);
    // Exactly one character may follow the suffix: in "krk.gtb.cp4" the suffix starts at 3 and is
    // 7 long, and 3 + 7 + 1 is the name's length of 11.
    if (at == std::string::npos || at + std::string(Suffix).size() + 1 != name.size()) return false;
    scheme = name.back() - '0';
    if (scheme < 1 || scheme > Schemes) return false;
    material = name.substr(0, at);
    std::int32_t counters[10];
    return MaterialOfName(material, counters);
}

// On an error the files gathered so far are returned, so the caller has to look at `error` to tell
// a partial list from a whole one.
FilesByScheme ScanFolder(const fs::path& folder, std::error_code& error) {
    FilesByScheme files;
    fs::directory_iterator entries(folder, error);
    if (error) return files;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        if (error) return files;
        // An entry whose type cannot be read is skipped; its error is kept apart so that it does
        // not count as a failure of the whole folder.
        std::error_code ignored;
        if (!entries->is_regular_file(ignored)) continue;
        std::string material;
        int scheme;
        const std::string name = entries->path().filename().string();
        if (ParseTableFileName(name, material, scheme))
            files[scheme - 1].emplace_back(material, entries->path().string());
    }
    return files;
}

// The scheme with the most files, the higher on a tie; 0 when there are none.
int BestScheme(const FilesByScheme& files) {
    int best = 0;
    for (int scheme = 1; scheme <= Schemes; ++scheme)
        if (!files[scheme - 1].empty() &&
            (best == 0 || files[scheme - 1].size() >= files[best - 1].size()))
            best = scheme;
    return best;
}

// Reads a little-endian number whatever the host's byte order: 30 00 00 00 (hex) gives 48. The
// bytes are widened before the shift, since shifting a promoted int by 24 could reach its sign
// bit.
std::uint32_t Read32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

TableFolder FindTableFiles(const std::string& path) {
    TableFolder found;
    if (path.find(';') != std::string::npos) {
        found.Problems.push_back("Error (a table base path may not hold \";\"): " + path);
        return found;
    }
    if (path.size() > MaxFolderLength) {
        found.Problems.push_back("Error (table base path too long): " + path);
        return found;
    }
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // The status call reports through `error` instead of throwing; a path that is empty or whose
    // status cannot be determined also ends here.
    if (!fs::exists(status)) {
        found.Problems.push_back("Error (table base folder not found): " + path);
        return found;
    }
    if (!fs::is_directory(status)) {
        found.Problems.push_back("Error (table base path is not a folder): " + path);
        return found;
    }
    FilesByScheme files = ScanFolder(path, error);
    if (error) {
        found.Problems.push_back("Error (table base folder not readable): " + path);
        return found;
    }
    found.Folder = path;
    found.Scheme = BestScheme(files);

    // No tables here: a folder of scheme folders, such as Debian's /usr/share/gaviotatb.
    if (found.Scheme == 0) {
        std::vector<fs::path> subfolders;
        for (fs::directory_iterator entries(path, error);
             !error && entries != fs::directory_iterator(); entries.increment(error)) {
            std::error_code ignored;
            if (entries->is_directory(ignored)) subfolders.push_back(entries->path());
        }
        // Directory order is unspecified. Sorting makes the choice repeatable: with equal file
        // counts and equal schemes the first path stays.
        std::sort(subfolders.begin(), subfolders.end());
        for (const fs::path& subfolder : subfolders) {
            std::error_code ignored;
            FilesByScheme inside = ScanFolder(subfolder, ignored);
            const int scheme = BestScheme(inside);
            if (scheme == 0) continue;
            // More files win, then the higher scheme. The test for 0 must come first, because it
            // keeps files[found.Scheme - 1] from being indexed with -1.
            if (found.Scheme == 0 || inside[scheme - 1].size() > files[found.Scheme - 1].size() ||
                (inside[scheme - 1].size() == files[found.Scheme - 1].size() &&
                 scheme > found.Scheme)) {
                // These three change together: later comparisons and the final list read `files`
                // through found.Scheme.
                files = inside;
                found.Scheme = scheme;
                found.Folder = subfolder.string();
            }
        }
    }
    if (found.Scheme == 0) return found;

    auto& chosen = files[found.Scheme - 1];
    // Orders by material, then by path, so Materials and Problems come out in the same order on
    // each run.
    std::sort(chosen.begin(), chosen.end());
    for (const auto& [material, file] : chosen) {
        if (TableFileIsSound(file))
            found.Materials.push_back(material);
        else
            found.Problems.push_back("Error (damaged table base file): " + file);
    }
    return found;
}
// Fills the counters in the order TbTableOf expects, the first king's men in 0 to 4 and the
// second's in 5 to 9: "krpkr" sets counters 3, 0 and 8 to 1. When it returns false the counters
// may be partly filled.
bool MaterialOfName(const std::string& name, std::int32_t counters[10]) {
    std::fill(counters, counters + 10, 0);
    if (name.size() < 3 || name.size() > static_cast<std::size_t>(MaxTableMen) || name[0] != 'k')
        return false;
    int side = 0;
    for (std::size_t i = 1; i < name.size(); ++i) {
        const char c = name[i];
        if (c == 'k') {
            // The second king switches to the other side; a third one makes the name invalid.
            if (++side > 1) return false;
            continue;
        }
        const std::size_t kind = std::string("pnbrq").find(c);
        if (kind == std::string::npos) return false;
        if (++counters[5 * side + kind] > 3) return false;
    }
    return side == 1;
}

// Checks the header and the block offsets against the file's size without reading the blocks, so
// damage inside a block goes unnoticed, while a file cut short fails.
bool TableFileIsSound(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // Offsets have 32 bits, which bounds the size from above. A failed tellg gives -1 and is
    // refused by the lower bound.
    if (size < static_cast<std::streamoff>(HeaderFields + 8) || size > 0xffffffffLL) return false;
    std::array<unsigned char, HeaderFields> fields;
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(fields.data()), fields.size())) return false;
    const std::uint32_t headerLength = Read32(&fields[LengthField]);
    // At least two offsets: the start and the end of one block.
    if (headerLength < HeaderFields + 8 || headerLength > size ||
        (headerLength - HeaderFields) % 4 != 0)
        return false;
    // The length checks above keep this at 8 bytes or more and a multiple of 4, so each Read32
    // below stays inside the vector.
    std::vector<unsigned char> table(headerLength - HeaderFields);
    if (!in.read(reinterpret_cast<char*>(table.data()), table.size())) return false;
    std::uint32_t previous = headerLength;
    // The first offset must point right behind the header and none may go backwards; equal
    // neighbours pass. With a header of 48 bytes and one block of 1000, the offsets are 48 and
    // 1048.
    for (std::size_t i = 0; i < table.size(); i += 4) {
        const std::uint32_t offset = Read32(&table[i]);
        if (i == 0 ? offset != headerLength : offset < previous) return false;
        previous = offset;
    }
    // The last offset is the end of the last block and has to meet the end of the file exactly.
    return previous == static_cast<std::uint32_t>(size);
}
