#pragma once
// Test-suite runs (FANALYZE): every position of a FEN or EPD file, or one chosen position, is
// set up and searched under a fixed depth or a fixed time per move; EPD records with best moves
// ("bm") or avoid moves ("am") are judged solved or not by the move the engine plays. The run
// writes its report and sorts the positions into the files of the folder "analyze"
// (records/analyze_files.h).

#include <string>

#include "records/position_file.h"

// FANALYZE as received: "FANALYZE type file level [number]", the type FEN or EPD, the file
// name in double quotes when it holds blanks, the level n (plies) or ns (seconds a move), the
// number of the one position to analyse (all when it is missing or below 1). The level stays in
// force afterwards; a level the clock cannot take is refused, and nothing runs then. Each
// position is set up as SETBOARD sets it up and searched and played as GO plays.
void FanalyzeCommand(const std::string& received);

// Runs the suite: `number` 1 or more analyses that position only.
void RunFileAnalysis(FileKind kind, const std::string& name, int number);

// Whether the move played (standard SAN) solves the position of the best-move and avoid-move
// lists: it is one of the best moves, or, when there are avoid moves, none of them.
bool IsSolved(const std::string& san);
