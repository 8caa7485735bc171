#include "tune/selfplay.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "board/fen.h"
#include "board/game_end.h"
#include "board/game_status.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/notation.h"
#include "board/position.h"
#include "board/score.h"
#include "book/pgn_replay.h"
#include "driver/game.h"
#include "driver/thinking.h"
#include "driver/time_control.h"
#include "eval/pawn_hash.h"
#include "params/parameters.h"
#include "search/statistics.h"
#include "search/tt.h"
#include "shell/settings.h"
#include "tune/fit.h"
#include "tune/workers.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// Both sides' searches must agree on a lead this large for this many plies in a row to end a
// game as won; a game past this ply whose scores stay this close to 0 this long is drawn.
constexpr int WinScore = 1000;
constexpr int WinPlies = 4;
constexpr int DrawFromPly = 100;
constexpr int QuietScore = 10;
constexpr int DrawPlies = 20;

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

struct PlayedGame {
    std::string Result;  // "1-0", "0-1" or "1/2-1/2"
    bool Adjudicated = false;
    std::string Fen;  // the opening's FEN tag, or ""
    int FirstSide = White;
    std::vector<std::string> Moves;
    int SearchedPlies = 0;
    int WhiteProfile = 0;  // in a match: the profile that plays White
    // Indexed by profile, not by colour; outside a match WhiteProfile is 0, so entry 0 is White
    // and entry 1 Black.
    std::uint64_t Searches[2] = {0, 0}, Nodes[2] = {0, 0};  // per profile
};

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

namespace {

// The node budget of the running search (0: none), for the poll below.
std::uint64_t nodeBudget = 0;

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The search poll of a node-limited self-play move: the budget spent stops it like "move now".
PollVerdict NodeBudgetPoll() {
    return Stats.Nodes >= nodeBudget ? PollVerdict{AbortMoveNow, true} : PollVerdict{AbortNone, false};
}

// Hashes its three numbers to a draw that depends on nothing else, so the same seed gives the same
// opening and random moves however the games are shared out.
std::uint64_t Mix(std::uint64_t seed, std::uint64_t a, std::uint64_t b) {
    std::uint64_t z = (seed + 0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull ^ (a << 20) ^ b;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The legal moves of the game position, in the list of ply 0.
int LegalMoves() {
    // Rebuilds the move list, so an index taken from an earlier list must not be used after this
    // call.
    ResetPly();
    GenerateMoves(1);
    RemoveIllegalMoves(0);
    return ListStart[1] - ListStart[0];
}

// Plays legal move `index` of ply 0 as the next game move and notes its SAN.
void Play(int index, std::vector<std::string>& moves) {
    // SAN describes a move in the position before it, so the text is made before the move is
    // played.
    const MoveText text = DescribeMove(index);
    moves.push_back(text.San);
    PlayGameMove(index, text, GameMoveKind::Loaded);
}

// Game `number` plays the opening line and random moves of its draw; in a match the two games
// of a pair share them, and the second has the profiles' colours swapped.
PlayedGame PlayOneGame(const PgnGame& opening, const SelfPlayOptions& options, std::uint64_t number,
                       int whiteProfile) {
    PlayedGame game;
    game.WhiteProfile = whiteProfile;
    const bool match = options.Profiles.size() == 2;
    SetUpGame(GameSetup::NewGame);
    ClearOrderingHints();
    PgnReplayOptions replay;
    replay.SetUp = [](const std::string& fen) { return SetUpGame(GameSetup::Fen, fen); };
    replay.BeforeMove = [&](int index, int) {
        const MoveText text = DescribeMove(index);
        game.Moves.push_back(text.San);
        RecordMoveTexts(HistoryLength + 1, text);
        return true;
    };
    game.Fen = opening.Tag("FEN");
    if (!game.Fen.empty()) {
        // The first side of the move text is the one the FEN sets to move.
        game.FirstSide = game.Fen.find(" b ") != std::string::npos ? Black : White;
    }
    ReplayPgnGame(opening, replay);
    for (int n = 0; n < options.RandomPlies; ++n) {
        const int count = LegalMoves();
        if (count == 0) break;
        Play(ListStart[0] + static_cast<int>(Mix(options.Seed, number, n + 1) % count), game.Moves);
    }

    int whiteLead = 0, blackLead = 0, quiet = 0;
    const int start = HistoryLength;
    while (true) {
        GameEndTest();
        if (GameOverFlag) {
            const bool mated = InCheck(SideToMove) && LegalMoves() == 0;
            game.Result = !mated ? "1/2-1/2" : SideToMove == White ? "0-1" : "1-0";
            break;
        }
        if (HistoryLength - start >= options.MaxPlies || HistoryLength >= MaxHistoryLength - 1) {
            game.Result = "1/2-1/2";
            game.Adjudicated = true;
            break;
        }
        const int side = SideToMove;
        // In a match each side searches with its own values, and nothing the other side's
        // searches stored (scores of another evaluation) is left in the tables.
        const int profile = side == White ? whiteProfile : 1 - whiteProfile;
        if (match) {
            UseProfileValues(options.Profiles[static_cast<std::size_t>(profile)]);
            ClearHashTables();
        }
        ComputerSide = side;
        SetDepthLevel("sd " + std::to_string(options.Nodes > 0 ? MaxSearchDepth : options.Depth));
        StartThinking();
        if (options.Nodes > 0) {
            nodeBudget = options.Nodes;
            SearchPoll = NodeBudgetPoll;
            // Polled often enough that a move overruns its budget by little.
            ShortenPollInterval(static_cast<int>(std::min<std::uint64_t>(options.Nodes / 20 + 1, 1000)));
        }
        const bool searched = RootSearch();
        ++game.Searches[profile];
        game.Nodes[profile] += Stats.Nodes;
        if (!searched) {
            game.Result = "1/2-1/2";
            game.Adjudicated = true;
            break;
        }
        const Move best = MoveList[ListStart[0]];
        const int white = BestScore * side;
        whiteLead = white >= WinScore ? whiteLead + 1 : 0;
        blackLead = white <= -WinScore ? blackLead + 1 : 0;
        quiet = HistoryLength >= DrawFromPly && std::abs(white) <= QuietScore ? quiet + 1 : 0;
        int index = -1;
        const int count = LegalMoves();
        for (int i = ListStart[0]; i < ListStart[0] + count; ++i)
            if (MoveList[i].From == best.From && MoveList[i].To == best.To &&
                MoveList[i].Promotion == best.Promotion)
                index = i;
        if (index < 0) {  // cannot happen: the search plays legal moves only
            game.Result = "1/2-1/2";
            game.Adjudicated = true;
            break;
        }
        Play(index, game.Moves);
        ++game.SearchedPlies;
        if (whiteLead >= WinPlies || blackLead >= WinPlies || quiet >= DrawPlies) {
            game.Result = whiteLead >= WinPlies ? "1-0" : blackLead >= WinPlies ? "0-1" : "1/2-1/2";
            game.Adjudicated = true;
            break;
        }
    }
    return game;
}

std::string GameText(const PlayedGame& game, std::uint64_t number, const SelfPlayOptions& options) {
    std::string text =
        "[Event \"ravenmoor-tune self-play\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n";
    text += "[Round \"" + std::to_string(number + 1) + "\"]\n";
    text += "[White \"" + options.Names[game.WhiteProfile] + "\"]\n";
    text += "[Black \"" + options.Names[1 - game.WhiteProfile] + "\"]\n";
    text += "[Result \"" + game.Result + "\"]\n";
    if (!game.Fen.empty()) text += "[SetUp \"1\"]\n[FEN \"" + game.Fen + "\"]\n";
    if (game.Adjudicated) text += "[Termination \"adjudication\"]\n";
    text += "\n";
    std::string line;
    // Keeps lines within 79 characters: a line of 75 takes a word of 3 (75 + 1 + 3 = 79), but a
    // word of 4 goes to the next line.
    auto word = [&](const std::string& w) {
        if (!line.empty() && line.size() + 1 + w.size() > 79) {
            text += line + "\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += w;
    };
    // When Black moves first, move 0 is ply 1 and gets "1...", and move 1 is ply 2 and gets "2.".
    const int offset = game.FirstSide == White ? 0 : 1;
    for (std::size_t n = 0; n < game.Moves.size(); ++n) {
        const std::size_t ply = n + offset;
        if (ply % 2 == 0)
            word(std::to_string(ply / 2 + 1) + ".");
        else if (n == 0)
            word("1...");
        word(game.Moves[n]);
    }
    word(game.Result);
    text += line + "\n\n";
    return text;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

ProfileValues CurrentProfileValues() {
    ProfileValues values;
    for (const ProfileKey& key : ProfileKeys)
        values.push_back(key.IntValue != nullptr ? *key.IntValue : (*key.BoolValue ? 1 : 0));
    return values;
}

void UseProfileValues(const ProfileValues& values) {
    for (std::size_t row = 0; row < ProfileKeys.size() && row < values.size(); ++row) {
        if (ProfileKeys[row].IntValue != nullptr)
            *ProfileKeys[row].IntValue = values[row];
        else
            *ProfileKeys[row].BoolValue = values[row] != 0;
    }
    // Both must follow the writes: they bring what was computed from the old values into line with
    // the new ones.
    RefreshDerivedValues();
    RecountMaterial();
}

bool ReadOpenings(const std::string& path, std::vector<PgnGame>& openings, std::string& error) {
    PgnReader reader;
    if (!reader.Open(path)) {
        error = "Error (can't open openings file): " + path + ": " + std::strerror(errno);
        return false;
    }
    PgnGame game;
    while (reader.Next(game)) {
        // A trial replay keeps only lines that set up and play through, so PlayOneGame can replay
        // them without looking at the result.
        const PgnReplayResult replayed = ReplayPgnGame(game);
        if (!replayed.SetupFailed && replayed.Rejected < 0 && !replayed.Stopped)
            openings.push_back(game);
    }
    if (openings.empty()) {
        error = "Error (no usable opening line in file): " + path;
        return false;
    }
    return true;
}

bool PlaySelfGames(const std::vector<PgnGame>& openings, const SelfPlayOptions& options,
                   std::string& pgn, SelfPlayCounts& counts, std::string& error) {
    if (openings.empty() || options.Games <= 0) {
        error = "Error (no openings or no games to play)";
        return false;
    }
    const bool match = options.Profiles.size() == 2;
    if (!options.Profiles.empty() && !match) {
        error = "Error (a match needs two profiles)";
        return false;
    }
    // A match empties the tables before every move: a small table costs little to empty and
    // holds all a search to a modest depth needs.
    if (match) Hash = 1;
    AllocateHashTables();
    AllocatePawnHash(std::size_t{1} << 16);
    const int workers = std::max(1, std::min(options.Workers, options.Games));
    std::vector<std::string> results;
    auto job = [&](int worker) {
        std::string out;
        int played = 0;
        for (int g = worker; g < options.Games; g += workers) {
            const std::uint64_t number = static_cast<std::uint64_t>(g);
            const std::uint64_t draw = match ? number / 2 : number;
            const PgnGame& opening = openings[Mix(options.Seed, draw, 0) % openings.size()];
            const PlayedGame game = PlayOneGame(opening, options, draw, match ? g % 2 : 0);
            const std::string text = GameText(game, number, options);
            PutBytes(out, static_cast<std::uint32_t>(g));
            PutBytes(out, static_cast<std::uint8_t>(game.Result == "1-0"   ? 0
                                                    : game.Result == "0-1" ? 1
                                                                           : 2));
            PutBytes(out, static_cast<std::uint8_t>(game.Adjudicated));
            PutBytes(out, static_cast<std::uint8_t>(game.WhiteProfile));
            PutBytes(out, static_cast<std::uint32_t>(game.SearchedPlies));
            for (int p = 0; p < 2; ++p) {
                PutBytes(out, game.Searches[p]);
                PutBytes(out, game.Nodes[p]);
            }
            PutBytes(out, static_cast<std::uint32_t>(text.size()));
            out += text;
            ++played;
            if (worker == 0 && options.Progress && played % 10 == 0)
                options.Progress(played * workers);
        }
        return out;
    };
    const bool played = RunWorkers(workers, job, results, error);
    // Games played in this process leave the values of whichever side moved last in force;
    // the start profile's are the ones in force after a match.
    if (match) UseProfileValues(options.Profiles[0]);
    if (!played) return false;
    std::vector<std::string> texts(static_cast<std::size_t>(options.Games));
    for (const std::string& result : results) {
        std::size_t offset = 0;
        while (offset < result.size()) {
            const auto g = GetBytes<std::uint32_t>(result, offset);
            const auto outcome = GetBytes<std::uint8_t>(result, offset);
            const auto adjudicated = GetBytes<std::uint8_t>(result, offset);
            const auto whiteProfile = GetBytes<std::uint8_t>(result, offset);
            const auto plies = GetBytes<std::uint32_t>(result, offset);
            for (int p = 0; p < 2; ++p) {
                counts.Moves[p] += GetBytes<std::uint64_t>(result, offset);
                counts.Nodes[p] += GetBytes<std::uint64_t>(result, offset);
            }
            const auto size = GetBytes<std::uint32_t>(result, offset);
            if (g >= texts.size() || offset + size > result.size()) {
                error = "Error (a worker returned a broken game)";
                return false;
            }
            texts[g] = result.substr(offset, size);
            offset += size;
            ++counts.Games;
            (outcome == 0 ? counts.WhiteWins : outcome == 1 ? counts.BlackWins : counts.Draws)++;
            counts.Adjudicated += adjudicated;
            counts.Plies += plies;
            if (match) {
                // The second profile's view: it won as White (profile 1 White, 1-0) or as Black.
                if (outcome == 2)
                    ++counts.MatchDraws;
                else if ((outcome == 0) == (whiteProfile == 1))
                    ++counts.Wins;
                else
                    ++counts.Losses;
            }
        }
    }
    if (counts.Games != static_cast<std::uint64_t>(options.Games)) {
        error = "Error (a worker returned too few games)";
        return false;
    }
    for (const std::string& text : texts) pgn += text;
    return true;
}
