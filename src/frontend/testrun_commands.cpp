/*
 * Passes each command on to its test run; BATCH also gets HandleCommand, through which its lines
 * can reach the interpreter.
 */
#include "frontend/testrun_commands.h"

#include "frontend/commands.h"
#include "records/batch_file.h"
#include "records/bench_run.h"
#include "records/position_check.h"
#include "records/suite_analysis.h"

// ---- Public routines -------------------------------------------------------------------------

void CmdBatch(const CommandLine& line) { BatchCommand(line.Received, HandleCommand); }

void CmdBench(const CommandLine&) { RunBenchmark(); }

// The whole line goes along, command word included, in its typed case.
void CmdCheck(const CommandLine& line) { CheckCommand(line.Received); }

void CmdFanalyze(const CommandLine& line) { FanalyzeCommand(line.Received); }
