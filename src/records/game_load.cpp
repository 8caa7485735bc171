#include "records/game_load.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>
#include <vector>

#include "board/board_display.h"
#include "board/fen.h"
#include "board/position.h"
#include "book/book_probe.h"
#include "book/pgn_reader.h"
#include "book/pgn_replay.h"
#include "driver/game.h"
#include "driver/game_control.h"
#include "driver/play_sequences.h"
#include "records/game_save.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr std::size_t MaxIndexedGames = 1 << 20;

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

// Where the games of the PGN file read last begin, so that LOAD NEXT through a file of
// thousands of games reads it once instead of once a game. It is kept while the file stays
// the same file (device, inode, size and modification time); every start found is checked
// against what the reader finds there.
struct PgnIndex {
    std::string Path;
    struct stat Identity {};
    std::vector<std::pair<std::uint64_t, std::uint64_t>> Starts;  // offset and line of game k+1
};

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

namespace {

PgnIndex Index;

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Reads the n-th game of the open file into `game`; false when the file has fewer games.
bool FindGame(PgnReader& reader, const std::string& path, const struct stat& identity, int n,
              PgnGame& game) {
    if (Index.Path != path || !SameFile(Index.Identity, identity)) {
        Index.Path = path;
        Index.Identity = identity;
        Index.Starts.clear();
    }
    std::size_t passed = 0;  // games before the reader's position
    const std::size_t wanted = static_cast<std::size_t>(n);
    if (!Index.Starts.empty()) {
        const std::size_t from = std::min(wanted, Index.Starts.size());
        if (reader.Seek(Index.Starts[from - 1].first, Index.Starts[from - 1].second))
            passed = from - 1;
        else
            Index.Starts.clear();
    }
    while (passed < wanted) {
        if (!reader.Next(game)) return false;
        ++passed;
        if (passed <= Index.Starts.size()) {
            if (game.Offset == Index.Starts[passed - 1].first) continue;
            // Not where a game began before: start again from the top, without the index.
            Index.Starts.clear();
            if (!reader.Seek(0, 1)) return false;
            passed = 0;
        } else if (passed == Index.Starts.size() + 1 && Index.Starts.size() < MaxIndexedGames) {
            Index.Starts.emplace_back(game.Offset, game.Line);
        }
    }
    return true;
}

// Opens a PGN file; false with errno set when it cannot be read (a folder gives EISDIR).
bool OpenPgnFile(PgnReader& reader, const std::string& path, struct stat& identity) {
    if (stat(path.c_str(), &identity) == 0 && S_ISDIR(identity.st_mode)) {
        errno = EISDIR;
        return false;
    }
    return reader.Open(path);
}

// Plays the game on the board of the new game: its FEN position, then its moves up to the
// first one that is no legal move.
void ApplyGame(const PgnGame& game, int n) {
    // The game layer sets up the FEN tag's position as SETBOARD does (no book moves in a game
    // from a set-up position); the moves are appended to the game with their texts, quietly.
    PgnReplayOptions options;
    options.KeepTexts = true;
    options.SetUp = [](const std::string& fen) { return SetUpGame(GameSetup::Fen, fen); };
    const PgnReplayResult replay = ReplayPgnGame(game, options);
    for (const std::string& note : game.Notes)
        GuiLine("WARNING: " + note + " in game " + std::to_string(n));
    if (replay.Rejected >= 0) {
        const bool output = OutputEnabled;
        OutputEnabled = true;
        GuiLine("Error (illegal move in game " + std::to_string(n) + ") " +
                game.Moves[static_cast<std::size_t>(replay.Rejected)]);
        OutputEnabled = output;
    }
    if (!game.Tag("Event").empty()) Event = game.Tag("Event");
    if (!game.Tag("Site").empty()) Site = game.Tag("Site");
    Name = game.Tag("White");
    SecondPlayerName = game.Tag("Black");
    LoadedGameResult = game.Result.empty() ? "*" : game.Result;
}

// The loader of the loaded file's kind, for its current number.
bool LoadCurrent() {
    if (LoadedFile.Kind == FileKind::Pgn) return LoadPgnGame(LoadedFile.Name, LoadedFile.Number);
    return LoadFilePosition(LoadedFile.Kind, LoadedFile.Name, LoadedFile.Number);
}

bool NoLoadedFile() {
    if (LoadedFile.Kind != FileKind::None && !LoadedFile.Name.empty() && LoadedFile.Number != 0)
        return false;
    GuiLine("Error: Try first to load a position or game from a file (see \"HELP LOAD\")");
    return true;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void LoadCommand(const std::string& text) {
    LoadedFile.EndOfFile = false;
    const std::string trimmed = TrimText(text);
    const std::string upper = UpperCase(trimmed);
    const auto fileAndCount = [&] { return FileNameAndCount(TrimText(trimmed.substr(4))); };
    if (upper.rfind("FEN ", 0) == 0) {
        const FileNameCount file = fileAndCount();
        LoadFilePosition(FileKind::Fen, file.Name, file.Count);
    } else if (upper.rfind("EPD ", 0) == 0) {
        const FileNameCount file = fileAndCount();
        LoadFilePosition(FileKind::Epd, file.Name, file.Count);
    } else if (upper.rfind("PGN ", 0) == 0) {
        const FileNameCount file = fileAndCount();
        LoadPgnGame(file.Name, file.Count);
    } else if (upper.rfind("LIST ", 0) == 0) {
        // Move lists are written for people to read; there is nothing to load from them.
    } else {
        WarningBeep();
        ConsoleLine("Error (unknown command)");
        ConsoleLine("Try: LOAD type \"filename\"");
        ConsoleLine("where type can be: EPD, FEN, PGN or LIST");
        ConsoleLine("");
    }
}

void LoadNext() {
    if (NoLoadedFile()) return;
    if (LoadedFile.EndOfFile) {
        GuiLine("end of file");
        return;
    }
    ++LoadedFile.Number;
    LoadedFile.EndOfFile = !LoadCurrent();
}

void LoadPrev() {
    LoadedFile.EndOfFile = false;
    if (NoLoadedFile()) return;
    if (LoadedFile.Number <= 1) {
        GuiLine(LoadedFile.Kind == FileKind::Pgn ? "no previous game" : "no previous position");
        return;
    }
    --LoadedFile.Number;
    LoadedFile.EndOfFile = !LoadCurrent();
}

bool LoadPgnGame(const std::string& name, int n) {
    NewGameSequence();
    EnterForceMode();
    FenError.clear();
    FenWarning.clear();
    if (n < 1) n = 1;
    LoadedFile.Kind = FileKind::Pgn;
    LoadedFile.Name = name;
    LoadedFile.Number = n;

    const std::string fileName = WithDefaultExtension(name, "pgn");
    const std::string path = ProgramPath(fileName);
    PgnReader reader;
    struct stat identity {};
    if (!OpenPgnFile(reader, path, identity)) {
        FenError = "ERROR: " + std::to_string(errno) + " (Can't open \"" + fileName + "\"";
        GuiLine(FenError);
        return false;
    }
    // The replay's set-up shows its board and FEN on the console; a load shows the end only.
    // (In UCI mode the console is not shown anyway, and the two modes are never set at once.)
    const bool xboardBefore = XboardMode.load();
    const bool quieted = TextMode();
    if (quieted) XboardMode = true;
    PgnGame game;
    const bool found = FindGame(reader, path, identity, n, game);
    if (found) ApplyGame(game, n);
    reader.Close();
    ForwardLimit = HistoryLength;
    if (quieted) XboardMode = false;
    if (xboardBefore) return found;
    if (found) {
        ShowBoard(false);
        GuiLine("result: " + LoadedGameResult);
    } else {
        GuiLine("end of file or game not found");
    }
    return found;
}

void ResetPgnIndex() { Index = PgnIndex{}; }
