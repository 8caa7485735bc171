#pragma once
// Position checking (CHECK): every position of a FEN or EPD file, or one chosen position, is set
// up without a search; EPD records also have their "bm" and "am" moves checked. Faults go to the
// error file of the folder "analyze", the lines are sorted into the files of sound and of faulty
// positions (records/analyze_files.h).

#include <string>

#include "records/position_file.h"

// CHECK as received: "CHECK type file [number]", the type FEN or EPD, the file name in double
// quotes when it holds blanks, the number of the one position to check (all when it is missing,
// not a number or below 1). Each position is set up as SETBOARD sets it up; the hash
// tables are small during the check and have their old sizes again afterwards, empty.
void CheckCommand(const std::string& received);

void RunPositionCheck(FileKind kind, const std::string& name, int number);
