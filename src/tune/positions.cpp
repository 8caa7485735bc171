/*
 * Turns the games of a PGN file into quiet board snapshots labelled with the game's result, and
 * stores them in a binary cache file. ExtractPositions shares the games among worker processes; a
 * worker replays a game, snapshots the sampled positions, then reloads each one, plays out its
 * quiescence line and snapshots the end. The shares come back as byte strings, counts first, and
 * are merged into game order. Board, move list and search tables are globals, so replay, search
 * and LoadPosition overwrite each other's state and must run one after the other.
 */
#include "tune/positions.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/score.h"
#include "book/pgn_reader.h"
#include "book/pgn_replay.h"
#include "eval/evaluate.h"
#include "eval/pawn_hash.h"
#include "search/search.h"
#include "tune/workers.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// Fifteen characters and the closing zero fill the 16 bytes exactly. SavePositions writes and
// LoadPositions compares the whole array, so a new length shifts everything behind it. Change the
// text when the layout of TunePosition changes, or an old file with records of the same size would
// be read with the wrong meaning.
const char PositionsMagic[16] = "RavenmoorTune1\n";

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

static_assert(std::is_trivially_copyable_v<TunePosition>);
// The counts travel as raw bytes at the head of a worker's result, so a member that owns memory,
// such as a string, would break the transfer.
static_assert(std::is_trivially_copyable_v<ExtractCounts>);

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The game's score for White, or a negative number for a game without a result.
float GameScore(const std::string& result) {
    // The scores 1, 0.5 and 0 are exact as floats, which lets PlausiblePosition compare them with
    // !=. Anything else, such as the "*" of an unfinished game, gives -1, and the caller tests for
    // below zero.
    if (result == "1-0") return 1.0f;
    if (result == "0-1") return 0.0f;
    if (result == "1/2-1/2" || result == "1/2") return 0.5f;
    return -1.0f;
}

// A number in [0, 1) drawn from the seed, the game and the ply alone, so the sample does not
// depend on how the games are shared out.
double SampleDraw(std::uint64_t seed, std::uint64_t game, std::uint64_t ply) {
    // The game number sits above the low 16 bits and the ply within them: game 3, ply 20 gives 3 *
    // 65536 + 20 = 196628. Two plies of one game therefore never share an input below ply 65536.
    // The steps after this spread neighbouring inputs over the whole range.
    std::uint64_t z = seed * 0x9E3779B97F4A7C15ull ^ (game << 16 | (ply & 0xFFFF));
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the
    // largest outcome stays just below 1.
    return static_cast<double>(z >> 11) / 9007199254740992.0;
}

// Plays out the quiescence search's variation from the position now on the board and leaves the
// position at its end there. False when the position is left out (counted in `counts`).
bool PlayToQuietLeaf(ExtractCounts& counts) {
    // Tested before the search, and again at the end of the line, since the last move played may
    // give check. Both cases add to the same counter.
    if (InCheck(SideToMove)) {
        ++counts.InCheck;
        return false;
    }
    ResetSearchState();
    const int score = Quiesce(-MateScore, MateScore, 0);
    if (std::abs(score) > MateThreshold) {
        ++counts.MateScores;
        return false;
    }
    // The line is copied out of the search's table before any move is made; a zero From marks its
    // end.
    std::vector<Move> line;
    for (const Move& m : PrincipalVariation[0]) {
        if (m.From == 0) break;
        line.push_back(m);
    }
    for (const Move& m : line) {
        // MakeMove takes an index into the move list, not a move, so the moves of the current ply
        // are generated and the one with the same From, To and Promotion is looked up. Without
        // Promotion, the four promotions of a pawn on one square could not be told apart.
        GenerateMoves(1);
        int found = -1;
        for (int i = ListStart[Ply]; i < ListStart[Ply + 1]; ++i) {
            const Move& c = MoveList[i];
            if (c.From == m.From && c.To == m.To && c.Promotion == m.Promotion) {
                found = i;
                break;
            }
        }
        if (found < 0) break;  // cannot happen for a line the search just played
        MakeMove(found);
    }
    if (InCheck(SideToMove)) {
        ++counts.InCheck;
        return false;
    }
    // A draw by too little material scores the same whatever the weights: nothing to learn.
    DrawFound = false;
    // Called for its side effect on DrawFound, which is why the flag is cleared first and the
    // score dropped. The window is as wide as it gets, so the material cannot lie outside it and
    // trigger the lazy return.
    Evaluate(-MateScore, MateScore, SideToMove);
    if (DrawFound) {
        ++counts.Drawish;
        return false;
    }
    return true;
}

// One worker's share of the games of a file: every game whose number modulo `workers` is
// `worker`. The result holds the counts and then the positions.
std::string ExtractShare(const std::string& path, const ExtractOptions& options,
                         std::uint32_t firstGame, int worker, int workers) {
    // The file is read from its start by each worker, which skips the games of the others. With 4
    // workers, worker 1 takes games 1, 5, 9 and so on. A game thus belongs to exactly one worker,
    // which the merge in ExtractPositions relies on.
    ExtractCounts counts;
    std::vector<TunePosition> kept;
    PgnReader reader;
    if (reader.Open(path)) {
        PgnGame game;
        std::vector<TunePosition> gamePositions;
        for (std::uint64_t number = 0; options.MaxGames == 0 || number < options.MaxGames;
             ++number) {
            if (static_cast<int>(number % workers) != worker) {
                if (!reader.Skip()) break;
                continue;
            }
            if (!reader.Next(game)) break;
            ++counts.Games;
            // Numbered by place in the file, skipped games included, so the number and the sample
            // drawn from it are the same for any worker count.
            const std::uint32_t gameId = firstGame + static_cast<std::uint32_t>(number);
            const float result = GameScore(game.Result);
            if (result < 0) {
                ++counts.NoResult;
                continue;
            }
            gamePositions.clear();
            PgnReplayOptions replay;
            // Only snapshots are taken during the replay. Searching here would move the pieces on
            // the board the replay is still using.
            replay.BeforeMove = [&](int, int moveNumber) {
                const int ply = moveNumber - 1;
                if (ply < options.SkipPlies) return true;
                ++counts.Candidates;
                if (options.Sample < 1.0 &&
                    SampleDraw(options.Seed, gameId, static_cast<std::uint64_t>(ply)) >=
                        options.Sample) {
                    ++counts.NotSampled;
                    return true;
                }
                gamePositions.push_back(SnapshotPosition(result, gameId));
                return true;
            };
            // A failed setup discards the game. A rejected move also counts as broken, but the
            // positions collected before it are still used.
            const PgnReplayResult replayed = ReplayPgnGame(game, replay);
            if (replayed.SetupFailed) {
                ++counts.Broken;
                continue;
            }
            if (replayed.Rejected >= 0) ++counts.Broken;
            ++counts.GamesUsed;
            for (const TunePosition& position : gamePositions) {
                // The search and the played line leave the board changed, so each candidate starts
                // with a full load.
                LoadPosition(position);
                if (!PlayToQuietLeaf(counts)) continue;
                kept.push_back(SnapshotPosition(result, gameId));
            }
            // Worker 0 speaks for all by scaling up its own numbers: with 4 workers, its 500th
            // game is reported as 2000. The figures are estimates.
            if (worker == 0 && options.Progress && counts.Games % 500 == 0)
                options.Progress(counts.Games * workers, kept.size() * workers);
        }
    }
    counts.Kept = kept.size();
    std::string out;
    PutBytes(out, counts);
    out.append(reinterpret_cast<const char*>(kept.data()), kept.size() * sizeof(TunePosition));
    return out;
}

// A snapshot that this program could have written: a side to move, a game result, piece codes
// and one king of each colour.
bool PlausiblePosition(const TunePosition& position) {
    // A NaN result is refused as well, because it differs from all three allowed values.
    if (position.Side != White && position.Side != Black) return false;
    if (position.Result != 0.0f && position.Result != 0.5f && position.Result != 1.0f) return false;
    int kings[2] = {0, 0};
    for (std::int8_t code : position.Squares) {
        if (code < -King || code > King) return false;
        if (code == King) ++kings[0];
        if (code == -King) ++kings[1];
    }
    return kings[0] == 1 && kings[1] == 1;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

TunePosition SnapshotPosition(float result, std::uint32_t game) {
    TunePosition position{};
    for (int n = 0; n < 64; ++n) {
        const Square square = SquareOf64[n];
        position.Squares[n] = static_cast<std::int8_t>(Board[square]);
        if (TouchCount[square] > 0) position.Touched |= std::uint64_t{1} << n;
    }
    position.Castled = {static_cast<std::int8_t>(CastleDone[0]),
                        static_cast<std::int8_t>(CastleDone[1])};
    position.Side = static_cast<std::int8_t>(SideToMove);
    position.Result = result;
    position.Game = game;
    return position;
}

// Squares, side and castling state go in first, because the piece lists, the material and the keys
// are computed from the board. The snapshot holds no en passant square, move history or fifty-move
// count, so these are cleared and nothing of the position loaded before survives. A touched square
// gets the count 1, whatever it was in the game.
void LoadPosition(const TunePosition& position) {
    TouchCount.fill(0);
    for (int n = 0; n < 64; ++n) {
        const Square square = SquareOf64[n];
        Board[square] = position.Squares[n];
        if ((position.Touched >> n & 1) != 0) TouchCount[square] = 1;
    }
    CastleDone = {position.Castled[0], position.Castled[1]};
    SideToMove = position.Side;
    Ply = 0;
    HalfMoveCount = HistoryLength = HistoryStart = ForwardLimit = 0;
    FiftyCount[0] = 0;
    EnPassantSquare[0] = EnPassantSquare[1] = 0;
    ListStart[0] = 0;
    BuildPieceLists();
    RecountMaterial();
    ComputeKeys(0);
}

// New positions are appended and the counts added to, so calls for several files build up one set
// with one total.
bool ExtractPositions(const std::string& path, const ExtractOptions& options,
                      std::uint32_t firstGame, std::vector<TunePosition>& positions,
                      ExtractCounts& counts, std::string& error) {
    {
        // Opening the file here first gives a proper error text; a worker that cannot open it
        // merely returns an empty share.
        PgnReader probe;
        if (!probe.Open(path)) {
            error = "Error (can't open game file): " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    // The weights stay the same while positions are read, so the pawn hash keeps its entries
    // from one position to the next, as it does in a search.
    AllocatePawnHash(std::size_t{1} << 16);
    // At least 1, because ExtractShare takes the game number modulo this value.
    const int workers = std::max(1, options.Workers);
    std::vector<std::string> results;
    if (!RunWorkers(
            workers,
            [&](int worker) { return ExtractShare(path, options, firstGame, worker, workers); },
            results, error))
        return false;
    // Marks where this file's positions begin, so the sort below leaves those of earlier calls
    // alone.
    const std::size_t start = positions.size();
    for (const std::string& result : results) {
        std::size_t offset = 0;
        if (result.size() < sizeof(ExtractCounts)) {
            error = "Error (a worker returned no positions): " + path;
            return false;
        }
        const ExtractCounts share = GetBytes<ExtractCounts>(result, offset);
        // The number of positions follows from the bytes left after the counts.
        const std::size_t count = (result.size() - offset) / sizeof(TunePosition);
        const std::size_t begin = positions.size();
        positions.resize(begin + count);
        if (count > 0)
            std::memcpy(static_cast<void*>(positions.data() + begin), result.data() + offset,
                        count * sizeof(TunePosition));
        counts.Games += share.Games;
        counts.GamesUsed += share.GamesUsed;
        counts.NoResult += share.NoResult;
        counts.Broken += share.Broken;
        counts.Candidates += share.Candidates;
        counts.NotSampled += share.NotSampled;
        counts.InCheck += share.InCheck;
        counts.MateScores += share.MateScores;
        counts.Drawish += share.Drawish;
        counts.Kept += share.Kept;
    }
    // Back into game order: the shares were cut by game number.
    std::stable_sort(positions.begin() + static_cast<std::ptrdiff_t>(start), positions.end(),
                     [](const TunePosition& a, const TunePosition& b) { return a.Game < b.Game; });
    return true;
}

bool SavePositions(const std::string& path, const std::vector<TunePosition>& positions,
                   std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file != nullptr;
    if (written) {
        const std::uint64_t count = positions.size();
        written = std::fwrite(PositionsMagic, sizeof PositionsMagic, 1, file) == 1 &&
                  std::fwrite(&count, sizeof count, 1, file) == 1 &&
                  (positions.empty() || std::fwrite(positions.data(), sizeof(TunePosition),
                                                    positions.size(), file) == positions.size());
        // The close comes first in the condition so that it happens even after a failed write. Its
        // result matters too: buffered data may only reach the disk here, and a full disk shows up
        // now.
        written = std::fclose(file) == 0 && written;
    }
    if (!written) error = "Error (can't write positions file): " + path;
    return written;
}

bool LoadPositions(const std::string& path, std::vector<TunePosition>& positions,
                   std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "Error (can't open positions file): " + path + ": " + std::strerror(errno);
        return false;
    }
    char magic[sizeof PositionsMagic] = {};
    std::uint64_t count = 0;
    bool valid = std::fread(magic, sizeof magic, 1, file) == 1 &&
                 std::memcmp(magic, PositionsMagic, sizeof magic) == 0 &&
                 std::fread(&count, sizeof count, 1, file) == 1 && count < (1ull << 32);
    // Records go into a separate vector, so `positions` is unchanged when the file is refused.
    std::vector<TunePosition> read;
    if (valid) {
        read.resize(count);
        // The file must end right after the last record. This catches a wrong count and records of
        // another size, as does the short read.
        valid =
            (count == 0 || std::fread(read.data(), sizeof(TunePosition), count, file) == count) &&
            std::fgetc(file) == EOF && std::all_of(read.begin(), read.end(), PlausiblePosition);
    }
    std::fclose(file);
    if (!valid) {
        error = "Error (not a positions file of this tuner): " + path;
        return false;
    }
    positions.insert(positions.end(), read.begin(), read.end());
    return true;
}
