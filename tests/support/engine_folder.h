#pragma once
// The engine for a test in a program folder of its own, and what a command line answers.

#include <string>

#include "support/engine.h"
#include "support/files.h"

// What a command line of the text dialogue writes to standard output.
std::string CommandReply(const std::string& line);

// Each test starts from the built-in engine in a fresh program folder of its own (RAVENMOOR_HOME
// names it too), so the log, settings, profiles and saved games a test writes land only there.
class EngineInFolder : public InTestFolder {
protected:
    void SetUp() override;
    void TearDown() override;
};
