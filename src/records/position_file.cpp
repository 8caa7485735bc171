/*
 * Finds one position line in a FEN or EPD file, sets it up as the game and turns the solution
 * moves of an EPD record into lists of standard SAN. LoadFilePosition drives this: it counts
 * through the lines, notes the place in LoadedFile, calls SetUpGame and then ParseEpdSolutions,
 * which needs the new position on the board to check the moves. Faults travel through the shared
 * FenError and FenWarning, which are cleared at the start of a load and keep just the latest text.
 */
#include "records/position_file.h"

#include <cerrno>
#include <vector>

#include "board/fen.h"
#include "board/notation.h"
#include "board/position.h"
#include "driver/game.h"
#include "records/record_file.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// Counted from just behind the opcode, before the closing ";" is looked for.
constexpr std::size_t MaxOperandLength = 255;
// Lines this long or longer are no EPD records any more, whatever they set up (the STS records
// of v4, with their long comments, run to some 370 characters).
constexpr std::size_t LongLine = 1024;

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

LoadedFileState LoadedFile;
std::string BestMoveList;
std::string AvoidMoveList;

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The blank-separated words of a text, empty fields left out.
std::vector<std::string> WordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // The added blank flushes the last word, so "e4  d4" gives "e4" and "d4".
    for (char c : text + " ") {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// Checks the moves of one operation against the legal moves of the position; appends their
// standard SAN to `list`. True when a warning was raised.
bool ReadSolutionMoves(const std::string& operand, const char* unknownText, std::string& list) {
    bool warned = false;
    for (const std::string& word : WordsOf(operand)) {
        std::string coordinate;
        const int index = ParseMoveText(word, coordinate);
        if (index < 0) {
            FenWarning = std::string(unknownText) + " \"" + word + "\"";
            GuiLine("WARNING: " + FenWarning);
            warned = true;
            continue;
        }
        const std::string san = MoveTextTable[index].San;
        // A move that is recognised but spelled differently raises a warning, yet still joins the
        // list in its standard spelling, the form in which IsSolved compares it.
        if (word != san) {
            FenWarning =
                "wrong SAN notation \"" + word + "\" - the correct notation should be: " + san;
            GuiLine("WARNING: " + FenWarning);
            warned = true;
        }
        list += (list.empty() ? "" : " ") + san;
    }
    return warned;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void ResetLoadedFile() { LoadedFile = LoadedFileState{}; }

// A dot in a folder name does not count: for "suites/v1.2/wac" and "epd" the search starts at
// index 12, finds none in "wac" and gives "suites/v1.2/wac.epd".
std::string WithDefaultExtension(const std::string& name, const std::string& extension) {
    std::string result = TrimText(name);
    const std::size_t slash = result.rfind('/');
    const std::size_t lastPart = slash == std::string::npos ? 0 : slash + 1;
    if (!extension.empty() && result.find('.', lastPart) == std::string::npos)
        result += "." + extension;
    return result;
}

std::string ProgramPath(const std::string& name) { return InProgramFolder(name); }

bool LoadFilePosition(FileKind kind, const std::string& name, int n) {
    FenError.clear();
    FenWarning.clear();
    if (n < 1) n = 1;
    LoadedFile.Kind = kind;
    LoadedFile.Name = name;
    LoadedFile.PositionText.clear();
    LoadedFile.Number = n;
    LoadedFile.LineNumber = 0;

    const std::string fileName = WithDefaultExtension(name, kind == FileKind::Epd ? "epd" : "fen");
    LineReader reader;
    if (!reader.Open(FindProgramFile(fileName))) {
        // errno still carries the reason left by LineReader::Open, EISDIR for a folder.
        FenError = "ERROR: " + std::to_string(errno) + " (Can't open \"" + fileName + "\"";
        GuiLine(FenError);
        return false;
    }
    std::string line;
    int positions = 0;
    bool found = false;
    // `found` is tested before Next, so the reader stops on the wanted line; `line` and
    // FullLength() both still belong to it below.
    while (!found && reader.Next(line)) {
        ++LoadedFile.LineNumber;
        line = TrimText(line);
        // Skipped lines raise LineNumber but not `positions`: after a ";" line and an empty one,
        // position 1 has LineNumber 3.
        if (line.empty() || line[0] == ';') continue;
        found = ++positions == n;
    }
    if (!found) {
        GuiLine("end of file or position not found");
        return false;
    }

    LoadedFile.PositionText = line;
    SetUpGame(GameSetup::Fen, line);
    // Cleared for FEN files too, so no position is judged by the solutions of an earlier one.
    BestMoveList.clear();
    AvoidMoveList.clear();
    if (FenError.empty() && kind == FileKind::Epd) ParseEpdSolutions(line);
    // Tested on the full length, since `line` is trimmed and holds at most MaxKept characters. The
    // position still counts as loaded.
    if (reader.FullLength() >= LongLine) {
        FenWarning = "EPD string in file is longer than 1023 characters";
        ConsoleLine("WARNING: (" + FenWarning + ")");
    }
    return true;
}

// Quoted parts go first, so a ";" or " bm " inside a comment cannot mislead the search: from `bm
// Nf3; id "a; bm e4";` after the FEN fields, "bm" yields "Nf3". A missing opcode and an empty
// operand both return "".
std::string EpdOperand(const std::string& record, const std::string& opcode) {
    std::string unquoted;
    bool quoted = false;
    for (char c : record) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted)
            unquoted += c;
    }
    const std::string key = " " + opcode + " ";
    const std::size_t at = unquoted.find(key);
    if (at == std::string::npos) return "";
    std::string operand = unquoted.substr(at + key.size(), MaxOperandLength);
    const std::size_t end = operand.find(';');
    if (end != std::string::npos) operand.resize(end);
    return TrimText(operand);
}

void ParseEpdSolutions(const std::string& record) {
    BestMoveList.clear();
    AvoidMoveList.clear();
    const std::string avoid = EpdOperand(record, "am"), best = EpdOperand(record, "bm");
    BuildMoveTexts(0);
    bool warned = ReadSolutionMoves(avoid, "illegal avoid move", AvoidMoveList);
    // The call stands left of ||, so the best moves are read even when an avoid move already
    // raised a warning.
    warned = ReadSolutionMoves(best, "illegal best move", BestMoveList) || warned;
    // A warning already explains the record: one whose only "bm" move is illegal leaves both lists
    // empty without also being reported as having no solution.
    if (warned) return;
    if (BestMoveList.empty() && AvoidMoveList.empty()) {
        FenError = "no best move (bm) or avoid move (am)";
        GuiLine("ERROR: " + FenError);
    } else if (!BestMoveList.empty() && !AvoidMoveList.empty()) {
        FenWarning = "solutions in best move (bm) AND avoid move (am)";
        GuiLine("WARNING: " + FenWarning);
    }
}
