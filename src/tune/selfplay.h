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

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "book/pgn_reader.h"

struct SelfPlayOptions {
    int Games = 100;                          // games played
    int Depth = 4;                            // search depth of every move, in plies
    int RandomPlies = 2;                      // random legal moves after the opening line
    int MaxPlies = 400;                       // a game still going after this many plies is drawn
    std::uint64_t Seed = 1;                   // the draw of the openings and the random moves
    int Workers = 1;                          // processes sharing the games
    std::function<void(int games)> Progress;  // games played so far (by the first worker)
};

struct SelfPlayCounts {
    std::uint64_t Games = 0;
    std::uint64_t WhiteWins = 0, BlackWins = 0, Draws = 0;
    std::uint64_t Adjudicated = 0;  // ended by the searches' agreement or the move limit
    std::uint64_t Plies = 0;        // moves played by the search (the openings not counted)
};

// Reads the opening lines of a PGN file: every game whose moves are all legal. False with an
// error text when the file cannot be read or holds no usable line.
bool ReadOpenings(const std::string& path, std::vector<PgnGame>& openings, std::string& error);

// Plays the games and appends them to `pgn`. False with an error text when a worker fails.
bool PlaySelfGames(const std::vector<PgnGame>& openings, const SelfPlayOptions& options,
                   std::string& pgn, SelfPlayCounts& counts, std::string& error);
