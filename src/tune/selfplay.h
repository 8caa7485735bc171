#pragma once
// Games of the engine against itself, for positions that look like its own play: each game
// starts from an opening line (a game of a PGN file, its moves only), adds a few random legal
// moves so that no two games are alike, and is then played out by the engine's own search to a
// fixed depth for both sides. A game ends by the rules (mate, stalemate, the fifty-move rule,
// threefold repetition, too little material) or is adjudicated: won when both sides' searches
// agree for four plies in a row that one side stands a rook better, drawn at the move limit.
//
// The games come back as PGN text that ravenmoor-tune reads like any other game file. The same
// openings and options give the same games, whatever the number of workers.
//
// Given two profiles, the games are a match between them instead: every opening line (with its
// random moves) is played twice, each profile once with White, and each side searches with its
// own values. A fixed depth makes such a match independent of how busy the machine is, so it
// screens candidate profiles cheaply before a timed match confirms the best.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "book/pgn_reader.h"

// The value of every integer and switch key of the profile, in profile order (a switch as 0 or 1).
using ProfileValues = std::vector<std::int32_t>;
ProfileValues CurrentProfileValues();
// Puts the values in force and rebuilds what derives from them (piece values, square weights,
// lazy margins, the game position's material).
void UseProfileValues(const ProfileValues& values);

struct SelfPlayOptions {
    int Games = 100;                          // games played
    int Depth = 4;                            // search depth of every move, in plies
    // Nodes a search of one move may take, 0 for none: the search then deepens until this
    // budget is spent, which compares searches that prune differently on equal terms.
    std::uint64_t Nodes = 0;
    int RandomPlies = 2;                      // random legal moves after the opening line
    int MaxPlies = 400;                       // a game still going after this many plies is drawn
    std::uint64_t Seed = 1;                   // the draw of the openings and the random moves
    int Workers = 1;                          // processes sharing the games
    std::function<void(int games)> Progress;  // games played so far (by the first worker)
    // Empty: the values in force play both sides. Two: a match of Profiles[1] against
    // Profiles[0], named in the games by Names[1] and Names[0].
    std::vector<ProfileValues> Profiles;
    std::string Names[2] = {"Ravenmoor", "Ravenmoor"};
};

struct SelfPlayCounts {
    std::uint64_t Games = 0;
    std::uint64_t WhiteWins = 0, BlackWins = 0, Draws = 0;
    std::uint64_t Adjudicated = 0;  // ended by the searches' agreement or the move limit
    std::uint64_t Plies = 0;        // moves played by the search (the openings not counted)
    // In a match, from the view of Profiles[1]; and per profile the moves searched and the
    // nodes those searches took.
    std::uint64_t Wins = 0, MatchDraws = 0, Losses = 0;
    std::uint64_t Moves[2] = {0, 0}, Nodes[2] = {0, 0};
};

// Reads the opening lines of a PGN file: every game whose moves are all legal. False with an
// error text when the file cannot be read or holds no usable line.
bool ReadOpenings(const std::string& path, std::vector<PgnGame>& openings, std::string& error);

// Plays the games and appends them to `pgn`. False with an error text when a worker fails.
bool PlaySelfGames(const std::vector<PgnGame>& openings, const SelfPlayOptions& options,
                   std::string& pgn, SelfPlayCounts& counts, std::string& error);
