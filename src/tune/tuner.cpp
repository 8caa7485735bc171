/*
 * Turns a command line into one of two runs: fitting evaluation weights to game results and
 * writing a profile, or playing the engine against itself and writing PGN. RunTuner parses the
 * options, makes the paths absolute and resets the engine, then hands over to RunSelfPlay or goes
 * on to read positions, split them into training and held-out games, fit and save. The weights
 * live in the engine's global parameters, reached through ProfileKeys, so loading, fitting and
 * saving a profile all act on the same values and the order of these steps matters. Helpers return
 * false with an error text, which becomes exit code 1.
 */
#include "tune/tuner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "board/position.h"
#include "eval/pawn_hash.h"
#include "params/parameters.h"
#include "search/search.h"
#include "shell/channels.h"
#include "shell/safe_file.h"
#include "shell/settings.h"
#include "tune/fit.h"
#include "tune/positions.h"
#include "tune/selection.h"
#include "tune/selfplay.h"

// ---- Constants -------------------------------------------------------------------------------

namespace fs = std::filesystem;

namespace {

// Goes to the error stream after a command line that failed to parse and to normal output for
// --help. The defaults and limits it quotes are plain text, so a changed default in the option
// structs or ParseArguments has to be changed here by hand.
const char* const Usage =
    "Usage: ravenmoor-tune [options] GAMES.pgn [MORE.pgn ...]\n"
    "       ravenmoor-tune [options] --positions FILE [--positions FILE ...]\n"
    "       ravenmoor-tune --selfplay N --openings OPENINGS.pgn [--output GAMES.pgn] [options]\n"
    "Fits evaluation weights of an engine profile to the results of the games and writes the\n"
    "profile, which LOAD PROFILE reads.\n"
    "\n"
    "  --output FILE      the profile written (default tuned.cfg); an existing file keeps\n"
    "                     its other lines\n"
    "  --start FILE       the profile to start from (default: the built-in values); every\n"
    "                     parameter not fitted is written as it is there\n"
    "  --params LIST      the parameters fitted (default: default), comma-separated:\n"
    "                     Key (both phases for a key of both evaluation sections),\n"
    "                     mg:Key, eg:Key, the groups default, all, pieces, middlegame,\n"
    "                     endgame, various, additions, and -item to leave one out again\n"
    "  --skip N           plies left out at the start of every game (default 16)\n"
    "  --sample F         share of the positions used, 0 < F <= 1 (default 1)\n"
    "  --max-games N      games read at most from each file (default: all)\n"
    "  --holdout P        per cent of the games kept apart to check the fit (default 10)\n"
    "  --save-positions FILE  keeps the positions read in FILE for later fits\n"
    "  --positions FILE   fits to the positions of such a file instead of reading games\n"
    "                     (more than one: all of them)\n"
    "  --seed N           the draw of the sample and the held-out games (default 1)\n"
    "  --rounds N         linear models built at most (default 4)\n"
    "  --iterations N     optimiser steps on each model (default 300)\n"
    "  --rate R           the optimiser's first step size (default 1)\n"
    "  --l2 L             pull toward the start values: L times the sum of the squared\n"
    "                     changes, each relative to its start value (at least 10)\n"
    "                     (default 0.001; 0 lets the weights go where the games say)\n"
    "  --k K              scale of the logistic curve (default: fitted)\n"
    "  --margins M        the lazy-evaluation thresholds LazyEvalMG and LazyEvalEG:\n"
    "                     scale (default) makes them grow or shrink with the reach of the\n"
    "                     positional scores (the 99th percentile of each phase), keep\n"
    "                     leaves them as in the start profile\n"
    "  --threads N        worker processes (default 1)\n"
    "\n"
    "  --selfplay N       plays N games of the engine against itself and writes them as PGN\n"
    "                     (to --output, default selfplay.pgn) instead of fitting: each starts\n"
    "                     from a line of --openings (drawn by --seed) and --random-plies\n"
    "                     random moves (default 2), and both sides search --depth plies\n"
    "                     (default 4)\n"
    "  --nodes N          with --selfplay: every move searched until N nodes are spent\n"
    "                     (deepening as far as that goes) instead of to --depth\n"
    "  --versus FILE      with --selfplay: a match of this profile against the start\n"
    "                     profile instead, every opening played twice with the colours\n"
    "                     swapped; reports its score, Elo and 95% margin\n"
    "  --help             this text\n";

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

// Filled by ParseArguments, then altered on the way: RunTuner makes the paths absolute and adds
// the selected rows and progress callbacks, and RunSelfPlay adds the profiles and names of a
// match.
struct TunerOptions {
    std::vector<std::string> Games;
    std::string Output;  // default tuned.cfg, or selfplay.pgn with --selfplay
    // Empty means the run starts from the values PrepareEngine puts in force.
    std::string Start;
    std::string Params = "default";
    std::string SavePositions;           // where the positions read are kept, or ""
    std::vector<std::string> Positions;  // positions files fitted to instead of games
    // Its Seed serves three purposes: the sample, the held-out draw in HeldOut and, copied to
    // Play.Seed, the draw of self-play openings and random moves.
    ExtractOptions Extract;
    // Per cent of whole games, not of positions; 0 leaves the held-out set empty and the report
    // then omits its error.
    int Holdout = 10;
    bool ScaleMargins = true;
    int SelfPlay = 0;  // games to play instead of a fit
    std::string Openings;
    std::string Versus;  // the profile a self-play match sets against the start profile
    SelfPlayOptions Play;
    FitOptions Fit;
};

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// Accepts a number only if it takes up the whole text and lies within both bounds. For "12x" stod
// reads 2 of 3 characters, so the text is refused; empty or overflowing text makes stod throw,
// which ends as false too. The value may already be overwritten when the result is false.
bool ParseNumber(const std::string& text, double low, double high, double& value) {
    try {
        std::size_t used = 0;
        value = std::stod(text, &used);
        return used == text.size() && std::isfinite(value) && value >= low && value <= high;
    } catch (...) {
        return false;
    }
}

// Reads the command line; false with an error text for anything it does not understand.
bool ParseArguments(const std::vector<std::string>& args, TunerOptions& options, bool& help,
                    std::string& error) {
    help = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Returns at once, so later arguments are not looked at and the checks after the loop
            // are skipped. An error in an earlier argument still comes first.
            help = true;
            return true;
        }
        // Whatever does not begin with two dashes counts as a game file, which includes a name
        // with a single dash.
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            options.Games.push_back(arg);
            continue;
        }
        // Past this point each option takes exactly one value, so the test can come before the
        // name is known; an unknown option at the very end is therefore reported as lacking its
        // value.
        if (i + 1 >= args.size()) {
            error = "Error (option without its value): " + arg;
            return false;
        }
        // Steps over the value so that the loop does not take it for an argument of its own. The
        // value is not inspected here: in "--output --help" the second word is the file name.
        const std::string& value = args[++i];
        double number = 0;
        // Leaves the parsed value in number for the branch that called it. Whole-number options
        // cast it afterwards, which drops a fraction: "--skip 2.9" passes the range test and gives
        // 2.
        auto numberIn = [&](double low, double high) {
            if (ParseNumber(value, low, high, number)) return true;
            error = "Error (bad value of " + arg + "): " + value;
            return false;
        };
        if (arg == "--output") {
            options.Output = value;
        } else if (arg == "--start") {
            options.Start = value;
        } else if (arg == "--params") {
            options.Params = value;
        } else if (arg == "--save-positions") {
            options.SavePositions = value;
        } else if (arg == "--positions") {
            options.Positions.push_back(value);
        } else if (arg == "--skip") {
            if (!numberIn(0, 1000)) return false;
            options.Extract.SkipPlies = static_cast<int>(number);
        } else if (arg == "--sample") {
            // The tiny lower bound stands in for "greater than 0", because ParseNumber treats its
            // bounds as inclusive.
            if (!numberIn(1e-9, 1)) return false;
            options.Extract.Sample = number;
        } else if (arg == "--max-games") {
            if (!numberIn(1, 1e12)) return false;
            options.Extract.MaxGames = static_cast<std::uint64_t>(number);
        } else if (arg == "--holdout") {
            if (!numberIn(0, 90)) return false;
            options.Holdout = static_cast<int>(number);
        } else if (arg == "--seed") {
            // A double holds every whole number up to 2^53, about 9e15, so a whole seed within
            // this limit survives the trip through ParseNumber unchanged.
            if (!numberIn(0, 1e15)) return false;
            options.Extract.Seed = static_cast<std::uint64_t>(number);
        } else if (arg == "--rounds") {
            if (!numberIn(1, 100)) return false;
            options.Fit.Rounds = static_cast<int>(number);
        } else if (arg == "--iterations") {
            if (!numberIn(1, 100000)) return false;
            options.Fit.Iterations = static_cast<int>(number);
        } else if (arg == "--rate") {
            if (!numberIn(1e-6, 1000)) return false;
            options.Fit.Rate = number;
        } else if (arg == "--selfplay") {
            if (!numberIn(1, 1000000)) return false;
            options.SelfPlay = static_cast<int>(number);
        } else if (arg == "--openings") {
            options.Openings = value;
        } else if (arg == "--versus") {
            options.Versus = value;
        } else if (arg == "--depth") {
            if (!numberIn(1, 20)) return false;
            options.Play.Depth = static_cast<int>(number);
        } else if (arg == "--nodes") {
            if (!numberIn(1, 1e12)) return false;
            options.Play.Nodes = static_cast<std::uint64_t>(number);
        } else if (arg == "--random-plies") {
            if (!numberIn(0, 20)) return false;
            options.Play.RandomPlies = static_cast<int>(number);
        } else if (arg == "--l2") {
            if (!numberIn(0, 1000)) return false;
            options.Fit.L2 = number;
        } else if (arg == "--k") {
            if (!numberIn(1e-3, 100)) return false;
            options.Fit.K = number;
        } else if (arg == "--margins") {
            if (value != "scale" && value != "keep") {
                error = "Error (bad value of --margins): " + value;
                return false;
            }
            options.ScaleMargins = value == "scale";
        } else if (arg == "--threads") {
            if (!numberIn(1, 64)) return false;
            // One count serves reading and fitting; a self-play run copies it to Play.Workers
            // after the loop.
            options.Fit.Workers = options.Extract.Workers = static_cast<int>(number);
        } else {
            error = "Error (unknown option): " + arg;
            return false;
        }
    }
    // Checks that involve several options wait until all arguments are read, so the options may
    // come in any order.
    if (!options.Versus.empty() && options.SelfPlay == 0) {
        error = "Error (--versus needs --selfplay)";
        return false;
    }
    if (options.SelfPlay > 0) {
        if (options.Openings.empty()) {
            error = "Error (--selfplay needs --openings)";
            return false;
        }
        if (!options.Games.empty() || !options.Positions.empty()) {
            error = "Error (--selfplay plays games, it reads none)";
            return false;
        }
        // The default name depends on the kind of run, so Output stays empty until that is known.
        if (options.Output.empty()) options.Output = "selfplay.pgn";
        options.Play.Games = options.SelfPlay;
        options.Play.Seed = options.Extract.Seed;
        options.Play.Workers = options.Fit.Workers;
        return true;
    }
    if (options.Output.empty()) options.Output = "tuned.cfg";
    if (options.Games.empty() && options.Positions.empty()) {
        error = "Error (no game file named)";
        return false;
    }
    // The two sources are exclusive because RunTuner's summary prints either the extraction counts
    // or the bare number of loaded positions.
    if (!options.Games.empty() && !options.Positions.empty()) {
        error = "Error (name either game files or --positions, not both)";
        return false;
    }
    return true;
}

// Whether a game of the seed's draw is kept apart for measuring.
bool HeldOut(std::uint64_t seed, std::uint32_t game, int percent) {
    // Hashes the game number, not the position, so all positions of one game land on the same
    // side; otherwise near-identical neighbours would appear in both sets and flatter the held-out
    // error. The result depends on nothing but seed and number, so repeating a run gives the same
    // split.
    std::uint64_t z = (seed + 0x632BE59BD9B4E019ull) * 0x9E3779B97F4A7C15ull ^ game;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The remainder runs from 0 to 99: with 10 per cent, remainders 0 to 9 are held out and 10 to
    // 99 train; with 0 no game is held out.
    return static_cast<int>(z % 100) < percent;
}

// Resolves against the current working folder, so it has to run before a profile is read. Folding
// "a/../b" into "b" is done on the text alone, without looking at the disk, and the path comes
// back as given if it cannot be resolved.
std::string Absolute(const std::string& path) {
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

// The engine's state the tuner works on: the built-in values, a one-entry pawn hash (each
// evaluation empties it, as the weights change between evaluations), a board with its border.
void PrepareEngine() {
    OutputEnabled = false;
    // Comes before any profile is read, since a reset afterwards would throw the profile's values
    // away.
    ResetParameters();
    ResetVersionText();
    // Self-play needs a working table instead, so PlaySelfGames calls this again with 65536 before
    // its games.
    AllocatePawnHash(1);
    NewGamePosition();
    ResetSearchState();
}

// Reads a profile through the engine's own reader. The profile lies in the program's folder,
// so that folder becomes the profile's own.
bool ReadStartProfile(const std::string& path, std::string& error) {
    std::error_code ec;
    // Tested before the program folder is touched, so a mistyped name gets its own message. The
    // error_code form reports a missing folder as false rather than throwing.
    if (!fs::is_regular_file(path, ec)) {
        error = "Error (start profile not found): " + path;
        return false;
    }
    const fs::path full(path);
    // The folder has to be set first because the reader is given the bare file name. It stays
    // changed after the call, which is why every path used later must already be absolute.
    if (!SetProgramFolder(full.parent_path().string()) ||
        !LoadProfileFrom(full.filename().string())) {
        error = "Error (can't read start profile): " + path;
        return false;
    }
    return true;
}

// Saves the parameters in force, splitting the path into folder and name as ReadStartProfile does.
// A path ending in a separator has no file name and is refused before the folder changes.
bool WriteOutputProfile(const std::string& path, std::string& error) {
    const fs::path full(path);
    if (full.filename().empty() || !SetProgramFolder(full.parent_path().string()) ||
        !SaveProfileAs(full.filename().string())) {
        error = "Error (can't write profile): " + path;
        return false;
    }
    return true;
}

// Uses the steady clock, so a change of the system time during a long run does not distort the
// figure.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The format must hold exactly one conversion for a double: "%.1f" with 12.34 gives "12.3". Text
// beyond 63 characters is cut off.
std::string Fixed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The score of a match from its wins, draws and losses, as Elo with the 95% margin of the mean
// game score (as the match script gives it).
std::string MatchText(std::uint64_t wins, std::uint64_t draws, std::uint64_t losses) {
    const double n = static_cast<double>(wins + draws + losses);
    // Without games the divisions below would be by zero.
    if (n == 0) return "no games";
    // With 60 wins, 20 draws and 20 losses, s is 0.7, the variance (5.4 + 0.8 + 9.8) / 100 = 0.16
    // and the standard error sqrt(0.0016) = 0.04. The text becomes "+60 =20 -20, 70.0%, Elo +147
    // +/- 66".
    const double s = (static_cast<double>(wins) + static_cast<double>(draws) / 2) / n;
    const double var =
        (static_cast<double>(wins) * (1 - s) * (1 - s) +
         static_cast<double>(draws) * (0.5 - s) * (0.5 - s) + static_cast<double>(losses) * s * s) /
        n;
    const double se = std::sqrt(var / n);
    auto elo = [](double p) { return -400.0 * std::log10(1.0 / p - 1.0); };
    std::string text = "+" + std::to_string(wins) + " =" + std::to_string(draws) + " -" +
                       std::to_string(losses) + ", " + Fixed("%.1f", 100.0 * s) + "%";
    // A score of exactly 0 or 1 has no finite Elo, so five wins out of five give only "+5 =0 -0,
    // 100.0%".
    if (s <= 0 || s >= 1) return text;
    text += ", Elo " + Fixed("%+.0f", elo(s));
    const double low = s - 1.96 * se, high = s + 1.96 * se;
    // The curve is not straight, so the two ends lie at unequal distances from the middle and half
    // their span is printed. If an end reaches 0 or 1 its Elo is undefined and the margin is
    // dropped: 9 wins and 1 loss give s = 0.9 and an upper end near 1.09.
    if (low > 0 && high < 1) text += " +/- " + Fixed("%.0f", (elo(high) - elo(low)) / 2);
    return text;
}

// Plays the self-play games with the parameters in force (the start profile's, when named) and
// writes them; with --versus, a match of that profile against them.
int RunSelfPlay(TunerOptions& options, std::ostream& out, std::ostream& err) {
    std::string error;
    if (!options.Versus.empty()) {
        // The start values must be captured before the other profile is read, because reading
        // replaces the values in force. Index 0 is the start profile and 1 the challenger, the
        // order that Names and the win counts of PlaySelfGames rely on.
        options.Play.Profiles.push_back(CurrentProfileValues());
        if (!ReadStartProfile(options.Versus, error)) {
            err << error << "\n";
            return 1;
        }
        options.Play.Profiles.push_back(CurrentProfileValues());
        // Puts the start values back in force, including what derives from them.
        UseProfileValues(options.Play.Profiles[0]);
        options.Play.Names[0] =
            options.Start.empty() ? "built-in" : fs::path(options.Start).filename().string();
        options.Play.Names[1] = fs::path(options.Versus).filename().string();
    }
    std::vector<PgnGame> openings;
    if (!ReadOpenings(options.Openings, openings, error)) {
        err << error << "\n";
        return 1;
    }
    out << "Playing " << options.Play.Games << " games at "
        << (options.Play.Nodes > 0 ? std::to_string(options.Play.Nodes) + " nodes a move"
                                   : "depth " + std::to_string(options.Play.Depth))
        << " from " << openings.size() << " opening lines\n"
        << std::flush;
    const auto start = std::chrono::steady_clock::now();
    // The first worker reports after every ten of its own games and multiplies by the number of
    // workers: with 4 workers the first line says 40. The true total may differ, hence "about".
    options.Play.Progress = [&](int games) {
        out << "  about " << games << " games played\n" << std::flush;
    };
    std::string pgn;
    SelfPlayCounts counts;
    if (!PlaySelfGames(openings, options.Play, pgn, counts, error)) {
        err << error << "\n";
        return 1;
    }
    // Written whole or not at all: a stopped run leaves no half game file behind.
    if (!WriteFileSafely(options.Output, pgn, FileWrite::Replace).Ok) {
        err << "Error (can't write games): " << options.Output << ": " << std::strerror(errno)
            << "\n";
        return 1;
    }
    out << "Games: " << counts.Games << " (+" << counts.WhiteWins << " =" << counts.Draws << " -"
        << counts.BlackWins << " for White, " << counts.Adjudicated << " adjudicated, "
        << counts.Plies << " moves searched) in " << Fixed("%.1f", SecondsSince(start)) << " s\n";
    if (!options.Versus.empty()) {
        // Integer division, so the average is rounded down; a profile that made no search shows 0
        // instead of dividing by zero.
        auto perMove = [&](int p) {
            return std::to_string(counts.Moves[p] == 0 ? 0 : counts.Nodes[p] / counts.Moves[p]);
        };
        // The challenger is named first because Wins and Losses are counted from the view of
        // profile 1.
        out << options.Play.Names[1] << " against " << options.Play.Names[0] << ": "
            << MatchText(counts.Wins, counts.MatchDraws, counts.Losses) << "; nodes per move "
            << perMove(1) << " against " << perMove(0) << "\n";
    }
    out << "Games written: " << options.Output << "\n";
    return 0;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

int RunTuner(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    TunerOptions options;
    bool help = false;
    std::string error;
    if (!ParseArguments(args, options, help, error)) {
        err << error << "\n" << Usage;
        return 1;
    }
    if (help) {
        out << Usage;
        return 0;
    }
    for (std::string& game : options.Games) {
        // All names are checked before any file is read, so a packed file late in the list does
        // not cost the reading of those before it.
        if (game.size() > 3 && game.compare(game.size() - 3, 3, ".xz") == 0) {
            err << "Error (compressed game file, unpack it first with xz -dk): " << game << "\n";
            return 1;
        }
        game = Absolute(game);
    }
    // ParseArguments has filled in the default name by now, so even that lands in the folder the
    // program was started from and not in the profile's.
    options.Output = Absolute(options.Output);
    if (!options.SavePositions.empty()) options.SavePositions = Absolute(options.SavePositions);
    for (std::string& file : options.Positions) file = Absolute(file);
    if (!options.Start.empty()) options.Start = Absolute(options.Start);
    if (!options.Versus.empty()) options.Versus = Absolute(options.Versus);
    // Reading the start profile moves the working folder to the profile's own.
    if (!options.Openings.empty()) options.Openings = Absolute(options.Openings);

    PrepareEngine();
    if (!options.Start.empty() && !ReadStartProfile(options.Start, error)) {
        err << error << "\n";
        return 1;
    }
    RefreshDerivedValues();
    // Branches off before the selection is parsed, so --params is neither checked nor used in a
    // self-play run.
    if (options.SelfPlay > 0) return RunSelfPlay(options, out, err);
    if (!ParseSelection(options.Params, options.Fit.Rows, error)) {
        err << error << "\n";
        return 1;
    }
    // Copied now because the fit overwrites the parameters in place. Entry c belongs to
    // Fit.Rows[c], and each selected row must be an integer key, as IntValue is followed without a
    // test.
    const std::vector<std::int32_t> before = [&] {
        std::vector<std::int32_t> values;
        for (int row : options.Fit.Rows) values.push_back(*ProfileKeys[row].IntValue);
        return values;
    }();

    // The positions.
    const auto start = std::chrono::steady_clock::now();
    std::vector<TunePosition> positions;
    ExtractCounts counts;
    // Offset that keeps game numbers distinct across files. Without it the first games of two
    // files would share a number, and HeldOut would always put them on the same side.
    std::uint32_t firstGame = 0;
    for (const std::string& game : options.Games) {
        out << "Reading " << game << "\n" << std::flush;
        options.Extract.Progress = [&](std::uint64_t games, std::uint64_t kept) {
            out << "  about " << games << " games, " << kept << " positions\n" << std::flush;
        };
        ExtractCounts fileCounts;
        if (!ExtractPositions(game, options.Extract, firstGame, positions, fileCounts, error)) {
            err << error << "\n";
            return 1;
        }
        if (fileCounts.Games == 0) {
            err << "Error (no games in file): " << game << "\n";
            return 1;
        }
        // Advances by every game read, including those that gave no position: after a file of 500
        // games the next one starts at 500.
        firstGame += static_cast<std::uint32_t>(fileCounts.Games);
        counts.Games += fileCounts.Games;
        counts.GamesUsed += fileCounts.GamesUsed;
        counts.NoResult += fileCounts.NoResult;
        counts.Broken += fileCounts.Broken;
        counts.Candidates += fileCounts.Candidates;
        counts.NotSampled += fileCounts.NotSampled;
        counts.InCheck += fileCounts.InCheck;
        counts.MateScores += fileCounts.MateScores;
        counts.Drawish += fileCounts.Drawish;
        counts.Kept += fileCounts.Kept;
    }
    for (const std::string& file : options.Positions) {
        out << "Reading " << file << "\n" << std::flush;
        const std::size_t first = positions.size();
        if (!LoadPositions(file, positions, error)) {
            err << error << "\n";
            return 1;
        }
        // The games of each file are numbered on from those of the files before it, as the
        // games of several game files are.
        std::uint32_t last = firstGame;
        // If the files before took numbers 0 to 99, game 0 of this file becomes 100. The next
        // offset is one past the highest number seen, so gaps in the numbering do no harm, and a
        // file that adds no positions leaves the offset as it was.
        for (std::size_t i = first; i < positions.size(); ++i) {
            positions[i].Game += firstGame;
            last = std::max(last, positions[i].Game + 1);
        }
        firstGame = last;
    }
    if (!options.Positions.empty()) {
        out << "Positions: " << positions.size() << "\n";
    } else {
        out << "Games: " << counts.Games << " read, " << counts.GamesUsed << " used, "
            << counts.NoResult << " without a result, " << counts.Broken
            << " with an illegal move or set-up\n"
            << "Positions: " << counts.Candidates << " after the first "
            << options.Extract.SkipPlies << " plies, " << counts.NotSampled
            << " not in the sample, " << counts.InCheck << " in check, " << counts.MateScores
            << " mate scores, " << counts.Drawish << " drawn by material, " << counts.Kept
            << " kept\n";
    }
    if (positions.empty()) {
        err << "Error (no usable positions in the game files)\n";
        return 1;
    }
    // Saved before the split, so the file holds training and held-out positions alike and a later
    // fit can choose its own share. With several --positions files this also merges them under the
    // new game numbers.
    if (!options.SavePositions.empty()) {
        if (!SavePositions(options.SavePositions, positions, error)) {
            err << error << "\n";
            return 1;
        }
        out << "Positions kept in " << options.SavePositions << "\n";
    }
    std::vector<TunePosition> train, holdout;
    for (const TunePosition& position : positions)
        (HeldOut(options.Extract.Seed, position.Game, options.Holdout) ? holdout : train)
            .push_back(position);
    positions = {};
    // Can happen at a low percentage too: if all positions come from a single game, its one draw
    // decides for all of them.
    if (train.empty()) {
        err << "Error (every usable position is held out; lower --holdout)\n";
        return 1;
    }
    out << "Fitting " << options.Fit.Rows.size() << " parameters to " << train.size()
        << " positions (" << holdout.size() << " held out); reading took "
        << Fixed("%.1f", SecondsSince(start)) << " s\n"
        << std::flush;

    // The fit.
    const auto fitStart = std::chrono::steady_clock::now();
    options.Fit.Progress = [&](const std::string& line) { out << line << "\n" << std::flush; };
    // The report below spells this share out as "99% of the positions", so the two have to change
    // together.
    constexpr double ReachShare = 0.99;
    // Has to precede FitParameters, which changes the weights being measured. The second
    // measurement uses the same positions and share, so the difference comes from the weights
    // alone.
    const PositionalReach reachBefore = MeasureReach(train, ReachShare, options.Fit.Workers);
    FitReport report;
    // A failure returns before WriteOutputProfile, so an existing output file stays as it was.
    if (!FitParameters(train, holdout, options.Fit, report, error)) {
        err << error << "\n";
        return 1;
    }
    const double fitSeconds = SecondsSince(fitStart);
    const PositionalReach reachAfter = MeasureReach(train, ReachShare, options.Fit.Workers);
    out << "Positional reach (99% of the positions): middlegame " << reachBefore.Middlegame
        << " -> " << reachAfter.Middlegame << ", endgame " << reachBefore.Endgame << " -> "
        << reachAfter.Endgame << "\n";
    if (options.ScaleMargins) {
        // Copies of the old thresholds, since ScaleLazyMargins changes the globals themselves.
        // This happens before the profile is written, so the scaled values are what gets saved.
        const std::int32_t mg = LazyEvalMG, eg = LazyEvalEG;
        if (ScaleLazyMargins(reachBefore, reachAfter))
            out << "  LazyEvalMG " << mg
                << (LazyEvalMG != mg ? " -> " + std::to_string(LazyEvalMG) : "")
                << "\n  LazyEvalEG " << eg
                << (LazyEvalEG != eg ? " -> " + std::to_string(LazyEvalEG) : "") << "\n";
    }
    for (std::size_t c = 0; c < options.Fit.Rows.size(); ++c) {
        const int row = options.Fit.Rows[c];
        const std::int32_t now = *ProfileKeys[row].IntValue;
        out << "  " << ParameterName(row) << " " << before[c];
        if (now != before[c]) out << " -> " << now;
        out << "\n";
    }
    out << "K " << Fixed("%.4f", report.K) << "; error " << Fixed("%.6f", report.ErrorBefore)
        << " -> " << Fixed("%.6f", report.ErrorAfter);
    // The held-out positions show whether the fit carries over to unseen games: a training error
    // that falls while this one rises points to over-fitting.
    if (!holdout.empty())
        out << "; held out " << Fixed("%.6f", report.HoldoutBefore) << " -> "
            << Fixed("%.6f", report.HoldoutAfter);
    if (options.Fit.L2 > 0) out << "; penalty " << Fixed("%.6f", report.Penalty);
    out << "; " << report.Rounds << " rounds, fit " << Fixed("%.1f", fitSeconds) << " s\n";

    // Last step, as it saves whatever is in force by now: the fitted weights, the scaled
    // thresholds and the untouched start values.
    if (!WriteOutputProfile(options.Output, error)) {
        err << error << "\n";
        return 1;
    }
    out << "Profile written: " << options.Output << "\n";
    return 0;
}
