#include "driver/time_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/position.h"
#include "driver/game.h"
#include "driver/game_control.h"
#include "params/parameters.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "support/engine.h"

namespace {

class TimeControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        NewGamePosition();
        ResetTimeControl();
        OperatorTime = 0;
        // The classic clock; the scaled reserve has tests of its own.
        ScaledTimeReserve = false;
        ComputerSide = Black;
        SideToMove = White;
        HistoryLength = 0;
    }

    // Runs `action` and returns the text it wrote to the screen.
    template <typename Action>
    std::string Output(Action action) {
        // GoogleTest allows one stdout capture at a time, so an action passed in here must not
        // call Output or start a capture itself.
        testing::internal::CaptureStdout();
        action();
        return testing::internal::GetCapturedStdout();
    }
};

// One accepted level line with the state it must leave. Moves is 0 when the time covers all moves,
// and it also serves as the expected first PeriodEnd. Base and Increment are in hundredths.
struct LevelCase {
    const char* Line;
    int Type;
    int Moves;
    int Base;
    int Increment;
    const char* Message;
};

TEST_F(TimeControlTest, LevelCommandsSetTheLevelAndSayWhat) {
    // The base time is in minutes or minutes:seconds and the increment in seconds: 5:30 is 330
    // seconds or 33000, and 0.1 is 10. A count of 121 moves is taken as all moves, so its row
    // expects 0 moves and the increment type. With two periods the message names just the first.
    const LevelCase cases[] = {
        {"level 40 5 0", LevelMovesPerTime, 40, 30000, 0, "new level: 40 moves in 300 seconds\n"},
        {"LEVEL 0 2 12", LevelIncrement, 0, 12000, 1200,
         "new level: all moves in 120 seconds + 12 second(s) per move\n"},
        {"level 0 5 0", LevelIncrement, 0, 30000, 0, "new level: all moves in 300 seconds\n"},
        {"level 40 5:30 0", LevelMovesPerTime, 40, 33000, 0,
         "new level: 40 moves in 330 seconds\n"},
        // A GUI gives fractions of a second as increment.
        {"level 0 0:05 0.1", LevelIncrement, 0, 500, 10,
         "new level: all moves in 5 seconds + 0.1 second(s) per move\n"},
        {"level 0 0:01 0.01", LevelIncrement, 0, 100, 1,
         "new level: all moves in 1 seconds + 0.01 second(s) per move\n"},
        {"level 121 5 0", LevelIncrement, 0, 30000, 0, "new level: all moves in 300 seconds\n"},
        {"level 40 5 0 20 2 0", LevelMovesPerTime, 40, 30000, 0,
         "new level: 40 moves in 300 seconds\n"},
    };
    for (const LevelCase& c : cases) {
        ResetTimeControl();
        EXPECT_EQ(Output([&] { SetLevel(c.Line); }), c.Message) << c.Line;
        EXPECT_EQ(TimeControl.Type, c.Type) << c.Line;
        EXPECT_EQ(TimeControl.MovesPerPeriod, c.Moves) << c.Line;
        EXPECT_EQ(TimeControl.PeriodEnd, c.Moves) << c.Line;
        EXPECT_EQ(TimeControl.BaseTime, c.Base) << c.Line;
        EXPECT_EQ(TimeControl.Increment, c.Increment) << c.Line;
        // Both clocks are filled by the command itself, without waiting for a new game.
        EXPECT_EQ(WhiteClock, c.Base) << c.Line;
        EXPECT_EQ(BlackClock, c.Base) << c.Line;
        EXPECT_EQ(TimeControl.SearchDepth, 0) << c.Line;
    }
}

TEST_F(TimeControlTest, BadLevelArgumentsChangeNothing) {
    // Arguments come in groups of three, so 0, 2 or 4 of them fail on the count before their
    // content matters. A bad value in the second group also rejects the valid first group, so
    // nothing may be stored until the whole line has been checked.
    const std::pair<const char*, const char*> cases[] = {
        {"level 40 5", "Error (wrong number of level arguments) level 40 5\n"},
        {"level", "Error (wrong number of level arguments) level\n"},
        {"level 40 5 0 20", "Error (wrong number of level arguments) level 40 5 0 20\n"},
        {"level 40 x 0", "Error (wrong level arguments) level 40 x 0\n"},
        {"level x 5 0", "Error (wrong level arguments) level x 5 0\n"},
        {"level 40 5 y", "Error (wrong level arguments) level 40 5 y\n"},
        {"level 40 5 0 20 z 0", "Error (wrong level arguments) level 40 5 0 20 z 0\n"},
        {"level 40 -5 0", "Error (wrong level arguments) level 40 -5 0\n"},
        {"level 40 5:xx 0", "Error (wrong level arguments) level 40 5:xx 0\n"},
    };
    for (const auto& [line, message] : cases) {
        ResetTimeControl();
        // The depth of 6 and the clock of 111 are markers: a rejected line that had written part
        // of its level would change one of them.
        Output([] { SetDepthLevel("sd 6"); });
        WhiteClock = 111;
        EXPECT_EQ(Output([&] { SetLevel(line); }), message) << line;
        EXPECT_EQ(TimeControl.Type, LevelDepth) << line;
        EXPECT_EQ(TimeControl.SearchDepth, 6) << line;
        EXPECT_FALSE(TimeControl.Periods[0].InUse) << line;
        EXPECT_EQ(WhiteClock, 111) << line;
    }
}

// Three identical periods behave like one that repeats, so only the first stays in use. Two equal
// periods after a different first one are kept, because the first must still be followed by a
// change.
TEST_F(TimeControlTest, ThreeEqualPeriodsAreOne) {
    Output([] { SetLevel("level 40 5 0 40 5 0 40 5 0"); });
    EXPECT_TRUE(TimeControl.Periods[0].InUse);
    EXPECT_FALSE(TimeControl.Periods[1].InUse);
    EXPECT_FALSE(TimeControl.Periods[2].InUse);
    Output([] { SetLevel("level 40 5 0 20 2 0 20 2 0"); });
    EXPECT_TRUE(TimeControl.Periods[1].InUse);
    EXPECT_TRUE(TimeControl.Periods[2].InUse);
}

TEST_F(TimeControlTest, DepthAndTimePerMove) {
    // The depth is clamped to 1 to 64 instead of being refused: 0 and text that is no number both
    // give 1, and 99 gives 64.
    const std::pair<const char*, int> depths[] = {
        {"sd 0", 1}, {"sd 99", 64}, {"SD 5", 5}, {"sd x", 1}};
    for (const auto& [line, depth] : depths) {
        EXPECT_EQ(Output([&] { SetDepthLevel(line); }),
                  "new search depth is " + std::to_string(depth) + " plys\n");
        EXPECT_EQ(TimeControl.Type, LevelDepth);
        EXPECT_EQ(TimeControl.SearchDepth, depth);
    }
    // Unlike the depth, a zero or absent time is an error, and the depth level set by the loop
    // above stays in force.
    EXPECT_EQ(Output([] { SetTimePerMove("st 0"); }), "Error (wrong value): st 0\n");
    EXPECT_EQ(Output([] { SetTimePerMove("st"); }), "Error (wrong value): st\n");
    EXPECT_EQ(TimeControl.Type, LevelDepth);
    EXPECT_EQ(Output([] { SetTimePerMove("st 5"); }), "new level: 5 seconds per move\n");
    EXPECT_EQ(TimeControl.Type, LevelTimePerMove);
    EXPECT_EQ(TimeControl.BaseTime, 500);
    AllocateTime(100);
    // With a fixed time per move there is nothing to share out: all four limits equal the 5
    // seconds, 500 hundredths.
    EXPECT_EQ(Limits.Target, 500);
    EXPECT_EQ(Limits.IterationLimit, 500);
    EXPECT_EQ(Limits.MoveLimit, 500);
    EXPECT_EQ(Limits.HardLimit, 500);
}

// The command word is matched without regard to case. Text that is no level command, even a valid
// command such as "go" or an empty text, ends in a depth level.
TEST_F(TimeControlTest, DefaultLevelIsCarriedOutAsItsCommand) {
    const std::pair<const char*, int> cases[] = {{"SD 7", LevelDepth},
                                                 {"st 3", LevelTimePerMove},
                                                 {"level 40 5 0", LevelMovesPerTime},
                                                 {"go", LevelDepth},
                                                 {"", LevelDepth}};
    for (const auto& [text, type] : cases) {
        ResetTimeControl();
        DefaultLevel = text;
        Output([] { ApplyDefaultLevel(); });
        EXPECT_EQ(TimeControl.Type, type) << text;
    }
    DefaultLevel = "sd 7";
    Output([] { ApplyDefaultLevel(); });
    EXPECT_EQ(TimeControl.SearchDepth, 7);
    DefaultLevel = "nonsense";
    Output([] { ApplyDefaultLevel(); });
    // The 7 set just before is replaced, so unknown text sets a depth of 8 and does not keep the
    // level already in force.
    EXPECT_EQ(TimeControl.SearchDepth, 8);
}

TEST_F(TimeControlTest, ClocksOfTimeAndOtim) {
    // Side is the side the engine plays, and Black tells which clock the line must set. "time" is
    // the engine's own clock and "otim" the opponent's, so "otim" with the engine as White sets
    // Black's.
    struct ClockCase {
        int Side;
        const char* Line;
        bool Black;
        const char* Message;
    };
    const ClockCase cases[] = {
        {Black, "time 30000", true, "remaining time for black is 0:05:00,00\n"},
        {White, "time 4599", false, "remaining time for white is 0:00:45,99\n"},
        {White, "otim 366150", true, "remaining time for black is 1:01:01,50\n"},
        {Black, "otim 5", false, "remaining time for white is 0:00:00,05\n"},
        {Black, "time -150", true, "remaining time for black is -0:00:01,50\n"},
    };
    for (const ClockCase& c : cases) {
        // The value 1 marks the clock that the line must leave alone.
        WhiteClock = BlackClock = 1;
        ComputerSide = c.Side;
        EXPECT_EQ(Output([&] { SetClock(c.Line); }), c.Message) << c.Line;
        // GetWord counts words from 1, so word 2 is the number after the command. It may be
        // negative: -150 is stored as it is and shown as -0:00:01,50.
        int expected = std::stoi(GetWord(c.Line, ' ', 2));
        EXPECT_EQ(c.Black ? BlackClock : WhiteClock, expected) << c.Line;
        EXPECT_EQ(c.Black ? WhiteClock : BlackClock, 1) << c.Line;
    }
    // While the engine plays neither side, TIME and OTIM wait for the side it takes: a GUI
    // sends them after FORCE and its moves, just before GO.
    struct GivenCase {
        int Side;  // the side the engine takes afterwards
        int White, Black;
    };
    for (const GivenCase& c : {GivenCase{Black, 6000, 300}, GivenCase{White, 300, 6000}}) {
        Output([] { SetLevel("level 0 5 0"); });
        // Side 0 means the engine plays neither colour, so the two values cannot be given to a
        // clock yet and both stay at 30000.
        ComputerSide = 0;
        EXPECT_EQ(Output([] { SetClock("time 300"); }),
                  "remaining time for the engine is 0:00:03,00\n");
        EXPECT_EQ(Output([] { SetClock("otim 6000"); }),
                  "remaining time for the opponent is 0:01:00,00\n");
        EXPECT_EQ(WhiteClock, 30000);
        EXPECT_EQ(BlackClock, 30000);
        ComputerSide = SideToMove = c.Side;
        // AllocateTime hands out the waiting values once the side is known: with the engine as
        // Black, White gets 6000 and Black 300.
        Output([] { AllocateTime(100); });
        EXPECT_EQ(WhiteClock, c.White);
        EXPECT_EQ(BlackClock, c.Black);
        // The limit must come from the 300 just handed over. Had the allocation run before the
        // handover, it would have used the old 30000.
        EXPECT_LT(Limits.HardLimit, 300);
        // Applied once: later clocks come from later TIME and OTIM lines.
        WhiteClock = BlackClock = 20000;
        Output([] { AllocateTime(100); });
        EXPECT_EQ(WhiteClock + BlackClock, 40000);
    }
    SideToMove = White;
    ClockRestarted = false;
    Output([] { SetClock("otim 10"); });
    // Only the engine's own clock line marks the clock as restarted; the opponent's line leaves
    // the flag alone.
    EXPECT_FALSE(ClockRestarted);
    Output([] { SetClock("time 10"); });
    EXPECT_TRUE(ClockRestarted);
    WhiteClock = BlackClock = 5;
    EXPECT_EQ(Output([] { SetClock("time abc"); }), "Error (wrong value): time abc\n");
    EXPECT_EQ(WhiteClock + BlackClock, 10);
}

// HalfMoves is the number played before the move, and Clock is given to both sides. OutOfBook is
// passed to AllocateTime: 100 is long out of the book, 2 just out of it. The last four are the
// expected limits in hundredths.
struct AllocationCase {
    const char* Name;
    const char* Level;
    int HalfMoves;
    int Clock;
    int OutOfBook;
    int Target, Iteration, MoveLimit, Hard;
};

TEST_F(TimeControlTest, AllocationTable) {
    // At a moves-per-time level the target is the clock divided by the moves left plus 2. "40/15s
    // low" has 70 half-moves played, so move 36 is next and 5 remain: 200 / 7 is 28. In the first
    // row the other limits are 0.4, 2.5 and 3.5 times the target of 714, with fractions cut off.
    const AllocationCase cases[] = {
        // 40 moves in 5 minutes, move 1, full clock: 30000 / 42 and its shares.
        {"40/5 start", "level 40 5 0", 0, 30000, 100, 714, 285, 1785, 2499},
        // Just out of the book the target is half as large again.
        {"40/5 out of book", "level 40 5 0", 0, 30000, 2, 1071, 428, 2677, 3748},
        // Last move of the period: the clock is refilled after it, so most of it may go.
        {"40/5 last move", "level 40 5 0", 78, 3000, 100, 1000, 400, 1875, 2500},
        // The increment level assumes fewer moves to come as the game goes on.
        {"2+12 start", "level 0 2 12", 0, 12000, 100, 1476, 590, 3690, 3690},
        {"2+12 move 40", "level 0 2 12", 78, 12000, 100, 1572, 628, 3930, 3930},
        // A nearly empty clock still gives a usable, safe allocation.
        {"1+0.01 start", "level 0 0:01 0.01", 0, 100, 100, 10, 1, 4, 4},
        {"1+0.01 low", "level 0 0:01 0.01", 120, 70, 100, 10, 0, 1, 1},
        {"1+0.01 empty", "level 0 0:01 0.01", 120, 3, 100, 10, 0, 0, 0},
        {"40/15s low", "level 40 0:15 0", 70, 200, 100, 28, 3, 10, 14},
        {"5+0.1 at 4s", "level 0 0:05 0.1", 60, 400, 100, 22, 13, 34, 34},
    };
    for (const AllocationCase& c : cases) {
        // This must come before the clocks are set, because SetLevel refills them with the base
        // time.
        Output([&] { SetLevel(c.Level); });
        HistoryLength = c.HalfMoves;
        // An even number of half-moves means White is to move. Side and count must agree, since
        // the moves left are derived from them.
        SideToMove = c.HalfMoves % 2 == 0 ? White : Black;
        ComputerSide = SideToMove;
        WhiteClock = BlackClock = c.Clock;
        Output([&] { AllocateTime(c.OutOfBook); });
        EXPECT_EQ(Limits.Target, c.Target) << c.Name;
        EXPECT_EQ(Limits.IterationLimit, c.Iteration) << c.Name;
        EXPECT_EQ(Limits.MoveLimit, c.MoveLimit) << c.Name;
        EXPECT_EQ(Limits.HardLimit, c.Hard) << c.Name;
        // The hard limit has to stay below the clock, or a single move could use it up. The lower
        // bound of 1 lets a limit of 0 pass on an empty clock.
        EXPECT_LT(Limits.HardLimit, std::max(c.Clock, 1)) << c.Name;
        EXPECT_EQ(TimeFactor, 1.0) << c.Name;
    }
}

// The scaled reserve: the game began on a full clock (`Start`, the base as the engine met
// it), and the allocation is made at `Clock` after `HalfMoves`.
struct ScaledCase {
    const char* Name;
    const char* Level;
    int HalfMoves;
    int Start;
    int Clock;
    int Overhead;  // milliseconds
    int Target, Iteration, MoveLimit, Hard;
};

TEST_F(TimeControlTest, ScaledReserveFollowsTheControl) {
    ScaledTimeReserve = true;
    const ScaledCase cases[] = {
        // A full clock has the classic limits, but the soft ones follow the clock below a
        // tenth of a second (the classic minimum).
        {"5+0.05 start", "level 0 0:05 0.05", 0, 500, 500, 10, 17, 6, 42, 59},
        // At two seconds the classic clock has only 0.14 s a move left; here the reserve is
        // three increments, a 25th of the base and the overhead (0.36 s).
        {"5+0.05 at 2 s", "level 0 0:05 0.05", 58, 500, 200, 10, 11, 4, 27, 38},
        // Close to the reserve a move takes a quarter of what lies above it. At 1 s + 0.01 s
        // the first move gets 0.03 s (the classic clock: 0.1 s, ten increments).
        {"5+0.05 at 0.6 s", "level 0 0:05 0.05", 100, 500, 60, 10, 6, 2, 6, 6},
        {"1+0.01 start", "level 0 0:01 0.01", 0, 100, 100, 10, 3, 1, 7, 10},
        {"1+0.01 low", "level 0 0:01 0.01", 120, 100, 20, 10, 1, 1, 2, 3},
        {"1+0.01 at the reserve", "level 0 0:01 0.01", 120, 100, 8, 10, 1, 0, 0, 0},
        // Without an increment nothing rebuilds the clock: 0.6 s stay in reserve.
        {"1+0 start", "level 0 0:01 0", 0, 100, 100, 10, 2, 1, 5, 7},
        // An increment smaller than the overhead rebuilds nothing either.
        {"5+0.05, 500 ms overhead", "level 0 0:05 0.05", 58, 500, 200, 500, 11, 8, 22, 22},
        {"40/15s low", "level 40 0:15 0", 70, 1500, 200, 10, 28, 8, 25, 34},
        // Long controls keep the classic two seconds, and the last move of a period may take
        // most of what is left.
        {"40/5 start", "level 40 5 0", 0, 30000, 30000, 10, 714, 285, 1785, 2499},
        {"40/5 last move", "level 40 5 0", 78, 30000, 3000, 10, 1000, 400, 1875, 2500},
        {"2+12 start", "level 0 2 12", 0, 12000, 12000, 10, 1476, 590, 3690, 3690},
    };
    for (const ScaledCase& c : cases) {
        MoveOverhead = c.Overhead;
        Output([&] { SetLevel(c.Level); });
        HistoryLength = c.HalfMoves;
        SideToMove = c.HalfMoves % 2 == 0 ? White : Black;
        ComputerSide = SideToMove;
        WhiteClock = BlackClock = c.Start;
        Output([] { AllocateTime(100); });
        WhiteClock = BlackClock = c.Clock;
        Output([] { AllocateTime(100); });
        EXPECT_EQ(Limits.Target, c.Target) << c.Name;
        EXPECT_EQ(Limits.IterationLimit, c.Iteration) << c.Name;
        EXPECT_EQ(Limits.MoveLimit, c.MoveLimit) << c.Name;
        EXPECT_EQ(Limits.HardLimit, c.Hard) << c.Name;
    }
}

// A UCI GUI gives no level, only the clocks: the reserve follows the clock the game began with,
// and a new game starts that count again.
TEST_F(TimeControlTest, ScaledReserveWithoutALevel) {
    ScaledTimeReserve = true;
    MoveOverhead = 10;
    auto hardAt = [this](int clock) {
        WhiteClock = BlackClock = clock;
        Output([] { AllocateTime(100); });
        return Limits.HardLimit;
    };
    TimeControl.Type = LevelIncrement;
    TimeControl.Increment = 5;
    HistoryLength = 58;
    SideToMove = ComputerSide = White;
    hardAt(500);
    EXPECT_EQ(hardAt(200), 38);
    EXPECT_EQ(hardAt(60), 6);  // (60 - 15 - 20 - 1) / 4
    ResetClocksForNewGame();   // a new game at 2 s + 0.05 s: a 25th of 2 s
    TimeControl.Type = LevelIncrement;
    TimeControl.Increment = 5;
    hardAt(200);
    EXPECT_EQ(hardAt(60), 9);  // (60 - 15 - 8 - 1) / 4
}

TEST_F(TimeControlTest, ScaledReserveLimitsTheStretchedTime) {
    ScaledTimeReserve = true;
    MoveOverhead = 10;
    Output([] { SetLevel("level 0 0:05 0.05"); });
    HistoryLength = 58;
    SideToMove = ComputerSide = White;
    Output([] { AllocateTime(100); });
    WhiteClock = 200;
    Output([] { AllocateTime(100); });
    ASSERT_EQ(Limits.HardLimit, 38);
    EXPECT_TRUE(AdjustTime(2));
    EXPECT_EQ(Limits.Target, 22);
    EXPECT_EQ(Limits.HardLimit, 38);
    EXPECT_EQ(Limits.MoveLimit, 38);
    // The clock the GUI gave meanwhile is lower: the reserve still holds.
    WhiteClock = 60;
    EXPECT_TRUE(AdjustTime(0.5));
    EXPECT_EQ(Limits.HardLimit, 6);
}

// A fixed time per move leaves the move overhead to the GUI's side of it.
TEST_F(TimeControlTest, TimePerMoveKeepsTheMoveOverhead) {
    const std::pair<int, int> cases[] = {{0, 500}, {10, 499}, {15, 498}, {5000, 1}};
    Output([] { SetTimePerMove("st 5"); });
    for (const auto& [overhead, limit] : cases) {
        MoveOverhead = overhead;
        ScaledTimeReserve = true;
        AllocateTime(100);
        EXPECT_EQ(Limits.HardLimit, limit) << overhead;
        EXPECT_EQ(Limits.Target, limit) << overhead;
        ScaledTimeReserve = false;
        AllocateTime(100);
        EXPECT_EQ(Limits.HardLimit, 500) << overhead;
    }
}

TEST_F(TimeControlTest, AllocationIsAnnounced) {
    Output([] { SetLevel("level 40 5 0"); });
    // The printed numbers are the target (714), the iteration limit (285), the move limit (1785)
    // and the hard limit (2499). A depth level has no times, so it prints nothing.
    EXPECT_EQ(Output([] { AllocateTime(100); }),
              "abort time values - 1=0:07,14 2=0:02,85 3=0:17,85 max=0:24,99\n");
    Output([] { SetDepthLevel("sd 4"); });
    EXPECT_EQ(Output([] { AllocateTime(100); }), "");
}

TEST_F(TimeControlTest, OperatorTimeIsReserved) {
    Output([] { SetLevel("level 40 5 0"); });
    OperatorTime = 100;  // one second for each of the 40 moves
    Output([] { AllocateTime(100); });
    // The reserve covers the 40 moves of the period and comes off before the division: 26000 / 42
    // is 619 instead of 714.
    EXPECT_EQ(Limits.Target, (30000 - 4000) / 42);
}

TEST_F(TimeControlTest, AdjustTimeStretchesOnceAndNeverRaisesTheHardLimit) {
    Output([] { SetLevel("level 40 5 0"); });
    Output([] { AllocateTime(100); });
    // The target doubles from 714 to 1428, but twice the move limit of 1785 would be 3570, so it
    // is cut to the hard limit of 2499.
    EXPECT_TRUE(AdjustTime(2));
    EXPECT_EQ(Limits.Target, 1428);
    EXPECT_EQ(Limits.HardLimit, 2499);  // the stretched limits stop at the hard limit
    EXPECT_EQ(Limits.MoveLimit, 2499);
    EXPECT_EQ(Limits.IterationLimit, 999);
    EXPECT_FALSE(AdjustTime(2));  // the factor is already above 1.9
    // Factors multiply: 2 becomes 1.0 and then 0.5, which is below 0.6 and blocks a third halving.
    EXPECT_TRUE(AdjustTime(0.5));
    EXPECT_TRUE(AdjustTime(0.5));
    EXPECT_DOUBLE_EQ(TimeFactor, 0.5);
    EXPECT_FALSE(AdjustTime(0.5));      // already below 0.6
    // At factor 0.5 the target is 357, and 3.5 times that is 1249.5, cut to 1249.
    EXPECT_EQ(Limits.HardLimit, 1249);  // lowered to 3.5 targets, and not raised again
    EXPECT_TRUE(AdjustTime(2));
    EXPECT_EQ(Limits.HardLimit, 1249);
    // No adjustment on the last move of a period.
    HistoryLength = 78;
    // 78 half-moves played makes this White's 40th move, the last of the period. AllocateTime
    // starts again from a fresh factor, so the refusal comes from the move number and not from
    // earlier adjustments.
    Output([] { AllocateTime(100); });
    EXPECT_FALSE(AdjustTime(2));
}

// The calls depend on each other: each starts from the factor and limits the one before it left,
// so their order cannot be changed.
TEST_F(TimeControlTest, ScoreAndRecaptureSteerTheTime) {
    Output([] { SetLevel("level 40 5 0"); });
    Output([] { AllocateTime(100); });
    EXPECT_EQ(
        Output([] { ConsiderTimeAdjustment(50, 30, false, false); }),
        "set more search time, because weaker eval (1=0:14,28 2=0:09,99 3=0:24,99 max=0:24,99)\n");
    // The same drop of 20 points a second time changes nothing and prints nothing, because the
    // time is already stretched.
    EXPECT_EQ(Output([] { ConsiderTimeAdjustment(50, 30, false, false); }), "");
    // A drop of 5 is small enough to return to normal. Halving works on the limits as they stand,
    // so the capped 2499 becomes 1249 and the iteration limit goes from 999 to 499, not back to
    // the 285 first allocated.
    EXPECT_EQ(Output([] { ConsiderTimeAdjustment(50, 45, false, false); }),
              "set again normal search time, because eval is ok (1=0:07,14 2=0:04,99 3=0:12,49 "
              "max=0:24,99)\n");
    EXPECT_EQ(Output([] { ConsiderTimeAdjustment(50, 45, true, true); }),
              "set less search time, because recapture move (1=0:03,57 2=0:02,49 3=0:06,24 "
              "max=0:12,49)\n");
    EXPECT_EQ(Output([] { ConsiderTimeAdjustment(50, 45, true, true); }), "");
    EXPECT_EQ(Output([] { ConsiderTimeAdjustment(50, 45, true, false); }),
              "set again normal search time, beacuse new best move is not a recapture move\n");
}

TEST_F(TimeControlTest, UsedTimeIsChargedToTheSideToMove) {
    Output([] { SetLevel("level 0 2 12"); });
    SideToMove = Black;
    ThinkingStart = ClockNow();
    BookUsedTime();
    EXPECT_EQ(WhiteClock, 12000);
    // The increment is added in the same step as the charge, so the clock ends just under 13200.
    // The margin of 100 allows for a slow machine.
    EXPECT_GE(BlackClock, 12000 + 1200 - 100);  // at least a hundredth was charged
    EXPECT_LT(BlackClock, 12000 + 1200);
    Output([] { SetDepthLevel("sd 3"); });
    WhiteClock = 7;
    SideToMove = White;
    BookUsedTime();
    // A depth level runs without clocks, so the 7 must survive.
    EXPECT_EQ(WhiteClock, 7);
}

// With exactly two periods, the second is followed by a level for all remaining moves with no
// added time. This differs from one or three periods, where the last one repeats.
TEST_F(TimeControlTest, PeriodsFollowEachOther) {
    Output([] { SetLevel("level 40 5 0 20 2 0"); });
    SideToMove = Black;
    HistoryLength = 79;  // Black's 40th move is about to be made
    ThinkingStart = ClockNow();
    BookUsedTime();
    // The first period ended at move 40 and the second adds 20 moves, so the next end is 60.
    // PeriodEnd is a move number of the whole game, not a count within the period.
    EXPECT_EQ(TimeControl.PeriodEnd, 60);
    EXPECT_EQ(TimeControl.MovesPerPeriod, 20);
    // The period is closed when Black completes it, and its time goes to both sides: 30000 +
    // 12000. Black's clock is a little lower because the move was charged too.
    EXPECT_EQ(WhiteClock, 42000);
    EXPECT_GT(BlackClock, 41000);
    HistoryLength = 119;  // Black's 60th move
    BookUsedTime();
    EXPECT_EQ(TimeControl.Type, LevelIncrement);
    EXPECT_EQ(TimeControl.MovesPerPeriod, 0);
    EXPECT_EQ(TimeControl.PeriodEnd, 0);
    EXPECT_EQ(WhiteClock, 42000);  // no time for the rest of the game
    EXPECT_EQ(TimeControl.Increment, 0);

    // A new game starts with the first period again.
    ResetClocksForNewGame();
    // The type had changed to the increment level during play, so the reset has to rebuild it from
    // the stored periods and not from the current values.
    EXPECT_EQ(TimeControl.Type, LevelMovesPerTime);
    EXPECT_EQ(TimeControl.PeriodEnd, 40);
    EXPECT_EQ(WhiteClock, 30000);
    EXPECT_EQ(BlackClock, 30000);
}

TEST_F(TimeControlTest, OnePeriodRepeatsAndAThirdPeriodRepeats) {
    Output([] { SetLevel("level 40 5 0"); });
    SideToMove = White;
    HistoryLength = 80;  // the user's Black move 40 was just made
    // 80 half-moves are 40 full moves, which equals PeriodEnd, so the base time is added again:
    // 30000 + 30000.
    CompleteTimePeriod();
    EXPECT_EQ(TimeControl.PeriodEnd, 80);
    EXPECT_EQ(WhiteClock, 60000);
    CompleteTimePeriod();  // the period now ends at move 80, so nothing more is added
    EXPECT_EQ(TimeControl.PeriodEnd, 80);

    Output([] { SetLevel("level 40 5 0 20 2 0 10 1 0"); });
    // The first end passed is move 40, which brings in 20 moves and 12000. Each later end brings
    // in the third period, 10 moves and 6000.
    const int ends[] = {60, 70, 80, 90};
    const int gains[] = {12000, 6000, 6000, 6000};
    int clock = WhiteClock;
    for (int i = 0; i < 4; ++i) {
        // Two half-moves per move number, so this places the game exactly at the end of the
        // current period.
        HistoryLength = TimeControl.PeriodEnd * 2;
        CompleteTimePeriod();
        clock += gains[i];
        EXPECT_EQ(TimeControl.PeriodEnd, ends[i]) << i;
        EXPECT_EQ(WhiteClock, clock) << i;
    }
    // A move that ends no period changes nothing.
    HistoryLength = 100;
    // 100 half-moves are 50 moves, while the period ends at move 90.
    CompleteTimePeriod();
    EXPECT_EQ(TimeControl.PeriodEnd, 90);
}

TEST_F(TimeControlTest, ASetUpPositionPlaysInThePeriodOfItsMoveNumber) {
    struct Case {
        const char* Level;
        const char* Fen;
        int PeriodEnd;
    };
    // The end is the first multiple of the first period's moves that is not below the move number:
    // move 40 still belongs to the period ending at 40, and move 41 to the one ending at 80. With
    // 30 moves, move 95 gives 120, even though a second period of 20 was named. A level for all
    // moves keeps 0.
    const Case cases[] = {
        {"level 40 5 0", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 60", 80},
        {"level 40 5 0", "4k3/8/8/8/8/8/4P3/4K3 b - - 0 40", 40},
        {"level 40 5 0", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 41", 80},
        {"level 40 5 0", "4k3/8/8/8/8/8/4P3/4K3 b - - 0 200", 200},
        {"level 40 5 0", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 40},
        {"level 30 5 0 20 2 0", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 95", 120},
        {"level 0 5 0", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 60", 0},
    };
    for (const Case& c : cases) {
        Output([&] { SetLevel(c.Level); });
        // The assertion returns from the lambda alone, so Output still ends its capture and the
        // loop goes on.
        Output([&] { ASSERT_TRUE(SetUpGame(GameSetup::Fen, c.Fen)); });
        EXPECT_EQ(TimeControl.PeriodEnd, c.PeriodEnd) << c.Level << " " << c.Fen;
        EXPECT_EQ(WhiteClock, TimeControl.BaseTime) << c.Fen;
    }
    // Move 60 of 40 moves in 5 minutes: 21 moves to go on a full clock, not the last one.
    Output([] { SetLevel("level 40 5 0"); });
    Output([] { SetUpGame(GameSetup::Fen, "4k3/8/8/8/8/8/4P3/4K3 w - - 0 60"); });
    ComputerSide = White;
    Output([] { AllocateTime(100); });
    // Moves 60 to 80 are 21 moves, plus 2 makes 23, so the target is 1304.
    EXPECT_EQ(Limits.Target, 30000 / 23);
    // Taken for the last move of a period, a full clock would be spent for the most part; the
    // bound of 6000 rules that out.
    EXPECT_LT(Limits.HardLimit, 30000 / 5);
}

}  // namespace
