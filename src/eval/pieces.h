#pragma once
// The piece, king-safety and whole-board terms of the two evaluations. Each routine walks both
// piece lists over the maps the evaluation has just built, adds the terms to the positional sum
// (White's point of view) and, when the pawn hash had no entry, accumulates the pawn score
// (pawn terms and the king terms that depend only on pawns and kings).

// Development count of a side (White +1, Black -1): castled, plus each minor piece's home square
// that has been touched.
int DevelopmentCount(int side);

// Piece and whole-board terms of the middlegame, without the square control. Adds to
// `pawnScore` only when `pawnHashHit` is false.
int MiddlegameTerms(bool pawnHashHit, int& pawnScore);
// Piece and whole-board terms of the endgame, with the same pawn-score rule.
int EndgameTerms(bool pawnHashHit, int& pawnScore);
