#pragma once
// Loading: LOAD sets up the n-th position of a FEN or EPD file, or replays the n-th game of a
// PGN file from a new game, and remembers the file so that LOAD NEXT and LOAD PREV step through
// it. PGN files are read by the one PGN reader of the program (book/pgn_reader.h), whatever they
// hold: comments, variations and junk between games are passed over, and a game that breaks
// off (an illegal move) keeps the moves before it.

#include <string>

#include "records/position_file.h"

// LOAD FEN|EPD|PGN|LIST name [n]: `text` is what follows "LOAD ". A name with blanks is given
// in double quotes; n is 1 when missing.
void LoadCommand(const std::string& text);
// LOAD NEXT and LOAD PREV: the next or the previous position or game of the loaded file.
void LoadNext();
void LoadPrev();

// Replays the n-th game (n below 1 counts as 1) of a PGN file in a new game that the engine
// plays neither side of (as NEW and FORCE start it); the White and Black tags become the opponent's
// and the second player's names, and its result token the loaded game result. In text mode the
// board and "result: " + the result follow. False when the file cannot be opened or has no n-th
// game.
bool LoadPgnGame(const std::string& name, int n);

// Forgets where the games of the last PGN file read begin (the tests start from nothing).
void ResetPgnIndex();
