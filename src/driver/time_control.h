#pragma once
// The time-control model (the level): a fixed search depth, a fixed time per move, a number of
// moves per period (up to three different periods), or all moves in one period with an
// increment. It keeps both clocks, turns the level into the four time limits of a search,
// stretches or shrinks them while the search runs, and books the used time after the move.
// All times are in hundredths of a second.

#include <array>
#include <string>

#include "shell/text.h"

// ---- The level -------------------------------------------------------------------------------

constexpr int LevelDepth = 0;         // SD: a fixed search depth, no time limit
constexpr int LevelTimePerMove = 1;   // ST: a fixed time per move
constexpr int LevelMovesPerTime = 2;  // LEVEL with moves: a number of moves per period
constexpr int LevelIncrement = 3;     // LEVEL with 0 moves: all moves in one period (+ increment)

constexpr int MaxSearchDepth = 64;

// One period of a LEVEL command.
struct TimePeriod {
    bool InUse;
    int Moves;      // moves of the period; 0 = all remaining moves
    int Base;       // time of the period
    int Increment;  // time added per move
};

struct Level {
    int Type;                           // LevelDepth .. LevelIncrement
    int SearchDepth;                    // the SD depth 1..64; 0 while a time level is in force
    int MovesPerPeriod;                 // moves of the current period (moves-per-time level)
    int PeriodEnd;                      // move number at which the current period ends
    int BaseTime;                       // time of the current period, or the time per move (ST)
    int Increment;                      // time added per move (increment level)
    std::array<TimePeriod, 3> Periods;  // as given by the last LEVEL command
    int CurrentPeriod;                  // 0..2: the period of Periods being played
};
extern Level TimeControl;

extern int WhiteClock;  // White's remaining time
extern int BlackClock;  // Black's remaining time

// ---- The limits of the current search --------------------------------------------------------

struct TimeLimits {
    int Target;          // "1=": stop after the first root move once spent and the score > 200
    int IterationLimit;  // "2=": start no new iteration once spent
    int MoveLimit;       // "3=": stop after any later root move once spent
    int HardLimit;       // "max=": the search itself stops here
};
extern TimeLimits Limits;
// How far AdjustTime has already stretched (> 1) or shrunk (< 1) the limits of this search.
extern double TimeFactor;

// When the engine's turn began (or TIME last restarted the move timer); the limits count from it.
extern ClockReading ThinkingStart;
// Set whenever the thinking clock is restarted; the command interpreter charges the time
// since then to the engine when pondering ends.
extern bool ClockRestarted;

// Start-up level: depth 8, no periods, both clocks empty.
void ResetTimeControl();

// ---- Commands --------------------------------------------------------------------------------

// SD n: a fixed search depth, clamped to 1..64.
void SetDepthLevel(const std::string& line);
// The same for a depth given as a number.
void SetFixedDepth(int depth);
// ST n: n seconds per move; n must be above 0 and at most MaxSecondsPerMove.
void SetTimePerMove(const std::string& line);
constexpr int MaxSecondsPerMove = 20000000;
// The same for a number of seconds; false, changing nothing and writing nothing, when the
// number is out of range.
bool SetFixedTime(int seconds);
// LEVEL moves time increment [moves time increment [moves time increment]].
void SetLevel(const std::string& line);
// TIME n / OTIM n: the engine's / the opponent's clock. TIME also restarts the move timer.
// While the engine plays neither side the time is kept for it until it takes a side
// (ApplyGivenClocks).
void SetClock(const std::string& line);
// Puts the times TIME and OTIM gave while the engine played neither side on the clocks of its
// side and of the other; AllocateTime does it first.
void ApplyGivenClocks();
// Depth 8, then the DefaultLevel setting carried out as the SD, ST or LEVEL command it names.
void ApplyDefaultLevel();

// ---- Time allocation -------------------------------------------------------------------------

// Move number of the game position: half-move number / 2 + 1.
int GameMoveNumber();
// The four limits for the coming search (and its time factor 1.0). `outOfBookMoves` is the
// number of moves the side to move has played since it left the opening book.
void AllocateTime(int outOfBookMoves);
// Stretches (x = 2) or shrinks (x = 0.5) the limits; false when refused.
bool AdjustTime(double x);
// Between root moves: more time when the score drops, less for an obvious recapture.
// `opponentCaptured`: the opponent's last move captured; `bestRecaptures`: the current best
// root move captures on that square.
void ConsiderTimeAdjustment(int previousScore, int currentScore, bool opponentCaptured,
                            bool bestRecaptures);
// Charges the time since ThinkingStart to the side to move (time levels) and starts the next
// period when Black's coming move completes the current one. Called before the move is made.
void BookUsedTime();
// After a user's move: starts the next period when Black's move has just completed the current
// one of a moves-per-time level.
void CompleteTimePeriod();
// New game: the level's first period again, both clocks full.
void ResetClocksForNewGame();
// A game set up at a later move: the end of the moves-per-time period moves on by whole periods
// until the game's move number falls within it.
void MovePeriodToGameMove();

// Elapsed hundredths of a second since ThinkingStart.
int ElapsedThinkingTime();
// " 1=" target ... " max=" hard limit, each as MinuteText.
std::string LimitsText();
