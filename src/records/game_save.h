#pragma once
// Saving the game: the position as one FEN line, the game as a move list with a small header,
// and the game as PGN; the LIST table on the console; and the autosave at the end of a game
// (RESULT, QUIT, the end of the input), which appends the game to games/games.pgn and writes
// it as a numbered move list. Every save appends to its file, so nothing is ever overwritten,
// and every file is replaced whole (records/record_file.h), so none is ever left half-written.
//
// The moves written are those of the game record from the set-up position to the game position
// (moves taken back are not). Scores are the engine's own for the moves it played, from White's
// view.

#include <string>

// The name written for Black when the engine played neither colour: "opponent 2" until a PGN
// game is loaded, which makes it that game's Black player.
extern std::string SecondPlayerName;

// The records' start-up state: the second player's name, no loaded file.
void ResetRecords();

// The score of half-move `halfMove` as the game files show it, from White's view when `side`
// is the mover: "+0,35", "-1,05", "mate 2", "-mate 3", "mate ?", "fail low".
std::string MoveScoreText(int halfMove, int side);
// The result token a file gets: the given one ("1/2" is "1/2-1/2"), else the game-end verdict
// of the game position, else the result of the loaded PGN game, else "*".
std::string GameResultToken(const std::string& given);

// The texts of the two game files, as they are appended.
std::string PgnGameText(const std::string& result);
std::string MoveListText(const std::string& result);

// SAVE FEN|LIST|PGN "name": `text` is what follows "SAVE ".
void SaveCommand(const std::string& text);
// Each appends to its file (SAVE FEN to the name as given, the others to games/ + the name; an
// absolute name is used as it is) and reports on the console; false when nothing was written.
bool SaveFen(const std::string& name);
bool SaveList(const std::string& name, const std::string& result);
bool SavePgn(const std::string& name, const std::string& result);
// LIST: the move table on the console.
void ShowMoveList();
// The end-of-game save: once a game, only when it has moves, as the AUTOSAVE switches say.
void Autosave(const std::string& result);
