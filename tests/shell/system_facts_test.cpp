/*
 * Checks bounds and text lengths instead of exact values, since the results depend on the machine.
 */
#include "shell/system_facts.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemFacts, MemoryNamesAndProgramDate) {
    EXPECT_GT(TotalMemoryMB(), 0);
    EXPECT_LE(FreeMemoryMB(), TotalMemoryMB());
    EXPECT_LE(ComputerName().size(), 15u);
    EXPECT_EQ(ProgramFileDate().size(), 19u);  // YYYY-MM-DD HH:MM:SS
}

}  // namespace
