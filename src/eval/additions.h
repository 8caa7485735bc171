#pragma once
// The terms the evaluation adds beyond its classic ones, each switched by its own key of the
// profile's [EVAL ADDITIONS] (params/parameters.h): with every switch off they add nothing.
// The pawn-only parts of the passed-pawn additions live with the pawn score (eval/pawns.cpp).

// The middlegame additions from White's point of view (mobility, attacks on the kings), from
// the maps the last BuildEvaluationMaps(true) made.
int MiddlegameAdditions();
// The endgame additions from White's point of view (mobility); counts the mobility itself.
int EndgameAdditions();
// What the endgame's score is multiplied by, in 64ths: less than 64 in endings hard to win
// (EndgameScaling), 64 otherwise.
int EndgameScale();
// The side to move's tempo, from the point of view of `side`.
int TempoTerm(int side);
// The penalty of a king whose squares the enemy pieces hit with so many attack units, so many
// pieces taking part.
int KingAttackPenalty(int units, int attackers);
