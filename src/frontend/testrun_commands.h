#pragma once
// The commands of the test runs: test suites (FANALYZE), position checks (CHECK), batch files
// (BATCH) and the benchmark (BENCH). Each hands the commands it issues back to this
// interpreter, exactly as typed lines.

#include "frontend/command_line.h"

void CmdBatch(const CommandLine& line);
void CmdBench(const CommandLine& line);
void CmdCheck(const CommandLine& line);
void CmdFanalyze(const CommandLine& line);
