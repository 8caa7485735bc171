#include "driver/time_control.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "board/game_status.h"
#include "board/move_gen.h"
#include "board/position.h"
#include "params/parameters.h"
#include "shell/channels.h"
#include "shell/settings.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr int NoClockGiven = INT_MIN;

// The classic clock keeps two seconds in reserve: the hard limit never reaches into them.
constexpr int ClassicReserve = 200;

// Below five seconds on the clock the classic reserve of two seconds can no longer be kept, and
// the fixed minimum of half a second a move would lose a fast game on time (1 s + 0.01 s per
// move). There a move may take at most a tenth of what is left above a reserve of 0.6 s; at
// the reserve the engine answers at once and the increment rebuilds the clock.
constexpr int ShortClock = 500;
constexpr int ShortClockReserve = 60;

// The scaled reserve (ScaledTimeReserve). Two seconds are most of the clock at 5 s + 0.05 s and
// never thought with; what a game at a short control must keep is what a move can cost beyond
// its hard limit (a poll interval, a busy machine), a few increments' worth. So the reserve is
// three increments and a 25th of the base, at least 50 ms, at most the classic two seconds.
// Without an increment that pays for the move overhead nothing rebuilds the clock, and every
// move still to come costs a little: then the reserve keeps the short clock's 0.6 s.
constexpr int ReserveIncrements = 3;
constexpr int ReserveBaseShare = 25;
constexpr int LeastReserve = 5;
// On a short clock (below five seconds, as above) a move takes at most this share of what lies
// above the reserve, so the clock runs down toward the reserve instead of into it.
constexpr int ShareAboveReserve = 4;

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

Level TimeControl;
int WhiteClock = 0;
int BlackClock = 0;
TimeLimits Limits;
double TimeFactor = 1.0;
ClockReading ThinkingStart = ClockNow();
bool ClockRestarted = false;

namespace {

// TIME and OTIM name the engine's and the opponent's clock. Given while the engine plays neither
// side (a GUI sends them after FORCE, just before GO), they wait here until it takes one.
int pendingOwnClock = NoClockGiven;
int pendingOpponentClock = NoClockGiven;

// The most the engine's clock held in this game: the base of the control as the engine meets
// it, under a UCI GUI too, which gives only the clocks.
int clockHigh = 0;

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// Seconds for a message: whole seconds as a plain number, a fraction with its decimals (a GUI
// may give an increment of 0.1 s).
std::string SecondsText(int centiseconds) {
    std::string text = std::to_string(centiseconds / 100);
    int fraction = centiseconds % 100;
    if (fraction == 0) return text;
    text += "." + IntToStrZero(2, fraction);
    if (text.back() == '0') text.pop_back();
    return text;
}

// A non-negative amount of seconds with up to two decimals ("12", "0.1", "0.05") in
// hundredths; false for anything else.
bool ParseSeconds(const std::string& text, int& centiseconds) {
    size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    int seconds = 0;
    if (whole.empty() && !fraction.empty()) whole = "0";
    if (!TextToInt(whole, seconds) || seconds < 0 || whole[0] == '+' || whole[0] == '-')
        return false;
    if (point != std::string::npos) {
        if (fraction.empty() || fraction.size() > 2 ||
            !std::all_of(fraction.begin(), fraction.end(),
                         [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        if (fraction.size() == 1) fraction += "0";
    }
    if (seconds > 20000000) return false;
    centiseconds = seconds * 100 + (fraction.empty() ? 0 : std::stoi(fraction));
    return true;
}

// A whole number that is not negative.
bool ParseCount(const std::string& text, int& value) {
    return TextToInt(text, value) && value >= 0;
}

// "minutes[:seconds]" in hundredths; false when a part is not a number.
bool ParseMinutes(const std::string& text, int& centiseconds) {
    size_t colon = text.find(':');
    int minutes = 0, seconds = 0;
    if (!ParseCount(text.substr(0, colon), minutes)) return false;
    if (colon != std::string::npos && !ParseCount(text.substr(colon + 1), seconds)) return false;
    if (minutes > 300000 || seconds > 20000000) return false;
    long long total = minutes * 6000LL + seconds * 100LL;
    if (total > 2000000000LL) return false;
    centiseconds = static_cast<int>(total);
    return true;
}

// The clock the engine plays on (White's while it plays no side).
int& EngineClock() { return ComputerSide == Black ? BlackClock : WhiteClock; }
int& SideClock(int side) { return side == Black ? BlackClock : WhiteClock; }

// The move overhead in hundredths, rounded up; the classic clock knows none.
int OverheadTime() { return ScaledTimeReserve ? (MoveOverhead + 9) / 10 : 0; }

// What the hard limit leaves on the clock, the move overhead included.
int ClockReserve() {
    if (!ScaledTimeReserve) return ClassicReserve;
    const int increment = TimeControl.Increment;
    const bool rebuilds = increment > 0 && increment * 10 >= MoveOverhead;
    int reserve = rebuilds ? std::max(ReserveIncrements * increment + clockHigh / ReserveBaseShare,
                                      LeastReserve)
                           : std::max(clockHigh / ReserveBaseShare, ShortClockReserve);
    return std::min(reserve, ClassicReserve) + OverheadTime();
}

void NoteClock(int clock) { clockHigh = std::max(clockHigh, clock); }

// The classic soft limits are at least a tenth of a second: at 1 s + 0.01 s that is ten
// increments, and the first moves spend most of the base. The scaled clock lets them follow the
// clock down to a hundredth (and wins: +95 Elo at 1 s + 0.01 s, +57 at 5 s + 0.05 s, 400 games
// each against the same reserve with the classic minimum).
int LeastSoftLimit() { return ScaledTimeReserve ? 1 : 10; }

int SafeHardLimit(int hard, int clock) {
    if (hard <= 0) hard = 50;
    if (ScaledTimeReserve) {
        if (clock < ShortClock)
            hard = std::min(hard, std::max((clock - ClockReserve()) / ShareAboveReserve, 0));
        return hard;
    }
    if (clock < ShortClock) hard = std::min(hard, std::max((clock - ShortClockReserve) / 10, 0));
    return hard;
}

// The soft limits never reach past the hard limit.
void KeepSoftLimitsBelowHard() {
    if (Limits.MoveLimit > Limits.HardLimit) {
        Limits.MoveLimit = Limits.HardLimit;
        Limits.IterationLimit = static_cast<int>(Limits.HardLimit * 0.4);
    }
    Limits.IterationLimit = std::min(Limits.IterationLimit, Limits.HardLimit);
}

// Moves per time: spread what is left of the clock over the moves left in the period.
void AllocateMovesPerTime(int outOfBookMoves) {
    int m = GameMoveNumber();
    int movesLeft = std::max(TimeControl.PeriodEnd - m + 1, 1);
    int clock = EngineClock();
    NoteClock(clock);
    int r = std::max(clock - OperatorTime * TimeControl.PeriodEnd, 50);
    Limits.Target = std::max(r / (movesLeft + 2), LeastSoftLimit());
    // Just out of the book, or in check, the position is often critical: think longer.
    if ((outOfBookMoves <= 3 || InCheck(SideToMove)) && movesLeft > 6)
        Limits.Target = std::max(static_cast<int>(Limits.Target * 1.5), LeastSoftLimit());
    Limits.IterationLimit = std::max(static_cast<int>(Limits.Target * 0.4), LeastSoftLimit());
    Limits.MoveLimit = std::max(static_cast<int>(Limits.Target * 2.5), LeastSoftLimit());
    int hard = static_cast<int>(r * (movesLeft == 1 ? 0.24 : 0.33));
    hard = std::min(hard, static_cast<int>(Limits.Target * 3.5));
    hard = std::max(hard, Limits.MoveLimit);
    hard = std::min(hard, r - ClockReserve());
    Limits.HardLimit = SafeHardLimit(hard, clock);
    Limits.IterationLimit =
        std::min(Limits.IterationLimit, static_cast<int>(Limits.HardLimit * 0.25));
    Limits.MoveLimit = std::min(Limits.MoveLimit, static_cast<int>(Limits.HardLimit * 0.75));
    KeepSoftLimitsBelowHard();
}

// All moves in one period with an increment: assume a number of moves still to play that
// shrinks as the game goes on.
void AllocateWithIncrement() {
    int m = GameMoveNumber();
    int d = m > 34 ? 29 : m > 28 ? 31 : m > 22 ? 33 : m > 16 ? 35 : m > 10 ? 37 : 39;
    int clock = SideClock(SideToMove);
    NoteClock(clock);
    int r = clock - (m + d + 10) * OperatorTime;
    Limits.Target =
        std::max((r - TimeControl.Increment) / d + TimeControl.Increment, LeastSoftLimit());
    Limits.IterationLimit = std::max(static_cast<int>(Limits.Target * 0.4), LeastSoftLimit());
    Limits.MoveLimit = std::max(static_cast<int>(Limits.Target * 2.5), LeastSoftLimit());
    int hard = static_cast<int>(r * 0.2);
    hard = std::min(hard, static_cast<int>(Limits.Target * 3.5));
    hard = std::max(hard, Limits.MoveLimit);
    hard = std::min(hard, r - ClockReserve());
    Limits.HardLimit = SafeHardLimit(hard, clock);
    KeepSoftLimitsBelowHard();
}

// Black's move completes the current period: refill the clocks from the next period.
void StartNextPeriod() {
    Level& level = TimeControl;
    if (!level.Periods[1].InUse) {
        WhiteClock += level.BaseTime;
        BlackClock += level.BaseTime;
        level.PeriodEnd += level.MovesPerPeriod;
        return;
    }
    level.CurrentPeriod = level.CurrentPeriod == 0 ? 1 : 2;
    TimePeriod next = level.Periods[level.CurrentPeriod];
    if (!next.InUse) next = TimePeriod{false, 0, 0, 0};
    if (next.Moves > 0) {
        level.MovesPerPeriod = next.Moves;
        level.PeriodEnd += next.Moves;
    } else {
        level.Type = LevelIncrement;
        level.MovesPerPeriod = 0;
        level.PeriodEnd = 0;
    }
    level.BaseTime = next.Base;
    WhiteClock += next.Base;
    BlackClock += next.Base;
    level.Increment = next.Increment;
}

void YellowLine(const std::string& text) {
    SetConsoleColour(BrightYellow);
    ConsoleLine(text);
    SetConsoleColour(BrightWhite);
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void ResetTimeControl() {
    TimeControl = Level{LevelDepth, 8, 0, 0, 0, 0, {}, 0};
    WhiteClock = BlackClock = 0;
    pendingOwnClock = pendingOpponentClock = NoClockGiven;
    Limits = TimeLimits{0, 0, 0, 0};
    TimeFactor = 1.0;
    ThinkingStart = ClockNow();
    ClockRestarted = false;
    clockHigh = 0;
}

void SetDepthLevel(const std::string& line) { SetFixedDepth(GetWordAsInt(line, ' ', 2)); }

void SetFixedDepth(int depth) {
    const int n = std::clamp(depth, 1, MaxSearchDepth);
    TimeControl.SearchDepth = n;
    TimeControl.Type = LevelDepth;
    ConsoleLine("new search depth is " + std::to_string(n) + " plys");
}

void SetTimePerMove(const std::string& line) {
    if (!SetFixedTime(GetWordAsInt(line, ' ', 2))) ConsoleLine("Error (wrong value): " + line);
}

bool SetFixedTime(int seconds) {
    const int n = seconds;
    if (n <= 0 || n > MaxSecondsPerMove) return false;
    TimeControl.MovesPerPeriod = 1;
    TimeControl.BaseTime = Limits.HardLimit = n * 100;
    TimeControl.Increment = 0;
    TimeControl.SearchDepth = 0;
    TimeControl.Type = LevelTimePerMove;
    ConsoleLine("new level: " + std::to_string(n) + " seconds per move");
    return true;
}

void SetLevel(const std::string& line) {
    auto has = [&](int n) { return !GetWord(line, ' ', n).empty(); };
    int periods = has(10) && !has(11) ? 3 : has(7) && !has(8) ? 2 : has(4) && !has(5) ? 1 : 0;
    if (periods == 0) {
        ConsoleLine("Error (wrong number of level arguments) " + line);
        return;
    }
    // Parse every period before touching the level, so a bad argument changes nothing.
    std::array<TimePeriod, 3> parsed{};
    for (int i = 0; i < periods; ++i) {
        TimePeriod& period = parsed[i];
        if (!TextToInt(GetWord(line, ' ', 3 * i + 2), period.Moves) ||
            !ParseMinutes(GetWord(line, ' ', 3 * i + 3), period.Base) ||
            !ParseSeconds(GetWord(line, ' ', 3 * i + 4), period.Increment)) {
            ConsoleLine("Error (wrong level arguments) " + line);
            return;
        }
        period.InUse = true;
    }
    auto same = [](const TimePeriod& a, const TimePeriod& b) {
        return a.Moves == b.Moves && a.Base == b.Base && a.Increment == b.Increment;
    };
    if (periods == 3 && parsed[0].Moves > 0 && same(parsed[0], parsed[1]) &&
        same(parsed[1], parsed[2]))
        parsed[1].InUse = parsed[2].InUse = false;

    Level& level = TimeControl;
    level.Periods = parsed;
    level.CurrentPeriod = 0;
    level.SearchDepth = 0;
    level.MovesPerPeriod = level.PeriodEnd = parsed[0].Moves > 120 ? 0 : parsed[0].Moves;
    level.BaseTime = WhiteClock = BlackClock = parsed[0].Base;
    level.Increment = parsed[0].Increment;
    clockHigh = 0;
    std::string seconds = SecondsText(level.BaseTime);
    if (level.MovesPerPeriod <= 0) {
        level.Type = LevelIncrement;
        level.MovesPerPeriod = level.PeriodEnd = 0;
        if (level.Increment == 0)
            ConsoleLine("new level: all moves in " + seconds + " seconds");
        else
            ConsoleLine("new level: all moves in " + seconds + " seconds + " +
                        SecondsText(level.Increment) + " second(s) per move");
    } else {
        level.Type = LevelMovesPerTime;
        ConsoleLine("new level: " + std::to_string(level.MovesPerPeriod) + " moves in " + seconds +
                    " seconds");
    }
}

void SetClock(const std::string& line) {
    bool own = UpperCase(GetWord(line, ' ', 1)) == "TIME";
    int n = 0;
    if (!TextToInt(GetWord(line, ' ', 2), n)) {
        ConsoleLine("Error (wrong value): " + line);
        return;
    }
    if (ComputerSide == 0) {
        (own ? pendingOwnClock : pendingOpponentClock) = n;
        ConsoleLine(std::string("remaining time for ") + (own ? "the engine" : "the opponent") +
                    " is " + ClockText(n));
    } else {
        (own ? pendingOwnClock : pendingOpponentClock) = NoClockGiven;
        bool black = own ? ComputerSide == Black : ComputerSide == White;
        (black ? BlackClock : WhiteClock) = n;
        ConsoleLine(std::string("remaining time for ") + (black ? "black" : "white") + " is " +
                    ClockText(n));
    }
    if (own) {
        ThinkingStart = ClockNow();
        ClockRestarted = true;
    }
}

void ApplyGivenClocks() {
    if (ComputerSide == 0) return;
    if (pendingOwnClock != NoClockGiven) SideClock(ComputerSide) = pendingOwnClock;
    if (pendingOpponentClock != NoClockGiven) SideClock(-ComputerSide) = pendingOpponentClock;
    pendingOwnClock = pendingOpponentClock = NoClockGiven;
}

void ApplyDefaultLevel() {
    TimeControl.Type = LevelDepth;
    TimeControl.SearchDepth = 8;
    std::string command = UpperCase(GetWord(DefaultLevel, ' ', 1));
    if (command == "SD")
        SetDepthLevel(DefaultLevel);
    else if (command == "ST")
        SetTimePerMove(DefaultLevel);
    else if (command == "LEVEL")
        SetLevel(DefaultLevel);
}

int GameMoveNumber() { return HistoryLength / 2 + 1; }

void AllocateTime(int outOfBookMoves) {
    ApplyGivenClocks();
    TimeFactor = 1.0;
    switch (TimeControl.Type) {
        case LevelTimePerMove: {
            TimeControl.PeriodEnd = TimeControl.MovesPerPeriod;
            // The move overhead is spent on the GUI's side of the fixed time too.
            const int time = std::max(TimeControl.BaseTime - OverheadTime(), 1);
            Limits = TimeLimits{time, time, time, time};
            return;
        }
        case LevelMovesPerTime:
            AllocateMovesPerTime(outOfBookMoves);
            break;
        case LevelIncrement:
            AllocateWithIncrement();
            break;
        default:
            return;  // a depth level has no time limit
    }
    ConsoleLine("abort time values - " + LimitsText());
}

bool AdjustTime(double x) {
    int movesLeft = 1;
    if (TimeControl.Type == LevelMovesPerTime) {
        int m = GameMoveNumber();
        if (m == TimeControl.PeriodEnd) return false;
        movesLeft = std::max(TimeControl.PeriodEnd - m + 1, 1);
    }
    if ((x > 1.9 && TimeFactor > 1.9) || (x < 0.6 && TimeFactor < 0.6)) return false;
    TimeFactor *= x;
    Limits.Target = static_cast<int>(Limits.Target * x);
    Limits.IterationLimit = static_cast<int>(Limits.IterationLimit * x);
    Limits.MoveLimit = static_cast<int>(Limits.MoveLimit * x);
    // The hard limit is only ever lowered: a longer think must still leave the clock safe.
    int clock = EngineClock();
    int hard = Limits.HardLimit;
    hard = std::min(hard, static_cast<int>(clock * (movesLeft == 1 ? 0.24 : 0.33)));
    hard = std::min(hard, static_cast<int>(Limits.Target * 3.5));
    hard = std::min(hard, clock - ClockReserve());
    Limits.HardLimit = std::min(SafeHardLimit(hard, clock), Limits.HardLimit);
    if (Limits.MoveLimit > Limits.HardLimit) {
        Limits.MoveLimit = Limits.HardLimit;
        Limits.IterationLimit = static_cast<int>(Limits.HardLimit * 0.4);
    }
    return true;
}

void ConsiderTimeAdjustment(int previousScore, int currentScore, bool opponentCaptured,
                            bool bestRecaptures) {
    bool recapture = opponentCaptured && bestRecaptures;
    if (previousScore - 10 < currentScore) {
        if (recapture && TimeFactor > 0.6) {
            if (AdjustTime(0.5))
                YellowLine("set less search time, because recapture move (" + LimitsText() + ")");
        } else if (TimeFactor < 0.6 && !recapture) {
            if (AdjustTime(2))
                YellowLine(
                    "set again normal search time, beacuse new best move is not a recapture move");
        } else if (TimeFactor > 1.9) {
            if (AdjustTime(0.5))
                YellowLine("set again normal search time, because eval is ok (" + LimitsText() +
                           ")");
        }
    } else if (TimeFactor < 1.9) {
        if (AdjustTime(2))
            YellowLine("set more search time, because weaker eval (" + LimitsText() + ")");
    }
}

void BookUsedTime() {
    int used = std::max(ElapsedThinkingTime(), 1);
    Level& level = TimeControl;
    if (level.Type == LevelMovesPerTime || level.Type == LevelIncrement) {
        int& clock = SideClock(SideToMove);
        clock -= used;
        // The increment is earned with the move; a GUI's TIME command overrides the clock
        // anyway, but in the text dialogue nobody else keeps it.
        if (level.Type == LevelIncrement) clock += level.Increment;
    }
    if (level.Type == LevelMovesPerTime && SideToMove == Black &&
        (HistoryLength + 1) / 2 == level.PeriodEnd)
        StartNextPeriod();
}

void CompleteTimePeriod() {
    if (TimeControl.Type == LevelMovesPerTime && SideToMove == White &&
        HistoryLength / 2 == TimeControl.PeriodEnd && HistoryLength > 0)
        StartNextPeriod();
}

void ResetClocksForNewGame() {
    Level& level = TimeControl;
    // A game that went on into a later period must start again with the first one.
    if ((level.Type == LevelMovesPerTime || level.Type == LevelIncrement) &&
        level.Periods[0].InUse) {
        const TimePeriod& first = level.Periods[0];
        level.CurrentPeriod = 0;
        level.MovesPerPeriod = first.Moves > 120 || first.Moves < 0 ? 0 : first.Moves;
        level.Type = level.MovesPerPeriod > 0 ? LevelMovesPerTime : LevelIncrement;
        level.BaseTime = first.Base;
        level.Increment = first.Increment;
    }
    WhiteClock = BlackClock = level.BaseTime;
    pendingOwnClock = pendingOpponentClock = NoClockGiven;
    level.PeriodEnd = level.MovesPerPeriod;
    clockHigh = 0;
}

void MovePeriodToGameMove() {
    Level& level = TimeControl;
    if (level.Type != LevelMovesPerTime || level.MovesPerPeriod <= 0) return;
    const int m = GameMoveNumber();
    if (level.PeriodEnd < m)
        level.PeriodEnd += (m - level.PeriodEnd + level.MovesPerPeriod - 1) / level.MovesPerPeriod *
                           level.MovesPerPeriod;
}

int ElapsedThinkingTime() {
    return static_cast<int>(CentisecondsBetween(ClockNow(), ThinkingStart));
}

std::string LimitsText() {
    return "1=" + MinuteText(Limits.Target) + " 2=" + MinuteText(Limits.IterationLimit) +
           " 3=" + MinuteText(Limits.MoveLimit) + " max=" + MinuteText(Limits.HardLimit);
}
