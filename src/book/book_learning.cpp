/*
 * Carries a game's result back to the book moves the engine played in it. OpenLearningFiles must
 * run first: LearnFromGame returns at once while the learn log is closed. LearnFromGame then walks
 * the rows that probing left in BookResults, checks each against its book record, updates the
 * record where the setting and the file allow it, and after a loss may add lines to the sorted
 * list in memory, which is saved after each addition. Probing looks its candidates up in that same
 * list, so both sides build their text with BookNodeLine.
 */
#include "book/book_learning.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>

#include "book/book_probe.h"
#include "params/parameters.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/safe_file.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr const char* LearnLogName = "book.lrn";
constexpr const char* BookNodeFileName = "bknode.dat";

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

bool LearnFileOpen = false;

namespace {

std::FILE* learnLog = nullptr;
std::vector<std::string> bookNodes;  // sorted without regard to letter case
bool readOnlyReported = false;       // the read-only book was mentioned once since it opened

// ---- Private helpers -------------------------------------------------------------------------

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A strict order in which "E2E4" and "e2e4" are equivalent. Sorting, inserting and searching the
// list must all use it, or a binary search would miss lines that are there.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Lower(x) < Lower(y); });
}

std::string ShortDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The date takes 10 characters plus the terminating null, so 16 bytes are enough.
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
    return buffer;
}

// Stops writing at the first failure and reports it. A closed log gives false as well, even for an
// empty list of lines.
bool LogLines(const std::vector<std::string>& lines) {
    bool ok = learnLog != nullptr;
    for (const std::string& line : lines)
        ok = ok && std::fputs((line + "\n").c_str(), learnLog) >= 0;
    return ok;
}

// Writes the whole list at once (shell/safe_file.h): a kill or a failed write never leaves a
// half-written list behind.
bool SaveBookNodes() {
    std::string text;
    for (const std::string& line : bookNodes) text += line + '\n';
    return WriteFileSafely(InProgramFolder(BookNodeFileName), text, FileWrite::Replace).Ok;
}

// Learning into the book (BookLearning 2 or 3) cannot change a book opened for reading only:
// said once, when learning meets that book.
void NoteUnchangedBook() {
    if (readOnlyReported) return;
    readOnlyReported = true;
    if (BookBesideExecutable)
        ConsoleLine("book file " + BookPath +
                    " belongs to the installation: book learning leaves it unchanged (copy it "
                    "into " +
                    ProgramFolder() + " to learn into it)");
    else
        ConsoleLine("book file " + BookPath + " is read-only: book learning leaves it unchanged");
}

void AddBookNode(const std::string& line) {
    // The first line not less than the new one is the insertion point that keeps the order. If the
    // new line is not less than it either, the two are equal apart from letter case and nothing is
    // inserted.
    auto at = std::lower_bound(bookNodes.begin(), bookNodes.end(), line, LessIgnoringCase);
    if (at != bookNodes.end() && !LessIgnoringCase(line, *at)) return;
    bookNodes.insert(at, line);
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void OpenLearningFiles() {
    readOnlyReported = false;
    if (BookLearning <= 0) return;
    if (BookLearning >= 2 && BookOpen && BookReadOnly) NoteUnchangedBook();
    // A log that is already open is kept, while the list below is reloaded on every call.
    if (learnLog == nullptr) {
        learnLog = std::fopen(InProgramFolder(LearnLogName).c_str(), "a");
        LearnFileOpen = learnLog != nullptr;
    }
    bookNodes.clear();
    std::ifstream in(InProgramFolder(BookNodeFileName));
    for (std::string line; std::getline(in, line);) {
        // Lines ending in CR LF would keep the CR and never match a line built by BookNodeLine.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        bookNodes.push_back(line);
    }
    GuiLine(std::to_string(bookNodes.size()) +
            " entrys from book learning file loaded into memory");
    // The file may hold its lines in any order, but InBookNodeList and AddBookNode need them
    // sorted.
    std::stable_sort(bookNodes.begin(), bookNodes.end(), LessIgnoringCase);
}

std::string BookNodeLine(HashKey key, const BookMove& move, int candidates,
                         const std::string& fen) {
    // A list entry matches only if this whole text recurs, apart from letter case. Changing a
    // width or the order of the fields would orphan the entries in existing files. The key is
    // printed as a signed number; the largest, 9223372036854775807, fills the 19 places.
    return IntToStrRight(19, static_cast<std::int64_t>(key)) + DecodeBookMove(move) + " " +
           IntToStrRight(2, candidates) + " " + fen;
}

bool InBookNodeList(const std::string& line) {
    return std::binary_search(bookNodes.begin(), bookNodes.end(), line, LessIgnoringCase);
}

int BookNodeCount() { return static_cast<int>(bookNodes.size()); }

void LearnFromGame(const std::string& result, int computerSide, int lastMoverSide) {
    if (BookLearning <= 0 || !LearnFileOpen) return;
    if (!BookOpen) {
        GuiLine("book learning not possible (opening book not open)");
        return;
    }
    // Learned points for this game: 2 for a win, 1 for a draw, 0 for a loss, and -1 when the
    // result teaches nothing. With the engine on side 1, "0-1" gives 0.
    int q = -1;
    if (result == "1/2") q = 1;
    if (result == "1-0") q = computerSide == 1 ? 2 : 0;
    if (result == "0-1") q = computerSide == 1 ? 0 : 2;
    if (q < 0 || computerSide == 0) return;

    // The empty first line separates this game's block from the one before.
    std::vector<std::string> header = {"", "Date: " + ShortDate()};
    const std::string engine = std::string(ProgramName) + " " + VersionText;
    if (lastMoverSide == 1) {
        header.push_back("White: " + engine);
        header.push_back("Black: " + Name);
    } else if (lastMoverSide == -1) {
        header.push_back("White: " + Name);
        header.push_back("Black: " + engine);
    }
    header.push_back("Result: " + result);
    if (!LogLines(header)) ConsoleLine("ERROR (can't write header data to book learn log file");

    bool added = false;
    for (int i = 1; i <= BookResultRows; ++i) {
        BookResultRow& row = BookResults[i];
        if (row.Record < 0 || row.Key < 0) continue;
        BookRecord record;
        const bool read = ReadBookRecord(row.Record, record);
        // Both counters are 16 bits wide, and one step past 65535 would wrap to a small number. At
        // 65535 learned games the sum is 65536, so the row is passed over, exclusion included.
        if (read && (record.LearnedGames + 1 > 65535 || record.LearnedPoints + q > 65535))
            continue;  // full counters: record and row stay as they are
        // The record number alone is not proof: the key stored there must still be that of the
        // position played.
        if (!read || static_cast<std::int64_t>(record.Key) != row.Key) {
            GuiLine("Error in book leaarning (location to a wrong book move: " +
                    std::to_string(row.Record) + " " + std::to_string(row.Key) + ")");
        } else if (BookLearning >= 2 && BookReadOnly) {
            NoteUnchangedBook();
        } else if (BookLearning >= 2) {
            record.LearnedPoints = static_cast<std::uint16_t>(record.LearnedPoints + q);
            record.LearnedGames = static_cast<std::uint16_t>(record.LearnedGames + 1);
            if (!WriteBookRecord(row.Record, record)) {
                ConsoleLine("ERROR (can't write to the book file " + BookPath + ")");
            } else {
                // Points are stored as two per win, so halving gives the usual score: 5 is logged
                // as 2.5.
                const std::string line = row.Fen + " " + DecodeBookMove(row.Move) +
                                         " games: " + std::to_string(record.LearnedGames) +
                                         " pts:" + FixedText(1, record.LearnedPoints / 2.0) +
                                         (i == LastChoiceRow ? " (last node)" : "");
                if (!LogLines({line}))
                    ConsoleLine("ERROR (can't write position to book learn log file");
                if (learnLog != nullptr) std::fflush(learnLog);
            }
        }
        // Only a loss goes further, and only for rows from the last real choice on and past row 3.
        if (q != 0 || i < LastChoiceRow || i <= 3) continue;

        // A lost game: the last choice, and the single-choice moves after it, may be excluded.
        const std::string line =
            BookNodeLine(static_cast<HashKey>(row.Key), row.Move, row.Candidates, row.Fen);
        // These figures already include this game if the record was updated above; with
        // BookLearning 1 they are the stored ones.
        row.LearnedGames = record.LearnedGames;
        row.LearnedPercentage = LearnedPercentage(record);
        const std::string figures = "] games:" + std::to_string(row.LearnedGames) + " (" +
                                    std::to_string(row.LearnedPercentage) + "%)";
        // Rows run upwards, so the choice row is judged before its followers. If the last choice
        // was row 8 and it is excluded, rows 9 and 10 follow without a test of their own figures;
        // if it is kept, so are they. With LastChoiceRow at -1 no row can match, so nothing is
        // excluded.
        const bool exclude =
            BookLearning != 2 && ((i == LastChoiceRow && row.LearnedGames > MinBooklearnGames &&
                                   row.LearnedPercentage <= MaxBooklearnPercent) ||
                                  (i > LastChoiceRow && added));
        if (exclude) {
            AddBookNode(line);
            if (!SaveBookNodes()) ConsoleLine("ERROR (can't write to book learn file");
            added = true;
            ConsoleLine("learnd bknode: [" + line + figures);
        } else {
            ConsoleLine("NOT learnd bknode: [" + line + figures);
        }
    }
    if (learnLog != nullptr) std::fflush(learnLog);
}

// Leaves the state as it was before opening, so OpenLearningFiles can be called again.
void ResetBookLearning() {
    if (learnLog != nullptr) std::fclose(learnLog);
    learnLog = nullptr;
    LearnFileOpen = false;
    bookNodes.clear();
    readOnlyReported = false;
}
