/*
 * Captures what a command prints, and gives each test a reset engine in its own program folder.
 */
#include "support/engine_folder.h"

#include <cstdlib>

#include "frontend/commands.h"
#include "shell/channels.h"
#include "shell/settings.h"

std::string CommandReply(const std::string& line) {
    ::testing::internal::CaptureStdout();
    HandleCommand(line);
    return ::testing::internal::GetCapturedStdout();
}

void EngineInFolder::SetUp() {
    InTestFolder::SetUp();
    ::setenv("RAVENMOOR_HOME", folder.c_str(), 1);
    ASSERT_TRUE(SetProgramFolder(folder.string()));
    ResetEngine();
}

void EngineInFolder::TearDown() {
    // The log is closed before the base class removes the folder.
    CloseLog();
    ResetEngine();
    InTestFolder::TearDown();
}
