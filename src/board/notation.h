#pragma once
// Moves in coordinate notation (e2e4), long algebraic (Ng1-f3) and standard algebraic (Nf3)
// notation: printing, the table of all legal moves with their texts, parsing a typed move, and
// finding and testing the move a text typed by the user or sent by a GUI names. Playing it is
// the game layer's (driver/game.h).

#include <array>
#include <string>

#include "board/position.h"

// The three texts of one legal move, at the index of the move in the move list.
struct MoveTexts {
    char Coordinate[6];  // upper case: E2E4, E7E8Q
    char San[9];         // Nf3, exd6, O-O, e8=Q+
    char Lan[9];         // Ng1-f3, e5xd6, O-O, e7-e8=Q+
};

extern std::array<MoveTexts, MoveListSize> MoveTextTable;
extern int LastMoveTextIndex;  // index of the last entry of the table, ListStart[ply] - 1 if empty

// The texts of one move: the coordinate text (e2e4, e7e8Q) and the SAN and LAN texts.
struct MoveText {
    std::string Coordinate;
    std::string San;
    std::string Lan;
};

// The texts of move `index` of the legal list of the current ply, without a check or mate sign.
// The SAN tells the move apart from the other legal moves of the list (Nbd2, R1a3).
MoveText DescribeMove(int index);
// What a piece move's SAN needs to tell it from other moves of the same kind of piece to the
// same square: nothing, the file letter, the rank digit or the whole from square.
std::string Disambiguation(int index);
// Appends "+" (a check) or "#" (a mate) to the SAN and LAN texts.
void AddCheckSign(MoveText& text, bool mate);

std::string MoveToCoordinate(int index);  // e2e4, e7e8Q
std::string MoveToLan(int index);         // Ng1-f3, e5xd6, Ke1-g1, e7-e8Q
// Writes the three texts of game half-move n into its GameRecord entry.
void RecordMoveTexts(int n, const MoveText& text);
// The texts of every legal move of the ply.
void BuildMoveTexts(int ply);
// The table index of the move the text names, or -1; `coordinate` receives its coordinate text.
int ParseMoveText(const std::string& text, std::string& coordinate);
// A move of the text table in the Notation setting: its SAN or LAN text, or its coordinate text.
std::string MoveTextInNotation(int index);
// The three texts of a move of the text table, as the game record keeps them.
MoveText TableMoveText(int index);

// What UserMove says about the texts it refuses.
enum class MoveReplies {
    Quiet,          // nothing (the guesses of the pondering driver)
    Errors,         // the error lines
    ErrorsAndEcho,  // the error lines and "your move: ..." before the move is tried
};
// Finds the move a text typed by the user or sent by a GUI names at the game position (in any
// notation; a coordinate text without its promotion letter promotes to a queen) and tests it:
// the index of the legal move in the list of ply 0, or -1 when the text names none, the game
// history is full, or the move leaves the own king attacked. The position is left as it was.
int UserMove(const std::string& text, MoveReplies replies);
