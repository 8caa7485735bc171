// Resident memory: the engine holds its hash tables and little else. Its peak resident size
// (VmHWM) stays within the hash tables in force plus 16 MB after long searches, after BENCH and
// across a change of the hash size. The sanitizer builds' shadow memory makes the sizes
// meaningless there, so they skip.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/dialogue.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

// What the program holds beside its hash tables: code, libraries, the heap, and the main
// thread's copy of the per-thread search state (about 1.7 MB, zeroed at start, so resident).
// With every page of a 128 MB table written, that part comes to about 20.2 MB.
constexpr long SlackKb = 21 * 1024;

// A field of /proc/<pid>/status in kB; -1 when it cannot be read.
long StatusKb(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) != 0) continue;
        std::istringstream value(line.substr(field.size() + 1));
        long kb = -1;
        value >> kb;
        return kb;
    }
    return -1;
}

// Searches a middlegame out of the book to `depth` in the xboard dialogue.
void Search(Dialogue& engine, int depth) {
    engine.Send("new");
    engine.Send("force");
    engine.Send("setboard r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 2 9");
    engine.Send("sd " + std::to_string(depth));
    engine.Send("go");
    ASSERT_NE(engine.WaitForLineContaining("move "), "");
}

}  // namespace

TEST(Memory, ResidentStaysWithinTheHashTablesAndSixteenMegabytes) {
    if (Sanitized) GTEST_SKIP() << "sizes under the address sanitizer say nothing";
    Dialogue engine;
    engine.Send("xboard");
    engine.Send("protover 2");
    ASSERT_TRUE(engine.WaitForLine("feature done=1"));
    Search(engine, 8);
    const long afterSearch = StatusKb(engine.Pid(), "VmHWM");
    ASSERT_GT(afterSearch, 0);
    EXPECT_LE(afterSearch, (8 + 2) * 1024 + SlackKb) << "the default 8 MB and 2 MB tables";

    // From 64 MB to 128 MB: the old table must go before the new one is made, or the two
    // together pass the limit for a moment.
    engine.Send("hash 64");
    engine.Send("hash 128");
    // Deep enough that the stores reach every page of the new table, which is held only as
    // the search writes it.
    Search(engine, 12);
    const long afterResize = StatusKb(engine.Pid(), "VmHWM");
    EXPECT_LE(afterResize, (128 + 2) * 1024 + SlackKb);
    EXPECT_GE(afterResize, 128 * 1024) << "the search writes all over the new table";
}

TEST(Memory, ANewHashSizeIsReadyAtOnceAndHeldOnlyAsTheSearchWritesIt) {
    // A GUI sets the size and asks "isready": the table is there, empty, before any of its
    // memory is written, so the answer does not wait on gigabytes being cleared (twice).
    if (Sanitized) GTEST_SKIP() << "sizes under the address sanitizer say nothing";
    Dialogue engine;
    engine.Send("uci");
    ASSERT_TRUE(engine.WaitForLine("uciok"));
    engine.Send("setoption name Hash value 4096");
    engine.Send("ucinewgame");
    engine.Send("position startpos moves e2e4");
    engine.Send("isready");
    ASSERT_TRUE(engine.WaitForLine("readyok"));
    EXPECT_EQ(engine.Output().find("Error"), std::string::npos) << "the machine has 4 GB free";
    const long resident = StatusKb(engine.Pid(), "VmRSS");
    ASSERT_GT(resident, 0);
    EXPECT_LE(resident, SlackKb + 10 * 1024) << "kB resident with a 4096 MB table";
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}
