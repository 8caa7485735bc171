#include "driver/resign_draw.h"

#include "board/game_status.h"
#include "driver/game_control.h"
#include "driver/thinking.h"
#include "driver/time_control.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/settings.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr int DrawishLow = -10;  // own scores in [DrawishLow, DrawishHigh] look drawn
constexpr int DrawishHigh = 5;
constexpr int OffersAfter = 14;      // an offer once the count exceeds this
constexpr int AcceptAfterBook = 10;  // own moves out of the book before a draw is welcome
constexpr int ResignMenAbove = 7;    // with this many men or fewer the engine plays on
constexpr int SlowPerMove = 3000;    // a moves-per-time level this slow per move is no blitz

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

std::array<int, HistorySlots> DrawOfferCounter{};
std::array<bool, HistorySlots> DrawAcceptable{};
std::array<int, 2> ResignCounter{};

// ---- Private helpers -------------------------------------------------------------------------

namespace {

int OwnClock() { return ComputerSide == Black ? BlackClock : WhiteClock; }
int OtherClock() { return ComputerSide == Black ? WhiteClock : BlackClock; }

// Whether the level lets the engine resign: a slow enough game, or blitz when allowed, and
// under a moves-per-time level not before the first period is played.
bool LevelAllowsResigning() {
    if (ResignInBlitz) return true;
    if (TimeControl.Type != LevelMovesPerTime || TimeControl.MovesPerPeriod <= 0) return false;
    return TimeControl.BaseTime / TimeControl.MovesPerPeriod >= SlowPerMove;
}

bool PeriodAllowsResigning() {
    return TimeControl.Type != LevelMovesPerTime || HalfMoveCount >= TimeControl.MovesPerPeriod;
}

void Resign(int side) {
    const bool white = side == White;
    ResultComment =
        std::string(ProgramName) + (white ? " resigns with white" : " resigns with black");
    GameOverFlag = true;
    GuiLine(std::string(white ? "0-1 {" : "1-0 {") + ResultComment + "}");
}

// Resigns when the engine's side has scored below the threshold often enough in a row and has
// no queen left.
void ResignIfLost(int score) {
    if (ResignValue <= 0 || PonderSwitch || ComputerSide == 0) return;
    int& counter = ResignCounter[SideIndex(ComputerSide)];
    counter = score < -ResignValue ? counter + 1 : 0;
    if (UciMode.load() || PieceCount[0] + PieceCount[1] <= ResignMenAbove) return;
    if (!LevelAllowsResigning() || !PeriodAllowsResigning()) return;
    // A count of 0 would resign positions that were never lost: one bad score is the least.
    if (counter == 0 || counter < ResignCount) return;
    if (CountPieces(Queen * ComputerSide) > 0) return;
    Resign(ComputerSide);
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void ResetResignAndDraw() {
    DrawOfferCounter.fill(0);
    DrawAcceptable.fill(false);
    ResignCounter = {0, 0};
}

void ResetResignCounter(int side) { ResignCounter[SideIndex(side)] = 0; }

void AfterOwnMove(int score) {
    const int length = HistoryLength;
    if (!OfferDraw || score < DrawishLow || score > DrawishHigh || length < 2) {
        DrawOfferCounter[length] = 0;
    } else {
        DrawOfferCounter[length] = DrawOfferCounter[length - 2] + 1;
        OfferDrawIfDue();
    }
    DrawAcceptable[length] =
        OutOfBookMoves[SideIndex(ComputerSide)] > AcceptAfterBook && score <= DrawishHigh;
    ResignIfLost(score);
}

void OfferDrawIfDue() {
    if (UciMode.load()) return;
    if (OwnClock() < static_cast<int>(OtherClock() * 1.1)) return;
    if (DrawOfferCounter[HistoryLength] > OffersAfter) {
        GuiLine("offer draw");
        DrawOfferCounter[HistoryLength] = 0;
    }
}

void AnswerDrawOffer() {
    // The flag of the engine's last own move: a GUI may pass the offer on after the opponent's
    // move that came with it, and that move sets no flag.
    const int lastOwn =
        SideToMove == ComputerSide && HistoryLength > 0 ? HistoryLength - 1 : HistoryLength;
    const bool accept =
        AcceptDraw && OwnClock() >= static_cast<int>(OtherClock() * 1.4) && DrawAcceptable[lastOwn];
    GuiLine(accept ? "offer draw" : "i want to play on");
}
