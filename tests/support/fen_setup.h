#pragma once
// Positions for tests, set up from FEN as the engine sets them up.

#include <string>

// Sets up a position from a FEN with its keys; a refused FEN fails the test (with the reason).
void SetUpFen(const std::string& fen);
