#include "records/position_check.h"

#include "board/fen.h"
#include "records/analyze_files.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// Every set-up clears the hash tables, which costs little when they are this small (MB).
constexpr int CheckTableSize = 1;

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

// Small hash tables for the life of a check; the sizes in force before come back afterwards.
class SmallHashTables {
public:
    SmallHashTables() : hash_(Hash), pawnHash_(PawnHash) { Resize(CheckTableSize, CheckTableSize); }
    ~SmallHashTables() { Resize(hash_, pawnHash_); }
    SmallHashTables(const SmallHashTables&) = delete;
    SmallHashTables& operator=(const SmallHashTables&) = delete;

private:
    int hash_, pawnHash_;
    static void Resize(int hash, int pawnHash) {
        Hash = hash;
        PawnHash = pawnHash;
        AllocateHashTables();
    }
};

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void CheckCommand(const std::string& received) {
    const std::string type = UpperCase(GetWord(received, ' ', 2));
    // The arguments follow "CHECK", a blank, the three-letter type and a blank.
    std::string arguments = received.size() > 10 ? received.substr(10) : "";
    std::string fileName, numberWord;
    const std::size_t closing =
        arguments.empty() || arguments[0] != '"' ? std::string::npos : arguments.find('"', 1);
    if (closing != std::string::npos) {
        fileName = arguments.substr(1, closing - 1);
        numberWord = GetWord(TrimText(arguments.substr(closing + 1, 99)), ' ', 1);
    } else {
        if (!arguments.empty() && arguments[0] == '"') arguments.erase(0, 1);
        arguments = TrimText(arguments);
        fileName = GetWord(arguments, ' ', 1);
        numberWord = GetWord(arguments, ' ', 2);
    }
    int number = -1;
    if (!TextToInt(TrimText(numberWord), number)) number = -1;
    if (type == "EPD")
        RunPositionCheck(FileKind::Epd, TrimText(fileName), number);
    else if (type == "FEN")
        RunPositionCheck(FileKind::Fen, TrimText(fileName), number);
    else
        ConsoleLine("Error (unknown command): " + received);
}

void RunPositionCheck(FileKind kind, const std::string& name, int number) {
    SmallHashTables smallTables;
    ResetLoadedFile();
    int errors = 0, warnings = 0;
    AnalyzeOutput out;
    if (!out.Create(kind, name, {AnalyzeFile::Sound, AnalyzeFile::Faulty, AnalyzeFile::Error}))
        return;
    bool summary = true;
    if (number >= 1) {
        summary = LoadFilePosition(kind, name, number);
        if (summary) out.RecordPosition(errors, warnings);
    } else {
        summary = ForEachFilePosition(kind, name, [&] {
            out.RecordPosition(errors, warnings);
            return true;
        });
    }
    if (summary) {
        out.ErrorSummary(errors, warnings);
        out.Commit({AnalyzeFile::Result});
    } else {
        // No check took place: the sound and faulty files stay empty, and no error file
        // claims a result.
        out.Commit({AnalyzeFile::Result, AnalyzeFile::Error});
    }
}
