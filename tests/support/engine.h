#pragma once
#include <string>

#include "support/files.h"

// Brings every piece of engine state back to its start-up values, without the reader thread
// and without reading the user's files, so each test starts from a known engine.
void ResetEngine();

// What a command line of the text dialogue writes to standard output.
std::string CommandReply(const std::string& line);

// Each test starts from the built-in engine in a fresh program folder of its own (RAVENMOOR_HOME
// names it too), so the log, settings, profiles and saved games a test writes land only there.
class EngineInFolder : public InTestFolder {
protected:
    void SetUp() override;
    void TearDown() override;
};
