#pragma once
// Book learning: after a game the engine played from its book, the book moves it chose (the book
// results table) learn the game's result.
//
// BookLearning (a setting): 0 off; 1 the exclusion list only; 2 the statistics in the book
// records only; 3 both. With 2 or 3 each played record gains 2 learned points per win and 1 per
// draw plus one learned game, which changes the weights of later probes. With 1 or 3 a lost game
// may put the last book move where the engine had a choice, and every book move after it, on the
// exclusion list "bknode.dat", whose moves later probes skip. Every learned game is appended as a
// block of text to the learn log "book.lrn". All files are in the program's folder.

#include <string>

#include "book/book_file.h"

extern bool LearnFileOpen;  // the learn log is open

// After the book file opened: opens the learn log and loads the exclusion list, when
// BookLearning is above 0.
void OpenLearningFiles();

// The exclusion-list line of a book move: the key right-aligned in 19 characters, the move
// (E2E4), " ", the candidate count right-aligned in 2, " ", the FEN.
std::string BookNodeLine(HashKey key, const BookMove& move, int candidates, const std::string& fen);
// Whether the line is on the exclusion list (letter case does not count).
bool InBookNodeList(const std::string& line);
// Lines on the exclusion list.
int BookNodeCount();

// Learns the finished game: `result` is the text after "RESULT " ("1-0", "0-1", "1/2"; anything
// else learns nothing), `computerSide` the side the engine played (0: none) and
// `lastMoverSide` the colour the engine last moved with (0: none), for the log's name lines.
void LearnFromGame(const std::string& result, int computerSide, int lastMoverSide);

// Closes the learn log and empties the exclusion list (the end of the program, and tests).
void ResetBookLearning();
