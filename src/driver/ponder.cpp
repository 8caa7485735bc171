#include "driver/ponder.h"

#include "board/board_editor.h"
#include "board/game_end.h"
#include "board/game_status.h"
#include "board/make_move.h"
#include "board/notation.h"
#include "board/score.h"
#include "book/book_probe.h"
#include "driver/game.h"
#include "driver/game_control.h"
#include "driver/thinking.h"
#include "driver/thinking_input.h"
#include "driver/thinking_output.h"
#include "driver/time_control.h"
#include "eval/pawn_hash.h"
#include "params/parameters.h"
#include "search/root_moves.h"
#include "search/search.h"
#include "search/statistics.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/input_class.h"
#include "shell/reader.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr int OpponentsTimePollInterval = 1000;  // nodes between two looks at the input

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

// The game state a ponder search left when a line other than the opponent's move ended it.
struct Interruption {
    bool Pending;
    HashKey Key;
    int History;
    int Side;
};

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

Move PonderExpectedReply{};
HashKey PonderResultKey = 0;

// ---- Owned state: one ponder search ----------------------------------------------------------

namespace {

MoveText guess;          // the guessed move: coordinate text (upper case), SAN and LAN
bool bookGuess = false;  // the guess came from the opening book
Interruption interrupted{false, 0, 0, 0};

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// Hundredths of a second since the ponder search began. A ponder hit counts its time from
// there: the time spent on the opponent's clock counts against the move's limits, so a hit
// after a long think of the opponent is played at once, and the engine's own clock never
// pays more than the limits allow.
int ElapsedPonderTime() {
    return static_cast<int>(CentisecondsBetween(ClockNow(), OutputState.Start));
}

bool HitWaiting() { return CommandWaiting() && IsPonderMove(CommandMailbox.Line); }

// The guess: the reply the last search expected, the book's best move, or the move the
// transposition table keeps for the position. Empty when there is none.
std::string ChooseGuess() {
    if (PredictedReply.From != 0) {
        std::string text = GuiMoveText(PredictedReply);
        ConsoleLine("ponder on move (last pv): " + text);
        return text;
    }
    std::string candidates;
    const std::string book = ProbeBook(ProbeMode::List, candidates);
    if (!book.empty()) {
        ConsoleLine("ponder on move (book move): " + book);
        bookGuess = true;
        return book;
    }
    Move stored{};
    if (StoredMove(Key[0], true, stored)) {
        std::string text = GuiMoveText(stored);
        ConsoleLine("ponder on move (hash move): " + text + " " + std::to_string(stored.From) +
                    std::to_string(stored.To));
        return text;
    }
    ConsoleLine("no ponder move");
    return "";
}

// The position behind the guess is decided already: nothing to ponder.
bool PositionDecided() {
    return FiftyCount[HistoryLength] > FiftyMovesRule || RepetitionCount(0) >= 3 ||
           InsufficientMaterial();
}

// A pause while pondering is charged to nobody: the ponder start moves on by its length (and
// the thinking start, which sleep mode moves itself once TIME has restarted the clock).
void PauseWhilePondering() {
    const ClockReading before = ClockNow();
    const bool restarted = ClockRestarted;
    SleepMode();
    if (!restarted) {
        const auto paused = ClockNow() - before;
        OutputState.Start += paused;
        ThinkingStart += paused;
    }
}

PollVerdict PonderPoll() {
    if (PonderCommand()) return {AbortReason, true};
    return {AbortNone, false};
}

InputVerdict PonderInput() {
    if (!PonderCommand()) return InputVerdict::GoOn;
    AbortSearch = true;
    return InputVerdict::MoveNow;
}

// After each root move: with the guessed move played by the opponent, the search is the
// engine's own thinking now, and the stop rules of the clock apply to the time since the ponder
// start; a mate found ends it too.
bool PonderStopRules(int i, bool complete) {
    if (!HitWaiting()) return false;
    if (bookGuess) {
        // The reply to a book move comes from the book again: the thinking driver asks it.
        AbortSearch = true;
        AbortReason = AbortPonderBook;
        return true;
    }
    const int e = ElapsedPonderTime();
    if (e > Limits.HardLimit || TimeIsUp(i, complete, e)) return true;
    return !(-MateScore + Iteration - 1 < BestScore && BestScore < MateScore - Iteration + 1);
}

const RootSearchRules PonderRules{PonderInput, true, PonderStopRules, true};

// A ponder search that ended on its own (a mate found, the last iteration) keeps its move until
// the opponent's move decides; lines that leave the pondering alone are answered meanwhile.
bool AwaitDecision() {
    for (;;) {
        if (HitWaiting()) return true;
        const InputClass waiting = WaitingInput();
        if (waiting == InputClass::None) {
            WaitForInput(2);
            continue;
        }
        if (PonderCommand()) return false;
    }
}

// The result of the search: its best root move when the opponent played the guess.
void TakeResult() {
    const Move& best = MoveList[ListStart[0]];
    PonderResult = best;
    PonderResultKey = Key[0];
    const Move& pv = PrincipalVariation[0][0];
    const bool pvStartsWithBest =
        pv.From == best.From && pv.To == best.To && pv.Promotion == best.Promotion;
    PonderExpectedReply = pvStartsWithBest ? PrincipalVariation[0][1] : Move{};
    ThinkingLine(-1, true);
    ConsoleLine("");
    SearchReport();
    ScoreHistory[HistoryLength + 1] = BestScore;
}

// Steps 5 to 9: the search of the position behind the guess.
void SearchGuessedPosition() {
    ResetSearchState();
    // The opponent's move is on the engine's clock from the moment it arrives: it is looked for
    // often.
    ShortenPollInterval(OpponentsTimePollInterval);
    HashAge = HashGeneration(HistoryLength);
    SearchPoll = PonderPoll;
    const ClockReading start = ClockNow();
    OutputState.Kind = LineKind::Pondering;
    OutputState.Start = start;
    OutputState.LastCurrentMoveLine = start;
    OutputState.Mark = 0;
    if (PositionDecided()) return;
    AllocateTime(OutOfBookMoves[SideIndex(SideToMove)]);
    const bool searched = RootSearch(&PonderRules);
    if (RootMoveCount == 0) {
        ConsoleLine("no legal ponder move (game end ?)");
        return;
    }
    if (!searched) return;
    bool hit;
    if (AbortSearch)
        hit = AbortReason == AbortTimeUp;  // the hard limit reached with the guess played
    else
        hit = HitWaiting() || AwaitDecision();
    if (hit && !bookGuess) TakeResult();
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

// A limited strength answers within its small budget: a search on the opponent's time would only
// hand it a move found at full strength.
bool PonderingAllowed() { return PonderSwitch && !PonderingDisabled && !LimitStrength; }

void Ponder() {
    interrupted.Pending = false;
    if (TimeControl.Type != LevelMovesPerTime && TimeControl.Type != LevelIncrement) return;
    if (GameOverFlag || ComputerSide == 0 || SideToMove == ComputerSide) return;
    if (IllegalPositionFlag || HistoryLength >= MaxHistoryLength) return;
    ListBookMoves();
    bookGuess = false;
    PonderResult = Move{};
    PonderExpectedReply = Move{};
    AnalyzeMode = false;
    const std::string text = ChooseGuess();
    if (text.empty()) return;

    // The guess in all three notations, from the texts of the legal moves.
    BuildMoveTexts(0);
    std::string coordinate;
    const int index = ParseMoveText(text, coordinate);
    if (index < 0) {
        ConsoleLine("illegal ponder move: " + text);
        return;
    }
    guess = TableMoveText(index);
    guess.Coordinate = UpperCase(guess.Coordinate);
    OutputState.PonderMoveText = Notation == "SAN" || Notation == "LAN"
                                     ? MoveTextInNotation(index)
                                     : LowerCase(guess.Coordinate);

    // The guess is played as a game move and taken back afterwards; the record of a move that
    // FORWARD could replay is kept aside meanwhile.
    const int forwardLimit = ForwardLimit;
    const GameMove replayable = GameRecord[HistoryLength + 1];
    Pondering = true;
    if (!PlayUserMove(guess.Coordinate)) {
        Pondering = false;
        ConsoleLine("illegal ponder move: " + text);
        return;
    }
    SearchGuessedPosition();
    UndoGameMove();
    ComputeKeys(0);
    GameRecord[HistoryLength + 1] = replayable;
    ForwardLimit = forwardLimit;
    Pondering = false;
    AccumulateStatistics(false);
    // Ended by a line that is not the opponent's move (nor the end of the dialogue): once the
    // interpreter has handled it, the opponent's time is the engine's again.
    const InputClass waiting = WaitingInput();
    if (AbortReason == AbortPonderOther && waiting != InputClass::None &&
        waiting != InputClass::Ended && !IsPonderMove(CommandMailbox.Line))
        interrupted = Interruption{true, Key[0], HistoryLength, ComputerSide};
}

bool PonderCommand() {
    const InputClass waiting = WaitingInput();
    if (waiting == InputClass::None) return false;
    // Nobody is left to play the guess: the pondering ends, and the main loop ends the program.
    if (waiting == InputClass::Ended) {
        AbortReason = AbortPonderOther;
        return true;
    }
    if (IsPonderMove(CommandMailbox.Line)) {
        if (bookGuess) {
            AbortReason = AbortPonderBook;
            return true;
        }
        if (ElapsedPonderTime() >= Limits.HardLimit) {
            AbortReason = AbortTimeUp;
            return true;
        }
        return false;  // the move waits; the search goes on as the engine's own
    }
    switch (waiting) {
        case InputClass::Clock:
            SetClock(TakeCommand());
            return false;
        case InputClass::Ping:
            AnswerPing(TakeCommand());
            return false;
        case InputClass::Hint:
            TakeCommand();
            GuiLine("Hint: " + LowerCase(guess.Coordinate));
            return false;
        case InputClass::BookList:
            TakeCommand();
            ShowBookMoves();  // the book moves of the game position, listed when pondering began
            return false;
        case InputClass::MoveNow:  // not the engine's turn: nothing to play now
            TakeCommand();
            return false;
        case InputClass::Pause:
            TakeCommand();
            PauseWhilePondering();
            return false;
        case InputClass::InPlace:
            AnswerWaitingInPlace();
            return false;
        case InputClass::Result:
            AbortReason = AbortPonderResult;
            return true;
        default:
            AbortReason = AbortPonderOther;
            return true;
    }
}

bool IsPonderMove(const std::string& line) {
    std::string rest = line;
    if (UpperCase(line).rfind("USERMOVE", 0) == 0) rest = TrimText(line.substr(8));
    if (rest.empty()) return false;
    return UpperCase(rest) == guess.Coordinate || rest == guess.San || rest == guess.Lan;
}

bool PonderResumeDue() {
    if (!interrupted.Pending || CommandWaiting() || EndOfInput.load()) return false;
    interrupted.Pending = false;
    return PonderingAllowed() && !UciMode.load() && !AnalyzeMode && !GameOverFlag &&
           ComputerSide == interrupted.Side && SideToMove == -ComputerSide &&
           HistoryLength == interrupted.History && Key[0] == interrupted.Key;
}

void ForgetInterruptedPonder() { interrupted.Pending = false; }

void SetPonderGuessTexts(const std::string& coordinate, const std::string& san,
                         const std::string& lan) {
    guess = MoveText{UpperCase(coordinate), san, lan};
}
