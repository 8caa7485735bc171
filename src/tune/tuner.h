#pragma once
// The tuner's command line: reads games, fits the selected profile parameters to their results
// and writes the profile (see `ravenmoor-tune --help`). The program `ravenmoor-tune` is this
// routine; the tests call it directly.

#include <iosfwd>
#include <string>
#include <vector>

// Runs the tuner with the arguments after the program name. Progress and the summary go to
// `out`, errors to `err`. Returns the exit code: 0 when the profile was written, 1 otherwise.
int RunTuner(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
