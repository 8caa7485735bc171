#pragma once
// FEN set-up with its checks and messages, and the FEN of the current position.

#include <string>

extern std::string FenError;    // reason of the last failed set-up, empty after success
extern std::string FenWarning;  // the last warning of the last set-up, or empty
extern std::string StartFen;    // FEN of the game's start position (empty for the initial one)

// Sets up the position of a FEN text (an EPD record's first four fields plus the optional
// counters) and StartFen; false, with the initial position and the reason in FenError, when the
// text is rejected. It writes nothing. Only the board's part of a new game is reset here: a game
// is set up through SetUpGame (driver/game.h), which resets the rest, shows the set-up or its
// refusal and computes the keys afterwards.
bool SetupFromFen(const std::string& text);
// The reason SetupFromFen would refuse the text for ("illegal FEN string: ...", "illegal number
// of kings", ...), or "" when it would set it up. Nothing is changed or written.
std::string FenRefusal(const std::string& text);
// The FEN of the current position.
std::string PositionToFen();
