#pragma once
// Making and taking back moves on the one position (board/position.h), game moves appended to
// the game history, repetition and the rule draws of the search, and UNDO.

#include <string>

#include "board/position.h"

void MakeMove(int index);
void TakeBack(int index);
// Hands the move to the other side without moving a piece (the null move of the search: the
// next ply gets the keys, material and fifty-move count it would have), and back.
void MakeNullMove();
void UnmakeNullMove();
// The board and list part of taking back `m` for the side that made it (TakeBack and undo).
void UnmakeOnBoard(const Move& m, int mover);
// After a game move made at ply 0: moves ply 1's state to ply 0, so the new game position is
// ply 0 with its own slots.
void ResetPly();
// Appends legal move `index` of the list of ply 0 to the game: makes it, stores it as the next
// GameRecord entry (the texts there are kept: the caller writes them before or after), sets its
// CheckFlag, and makes the new position ply 0 with its keys. Every game move goes through here;
// what else goes with it (texts, display, the game-end test, clocks) is the caller's.
void AppendGameMove(int index);
// 1 to 3: how often the position at the ply occurred within the reversible run.
int RepetitionCount(int ply);
// The search's draw test: the engine-view draw score, or 0 when no rule draw applies.
int RuleDraw(int side, int limit);
// MaterialBalance[0] and PieceMaterial[0] from the piece lists.
void RecountMaterial();
// UNDO: takes back the last game move (the keys are left to the caller); reports when the game
// has none left.
void UndoGameMove();
// A refusal of UNDO or FORWARD: a beep, and the text as a message box to an xboard GUI, on the
// console otherwise.
void ReportGameMoveProblem(const std::string& text);
