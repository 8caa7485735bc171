#pragma once
// Who the engine plays and whether the game is over: set by the game layer and the command
// interpreters, read by the rules, the evaluation and the search, which score a draw for the
// engine's side differently from its opponent's.

// The side the engine plays: White, Black, or 0 in force mode (it plays neither).
extern int ComputerSide;
// A result has been announced (or RESULT received); a new game clears it. No move is made
// while it is set.
extern bool GameOverFlag;

// The score of a drawn position for `side`: DrawValue for the engine's side, -DrawValue for
// its opponent (and for both sides in force mode).
int DrawScore(int side);
