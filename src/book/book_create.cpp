/*
 * Builds an opening book from a PGN file in two steps. Step 1 replays the games and turns their
 * moves into small fixed-size notes (position key, from, to, points, side), which a sorter keeps
 * in memory and, past a limit, in run files on disk. Step 2 takes the notes back in sorted order,
 * so that equal moves of one position stand next to each other and can be counted in a single pass
 * and written as book records. The same pass writes the sorted notes as a text file, from which a
 * later run can start directly at step 2. Results go to a temporary file that is renamed at the
 * end.
 */
#include "book/book_create.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "board/position.h"
#include "book/book_file.h"
#include "book/book_probe.h"
#include "book/pgn_reader.h"
#include "book/pgn_replay.h"
#include "params/parameters.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Constants -------------------------------------------------------------------------------

namespace fs = std::filesystem;

namespace {

constexpr int MaxHalfMoves = 80;
constexpr int MaxMessages = 200;  // problem lines per run; the rest are only counted

// ---- Types -----------------------------------------------------------------------------------

// One step-1 line: key, then (from code, to code, points, side) packed so that comparing the
// pair orders exactly as comparing the text lines byte by byte.
struct Note {
    std::uint64_t Key;
    std::uint32_t Rest;
    // The numeric order equals the text order because FormatNote pads the key to 19 columns with
    // spaces, which sort below the digits, and because Rest holds the remaining fields from its
    // high byte down in the order of the text columns.
    bool operator<(const Note& other) const {
        return Key != other.Key ? Key < other.Key : Rest < other.Rest;
    }
    std::uint8_t From() const { return static_cast<std::uint8_t>(Rest >> 24); }
    std::uint8_t To() const { return static_cast<std::uint8_t>(Rest >> 16); }
    int Points() const { return (Rest >> 8) & 0xFF; }
    int Side() const { return Rest & 0xFF; }
    // Despite the name this holds just the from and to codes, without the key; callers that want
    // the same move of the same position must compare Key as well.
    std::uint32_t KeyAndMoveRest() const { return Rest >> 16; }
};

// ---- Types: sorting the notes ----------------------------------------------------------------

// In memory, and in sorted runs on disk beyond the memory limit.

class NoteSorter {
public:
    explicit NoteSorter(std::string runPrefix) : runPrefix_(std::move(runPrefix)) {}
    ~NoteSorter() {
        // Run files live as long as the sorter, so ForEach has to finish before the sorter goes
        // out of scope.
        for (const std::string& run : runs_) std::remove(run.c_str());
    }

    // Returns false only when the note filled the memory block and that block could not be written
    // to disk; the caller then gives up the run.
    bool Add(const Note& note) {
        notes_.push_back(note);
        return notes_.size() < Step1MemoryLimit || SpillRun();
    }
    std::uint64_t Count() const { return count_ + notes_.size(); }

    // Hands every note to `take` in sorted order; false when a run could not be read back.
    bool ForEach(const std::function<void(const Note&)>& take) {
        // This sorts what is still in memory. Spilled runs were sorted when they were written, so
        // the merge gets nothing but sorted sources.
        std::sort(notes_.begin(), notes_.end());
        if (runs_.empty()) {
            for (const Note& note : notes_) take(note);
            return true;
        }
        return Merge(take);
    }

    bool Failed() const { return failed_; }

private:
    bool SpillRun() {
        std::sort(notes_.begin(), notes_.end());
        const std::string name = runPrefix_ + ".run" + std::to_string(runs_.size());
        std::FILE* file = std::fopen(name.c_str(), "wb");
        bool ok = file != nullptr &&
                  std::fwrite(notes_.data(), sizeof(Note), notes_.size(), file) == notes_.size();
        // fclose stands before ok in the condition so that the file is closed even after a failed
        // write; it also reports errors of data that was still buffered.
        if (file != nullptr) ok = std::fclose(file) == 0 && ok;
        // The name is recorded before the result is checked, so the destructor also removes a run
        // that was written only in part.
        runs_.push_back(name);
        if (!ok) {
            failed_ = true;
            return false;
        }
        // Count adds the spilled notes to those in memory, so the two lines belong together:
        // clearing without adding would lose a whole block from the total.
        count_ += notes_.size();
        notes_.clear();
        return true;
    }

    struct RunReader {
        std::FILE* File = nullptr;
        std::vector<Note> Block;
        std::size_t Pos = 0;
        // Delivers the next note of the run, reading 65536 notes at a time; false means that
        // nothing more came from the file.
        bool Next(Note& note) {
            if (Pos == Block.size()) {
                Block.resize(1 << 16);
                // The block is first made large enough for a full read and then cut to the number
                // of notes that arrived, so a short last block ends at the right place.
                Block.resize(std::fread(Block.data(), sizeof(Note), Block.size(), File));
                Pos = 0;
                if (Block.empty()) return false;
            }
            note = Block[Pos++];
            return true;
        }
    };

    // A k-way merge: the heap holds at most one note per source, the smallest that source has not
    // yet delivered, so its top is the smallest note left overall. Memory use stays at one block
    // per run plus the notes that were never spilled.
    bool Merge(const std::function<void(const Note&)>& take) {
        std::vector<RunReader> readers(runs_.size() + 1);
        using Head = std::pair<Note, std::size_t>;
        // The comparison is reversed because std::priority_queue puts the largest element on top
        // and the merge needs the smallest.
        auto later = [](const Head& a, const Head& b) { return b.first < a.first; };
        std::priority_queue<Head, std::vector<Head>, decltype(later)> heads(later);
        for (std::size_t i = 0; i < runs_.size(); ++i) {
            readers[i].File = std::fopen(runs_[i].c_str(), "rb");
            if (readers[i].File == nullptr) return false;
        }
        std::size_t memoryPos = 0;
        const std::size_t memory = runs_.size();  // index of the notes still in memory
        auto advance = [&](std::size_t i) {
            Note note;
            if (i == memory) {
                if (memoryPos < notes_.size()) heads.push({notes_[memoryPos++], i});
            } else if (readers[i].Next(note)) {
                heads.push({note, i});
            }
        };
        for (std::size_t i = 0; i <= runs_.size(); ++i) advance(i);
        while (!heads.empty()) {
            // The head is copied, not referenced, because pop removes it from the heap while its
            // note and source index are still needed below.
            const Head head = heads.top();
            heads.pop();
            take(head.first);
            // The refill must come from the source that just gave its note; otherwise that source
            // would have no head in the heap and its later notes would be missed or come out of
            // order.
            advance(head.second);
        }
        for (std::size_t i = 0; i < runs_.size(); ++i) std::fclose(readers[i].File);
        return true;
    }

    std::string runPrefix_;
    std::vector<Note> notes_;
    std::vector<std::string> runs_;
    std::uint64_t count_ = 0;
    bool failed_ = false;
};

// ---- Types: the counters and the book writer -------------------------------------------------

struct Counters {
    std::uint64_t Games = 0;
    std::uint64_t WhiteMoves = 0, BlackMoves = 0;
    std::uint64_t WhitePositions = 0, BlackPositions = 0;
};

// Writes the records of one step-2 group into the book.
class BookWriter {
public:
    explicit BookWriter(std::FILE* file) : file_(file) { buffer_.reserve(BookRecordSize * 4096); }
    void Add(const BookRecord& record) {
        unsigned char bytes[BookRecordSize];
        EncodeBookRecord(record, bytes);
        buffer_.insert(buffer_.end(), bytes, bytes + BookRecordSize);
        // The result can be ignored here because a failed write stays recorded in failed_, and the
        // last Flush returns it. The caller must make that last Flush, since up to 4095 records
        // may still be waiting in the buffer.
        if (buffer_.size() >= BookRecordSize * 4096) Flush();
    }
    bool Flush() {
        if (!buffer_.empty() &&
            std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
            failed_ = true;
        buffer_.clear();
        return !failed_;
    }
    bool Failed() const { return failed_; }

private:
    std::FILE* file_;
    std::vector<unsigned char> buffer_;
    bool failed_ = false;
};

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

std::size_t Step1MemoryLimit = std::size_t{8} << 20;  // notes (16 bytes each): 128 MB

namespace {

int messages = 0;
int messagesLeftOut = 0;

// ---- Private helpers -------------------------------------------------------------------------

Note MakeNote(HashKey key, std::uint8_t from, std::uint8_t to, int points, int side) {
    // One byte per field, from the top: from, to, points, side. White playing e2 to e4 in a game
    // he won has codes 76 and 92, points 2 and side 1, which gives 0x4C5C0201.
    return Note{key, std::uint32_t{from} << 24 | std::uint32_t{to} << 16 |
                         static_cast<std::uint32_t>(points) << 8 |
                         static_cast<std::uint32_t>(side)};
}

// ---- Private helpers: output -----------------------------------------------------------------

void Say(const std::string& text) {
    // CreateBook switches OutputEnabled off while step 1 runs, so messages that must still appear
    // turn it on for one line and then restore whatever value they found.
    const bool was = OutputEnabled;
    OutputEnabled = true;
    GuiLine(text);
    OutputEnabled = was;
}

void SayPartial(const std::string& text) {
    const bool was = OutputEnabled;
    OutputEnabled = true;
    PartialLine(text);
    OutputEnabled = was;
}

// A problem with the input: said while there are few, counted once there are many.
void Problem(const std::string& text) {
    if (messages++ < MaxMessages)
        Say(text);
    else
        ++messagesLeftOut;
}

// ---- Private helpers: step-1 lines -----------------------------------------------------------

void FormatNote(const Note& note, char line[24]) {
    std::uint64_t key = note.Key;
    // Digits are filled from the right and the rest becomes spaces, so key 42 gives 17 spaces and
    // "42". The test for i == 18 makes key 0 print one "0" instead of a blank field. A key below
    // 2^63 has at most 19 digits and fits.
    for (int i = 18; i >= 0; --i) {
        line[i] = (i == 18 || key != 0) ? static_cast<char>('0' + key % 10) : ' ';
        key /= 10;
    }
    line[19] = static_cast<char>(note.From());
    line[20] = static_cast<char>(note.To());
    line[21] = static_cast<char>('0' + note.Points());
    line[22] = static_cast<char>('0' + note.Side());
    line[23] = '\n';
}

// Reads one step-1 line; false when it is none.
bool ParseNote(const std::string& line, Note& note) {
    // The 23 characters are the line without its newline: 19 for the key, then one each for from,
    // to, points and side. `note` is assigned only after all checks have passed.
    if (line.size() != 23) return false;
    std::uint64_t key = 0;
    bool digits = false;
    for (int i = 0; i < 19; ++i) {
        const char c = line[i];
        // Spaces count only as padding before the first digit; one after a digit falls through to
        // the next test and rejects the line.
        if (c == ' ' && !digits) continue;
        if (c < '0' || c > '9') return false;
        if (key > (UINT64_MAX - 9) / 10) return false;
        key = key * 10 + static_cast<std::uint64_t>(c - '0');
        digits = true;
    }
    const auto from = static_cast<unsigned char>(line[19]);
    const auto to = static_cast<unsigned char>(line[20]);
    // An all-blank key is refused here. The square codes must lie in 64..127, the range that
    // BookSquare produces for the 64 playing squares.
    if (!digits || from < 64 || from > 127 || to < 64 || to > 127) return false;
    if (line[21] < '0' || line[21] > '2' || (line[22] != '0' && line[22] != '1')) return false;
    note = MakeNote(key, from, to, line[21] - '0', line[22] - '0');
    return true;
}

std::uint8_t BookSquare(Square square) {
    // Numbers the squares from a1 = 64 to h8 = 127, rank by rank: e2 is file 5, rank 2, so 64 + 4
    // + 8 = 76. All codes lie above the control characters, so a square byte can't be mistaken for
    // a line end in the step-1 file. The square must be a playing square.
    return static_cast<std::uint8_t>(64 + (FileOf(square) - 1) + 8 * (RankOf(square) - 1));
}

// ---- Private helpers: the run ----------------------------------------------------------------

int PointsOf(const std::string& result, int mover) {
    // Points are counted in halves from the mover's view: 2 for a win, 1 for a draw, 0 for a loss.
    // Any other result text, such as "*", gives -1, and ReadGames then takes no notes from the
    // game.
    if (result == "1/2" || result == "1/2-1/2") return 1;
    if (result == "1-0") return mover == White ? 2 : 0;
    if (result == "0-1") return mover == White ? 0 : 2;
    return -1;
}

std::string Rate(std::uint64_t count, ClockReading start) {
    // The clock counts hundredths of a second, hence the factor 100: 2500 games in 500
    // centiseconds are 500 a second. With no measurable time yet a dash avoids the division by
    // zero.
    const std::int64_t centiseconds = CentisecondsBetween(ClockNow(), start);
    if (centiseconds <= 0) return "-";
    return std::to_string(count * 100 / static_cast<std::uint64_t>(centiseconds));
}

// Step 1: the notes of every game.
bool ReadGames(const CreateBookRequest& request, NoteSorter& sorter, Counters& counters,
               ClockReading start, std::string& lastEvent, std::string& lastSite) {
    PgnReader reader;
    if (!reader.Open(request.PgnName)) {
        Say("ERROR: " + std::to_string(errno) + " (Can't open \"" + request.PgnName + "\"");
        return false;
    }
    Say("1. step: read games from pgn file (\".\" = 50 games)");
    PgnGame game;
    std::vector<Note> notes;
    PgnReplayOptions options;
    // The replay goes one move past the limit: a game gives its moves up to the one before its
    // last, so whether the limit or the game's end comes first decides how many are kept.
    options.BeforeMove = [&](int index, int number) {
        if (number > request.HalfMoves) return false;
        const Move& m = MoveList[index];
        if (m.Promotion != 0) return false;  // a book move has no promotion piece
        // The side and the key are read while the mover is still to move, so the note belongs to
        // the position in which the move was chosen.
        const int mover = SideToMove;
        const int points = PointsOf(game.Result, mover);
        if (points >= 0)
            notes.push_back(MakeNote(Key[0], BookSquare(m.From), BookSquare(m.To), points,
                                     mover == White ? 1 : 0));
        return true;
    };
    while (reader.Next(game)) {
        const std::uint64_t g = ++counters.Games;
        if (game.SkippedLines > 0)
            Problem("Warning (pgn file line " + std::to_string(game.Line) + ": " +
                    std::to_string(game.SkippedLines) + " lines that belong to no game skipped)");
        for (const std::string& note : game.Notes)
            Problem("Warning (pgn game " + std::to_string(g) + ", line " +
                    std::to_string(game.Line) + "): " + note);
        // Later games overwrite earlier ones, so the caller ends up with the last non-empty tag of
        // the file.
        if (!game.Tag("Event").empty()) lastEvent = game.Tag("Event");
        if (!game.Tag("Site").empty()) lastSite = game.Tag("Site");

        // The hook appends to this shared vector during the replay, so it must be empty before
        // each game.
        notes.clear();
        const PgnReplayResult replay = ReplayPgnGame(game, options);
        if (replay.SetupFailed)
            Problem("Error (illegal FEN in game " + std::to_string(g) + ") " + game.Tag("FEN"));
        if (replay.Rejected >= 0)
            Problem("Error (illegal move in game " + std::to_string(g) + ") " +
                    game.Moves[static_cast<std::size_t>(replay.Rejected)]);
        // A game that ended before the limit gives its moves up to the one before its last; the
        // first move always counts.
        if (!replay.Stopped) {
            // With a limit of 20, a game of 21 half-moves is stopped at the 21st and keeps 20
            // notes, while one that ends after exactly 20 is not stopped and keeps 19.
            const std::size_t keep = std::max(1, replay.Played - 1);
            if (notes.size() > keep) notes.resize(keep);
        }
        for (const Note& note : notes)
            if (!sorter.Add(note)) {
                Say("Error (can't write the sorted notes beside the step1 file): " +
                    request.Step1Name);
                return false;
            }

        if (g % 2500 == 0)
            Say(". " + std::to_string(g) + " games, " + std::to_string(sorter.Count()) +
                " positions, " + Rate(g, start) + " games/s");
        else if (g % 50 == 0)
            SayPartial(".");
    }
    // Skipped when the loop has just printed the same totals at a multiple of 2500.
    if (counters.Games % 2500 != 0)
        Say(". " + std::to_string(counters.Games) + " games, " + std::to_string(sorter.Count()) +
            " positions, " + Rate(counters.Games, start) + " games/s");
    // A read error is reported but does not end the run: the step returns true and the book is
    // made from the games read so far.
    if (reader.ReadError()) Problem("Error (reading the pgn file failed): " + request.PgnName);
    return true;
}

// The step-1 file of an earlier run, as notes.
bool LoadStep1File(const CreateBookRequest& request, NoteSorter& sorter) {
    std::FILE* file = std::fopen(request.Step1Name.c_str(), "rb");
    if (file == nullptr) {
        Say("Error (can't open step1 file): " + request.Step1Name);
        return false;
    }
    std::uint64_t bad = 0;
    std::string line;
    Note note;
    // The end of the file is handled inside the body like a newline, so a last line without one is
    // still parsed before the loop ends.
    for (int c = std::getc(file);; c = std::getc(file)) {
        if (c != EOF && c != '\n') {
            // Characters past 64 are dropped, which bounds the memory for a file without line
            // ends. It can't turn a bad line into a good one, because ParseNote wants exactly 23.
            if (line.size() < 64) line += static_cast<char>(c);
            continue;
        }
        // Removes the carriage return of a file with CRLF line ends; a valid line ends in the side
        // digit, so no data is lost.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (ParseNote(line, note)) {
            if (!sorter.Add(note)) {
                std::fclose(file);
                Say("Error (can't write the sorted notes beside the step1 file): " +
                    request.Step1Name);
                return false;
            }
        } else if (!line.empty()) {
            ++bad;
        }
        line.clear();
        if (c == EOF) break;
    }
    std::fclose(file);
    if (bad > 0)
        Problem("Warning (step1 file " + request.Step1Name + ": " + std::to_string(bad) +
                " lines that are no step1 lines skipped)");
    Say(std::to_string(sorter.Count()) + " moves loaded into memory");
    Say(" ");
    return true;
}

// Step 2 over the sorted notes.
class Grouper {
public:
    Grouper(BookWriter& writer, Counters& counters) : writer_(writer), counters_(counters) {}

    // Relies on sorted input: a group is closed as soon as a different key or move arrives, so
    // equal notes that were not adjacent would become separate book records.
    void Take(const Note& note) {
        ++lines_;
        if (lines_ == 1) {
            Start(note);
        } else if (note.Key == group_.Key && note.KeyAndMoveRest() == group_.KeyAndMoveRest()) {
            ++games_;
            points_ += static_cast<std::uint64_t>(note.Points());
        } else {
            // The order matters: Close and ClosePosition both read the old group_, which Start
            // then overwrites, and ClosePosition needs to know whether the move just closed was
            // written.
            if (Close()) positionWritten_ = true;
            if (note.Key != group_.Key) ClosePosition();
            Start(note);
        }
        if (lines_ % 50000 == 0)
            SayPartial(". " + std::to_string(lines_));
        else if (lines_ % 1000 == 0)
            SayPartial(".");
    }

    void Finish() {
        if (lines_ == 0) return;
        // Take closes a group only when the next one begins, so the last move and its position are
        // still open here.
        if (Close()) positionWritten_ = true;
        ClosePosition();
    }

private:
    // A position counts once, for its side, when at least one of its moves went into the book.
    void ClosePosition() {
        if (positionWritten_)
            (group_.Side() == 1 ? counters_.WhitePositions : counters_.BlackPositions) += 1;
        positionWritten_ = false;
    }

    void Start(const Note& note) {
        group_ = note;
        games_ = 1;
        points_ = static_cast<std::uint64_t>(note.Points());
    }

    bool Close() {
        const bool white = group_.Side() == 1;
        // A win is worth 2 points, so the factor 50 turns points per game into a percentage: a
        // win, a draw and a loss are 3 points in 3 games, 3 * 50 / 3 = 50. Start sets games_ to 1,
        // so the divisor is not zero.
        const std::int64_t percent = std::llrint(static_cast<double>(points_) * 50 / games_);
        // A negative MinGames is raised to 0 first, because the cast to unsigned would otherwise
        // make it a huge number that no move could reach. A move below either limit is left out of
        // both the book and the counters.
        if (games_ < static_cast<std::uint64_t>(std::max(MinGames, 0)) ||
            percent < (white ? MinWPercent : MinBPercent))
            return false;
        // The fields are 16 bits: a pair seen more often keeps its score, scaled down.
        std::uint64_t points = points_, games = games_;
        // Points can be twice the games, so the larger of the two sets the scale. 90000 points in
        // 60000 games become 65535 and 43690, which is still 75 percent.
        const std::uint64_t largest = std::max(points, games);
        if (largest > 65535) {
            points = static_cast<std::uint64_t>(std::llrint(points * 65535.0 / largest));
            games = std::max<std::uint64_t>(
                1, static_cast<std::uint64_t>(std::llrint(games * 65535.0 / largest)));
        }
        BookRecord record;
        record.Key = group_.Key;
        record.Move = BookMove{2, group_.From(), group_.To()};
        record.Points = static_cast<std::uint16_t>(points);
        record.Games = static_cast<std::uint16_t>(games);
        writer_.Add(record);
        (white ? counters_.WhiteMoves : counters_.BlackMoves) += 1;
        return true;
    }

    BookWriter& writer_;
    Counters& counters_;
    Note group_{};
    std::uint64_t games_ = 0, points_ = 0, lines_ = 0;
    bool positionWritten_ = false;  // a move of the current position was written
};

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

bool CheckCreateBookCommand(const std::string& received, CreateBookRequest& request) {
    const std::string upper = UpperCase(received);
    // The name is taken from the text as received, since file names can be case-sensitive; the
    // upper-case copy serves only for the numbers.
    request.PgnName = TrimText(GetWord(received, ' ', 2));
    if (request.PgnName.empty()) {
        Say("Error (pgn file name and half moves missing): " + received);
        return false;
    }
    request.Step = GetWordAsInt(upper, ' ', 4);
    struct stat info {};
    // The PGN file matters only to step 1.
    if (request.Step < 2 && stat(request.PgnName.c_str(), &info) != 0) {
        Say("Error (pgn file doesn't exists): " + request.PgnName);
        return false;
    }
    request.HalfMoves = GetWordAsInt(upper, ' ', 3);
    if (request.HalfMoves <= 0) {
        Say("Error (wrong number or missing half moves): " + received);
        return false;
    }
    if (request.HalfMoves > MaxHalfMoves) {
        Say("Error (max half moves is 80): " + received);
        return false;
    }
    // Both names follow from the PGN name and the half-move limit, so a run that starts at step 2
    // must be given the same two values to find its step-1 file.
    request.BookName = CreatedBookName(request.PgnName, request.HalfMoves);
    request.Step1Name = Step1FileName(request.BookName);
    return true;
}

void CreateBook(const CreateBookRequest& request) {
    Say(" ");
    Say("creating a new book started (please wait - this can take a very long time)");
    const ClockReading start = ClockNow();
    const bool outputWas = OutputEnabled;
    messages = messagesLeftOut = 0;
    Counters counters;

    // The new book is written beside its final name and takes that name only when complete, so
    // a failed run never destroys a book that was there.
    const std::string temporary = request.BookName + ".new";
    std::FILE* book = std::fopen(temporary.c_str(), "wb");
    if (book == nullptr) {
        Say("Error (can't open new book file): " + request.BookName);
        return;
    }
    bool report = true;
    std::string lastEvent, lastSite;
    {
        NoteSorter sorter(request.Step1Name);
        const bool stepOne = request.Step < 2;
        // Silences ordinary output while the games are replayed or the notes loaded; the previous
        // value comes back right after, whether the step succeeded or not.
        OutputEnabled = false;
        report = stepOne ? ReadGames(request, sorter, counters, start, lastEvent, lastSite)
                         : LoadStep1File(request, sorter);
        OutputEnabled = outputWas;
        if (!lastEvent.empty()) Event = lastEvent;
        if (!lastSite.empty()) Site = lastSite;

        std::FILE* step1 = nullptr;
        if (report && stepOne) {
            Say(" ");
            Say(std::to_string(counters.Games) + " games loaded");
            Say(" ");
            // Opened only in a run that did step 1, so a run from step 2 leaves its input file as
            // it is. Failure here costs just the text file: step1 stays null and the book is still
            // built.
            step1 = std::fopen(request.Step1Name.c_str(), "wb");
            if (step1 == nullptr) Problem("Error (can't write step1 file): " + request.Step1Name);
        }
        if (report) {
            Say("2. step: count moves and results (\".\" = 1000 moves)");
            BookWriter writer(book);
            Grouper grouper(writer, counters);
            std::vector<char> lines;
            bool step1Failed = false;
            auto flushLines = [&]() {
                if (step1 != nullptr && !lines.empty() &&
                    std::fwrite(lines.data(), 1, lines.size(), step1) != lines.size())
                    step1Failed = true;
                lines.clear();
            };
            // One pass over the sorted notes feeds both outputs, the step-1 text and the counting,
            // so the notes need to be merged only once.
            const bool merged = sorter.ForEach([&](const Note& note) {
                if (step1 != nullptr) {
                    char line[24];
                    FormatNote(note, line);
                    lines.insert(lines.end(), line, line + 24);
                    // The text is written in pieces of about 1 MB, some 43,700 lines of 24 bytes.
                    if (lines.size() >= (1 << 20)) flushLines();
                }
                grouper.Take(note);
            });
            grouper.Finish();
            flushLines();
            if (step1 != nullptr && (std::fclose(step1) != 0 || step1Failed))
                Problem("Error (can't write step1 file): " + request.Step1Name);
            Say(" ");
            // Flush comes after grouper.Finish, which may still add the last record, and its
            // result covers earlier failed writes too.
            if (!merged || !writer.Flush()) {
                Say("Error (can't write new book file): " + request.BookName);
                report = false;
            }
        }
    }
    // The file is closed before the rename, because closing can still report a write error and an
    // incomplete book must not take the final name.
    const bool closed = std::fclose(book) == 0;
    if (report && closed && std::rename(temporary.c_str(), request.BookName.c_str()) != 0) {
        Say("Error (can't open new book file): " + request.BookName);
        report = false;
    }
    if (!report || !closed) {
        // Reached after a failed step, a failed close or a failed rename; in each case the
        // temporary file goes away.
        std::remove(temporary.c_str());
        return;
    }
    if (messagesLeftOut > 0)
        Say(std::to_string(messagesLeftOut) + " further warnings and errors not shown");

    // A book that replaced the open one is opened again.
    std::error_code ec;
    // The rename has put a different file under the open book's name, so it has to be opened anew.
    // The error_code overload makes a failed comparison count as "not the same" instead of
    // throwing.
    if (BookOpen && fs::equivalent(BookPath, request.BookName, ec)) OpenBook();

    Say(" ");
    Say("new book file \"" + request.BookName + "\" created successful (" +
        ClockText(CentisecondsBetween(ClockNow(), start)) + ")");
    if (request.Step < 2) Say(std::to_string(counters.Games) + " games readed");
    Say(std::to_string(counters.WhiteMoves) + " white moves written to new book file");
    Say(std::to_string(counters.BlackMoves) + " black moves written to new book file");
    Say(std::to_string(counters.WhiteMoves + counters.BlackMoves) +
        " total moves written to new book file");
    Say(std::to_string(counters.WhitePositions) +
        " different white positions written to new book file");
    Say(std::to_string(counters.BlackPositions) +
        " different black positions written to new book file");
    Say(std::to_string(counters.WhitePositions + counters.BlackPositions) +
        " total positions written to new book file");
}
std::string CreatedBookName(const std::string& pgnName, int halfMoves) {
    fs::path path(pgnName);
    std::string extension = ".hbk";
    // The limit is joined to the file stem, in the same directory: "games/big.pgn" with 40 gives
    // "games/big40.hbk". Books made with different limits therefore don't overwrite each other.
    return (path.parent_path() / (path.stem().string() + std::to_string(halfMoves) + extension))
        .string();
}

std::string Step1FileName(const std::string& bookName) {
    // Only the extension changes, so "games/big40.hbk" gives "games/big40.s1"; the sorter's run
    // files append ".run0", ".run1" and so on to that.
    return fs::path(bookName).replace_extension(".s1").string();
}
