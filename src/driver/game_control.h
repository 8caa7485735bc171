#pragma once
// Game-control state that the command interpreters set and the thinking parts read. All of it
// is process-wide and belongs to the main thread. ComputerSide and GameOverFlag
// (board/game_status.h) and IllegalPositionFlag (board/board_editor.h) live with the board,
// whose rules read them too.

#include <string>

#include "board/game_status.h"
#include "board/position.h"

extern int SideMovedLast;           // ComputerSide when the engine last moved; 0 for none
extern bool PonderSwitch;           // pondering allowed (HARD on, EASY off)
extern bool PostSwitch;             // thinking lines wanted (POST, NOPOST); on after a new game
extern bool OpponentIsComputer;     // COMPUTER: thinking goes out as "kibitz", not "whisper"
extern bool NoBraceOutput;          // FRITZ: thinking lines leave out their braced part
extern bool Protover2Seen;          // "protover 2" was received
// The cores a GUI allows the engine (xboard CORES); the search runs on one thread until it can
// use more. Outlasts a game.
extern int CoresAllowed;
extern std::string IcsHost;         // server name given with ICS; empty after a new game
extern std::string OwnRating;       // stored by RATING while IcsHost is set
extern std::string OpponentRating;  // stored by RATING while IcsHost is set
extern std::string ResultComment;   // braced part of the last result; empty after a new game
// The opponent move the engine expects while pondering; cleared (From 0) by every command
// that changes the position outside normal play.
extern Move PredictedReply;

// The game record's marks: the game was autosaved already (it is saved at most once), and the
// result token of the game loaded from a PGN file.
extern bool GameAlreadySaved;
extern std::string LoadedGameResult;
// Forgets the marks and the result comment: a new game and every position set-up start a game
// record of their own, which the end of the last game must not reach.
void ClearGameRecordMarks();

// The game-control values of a new game: force mode, no opponent computer, no server, no
// ratings, no result, thinking lines on, no predicted reply.
void ResetGameControl();
// Forgets the move the pondering expected.
inline void ClearPredictedReply() { PredictedReply = Move{}; }
