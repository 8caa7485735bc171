#include "shell/input_class.h"

#include "shell/channels.h"
#include "shell/reader.h"
#include "shell/text.h"

// ---- Owned state -----------------------------------------------------------------------------

namespace {

InPlaceAnswers inPlace{nullptr, nullptr};  // set by the dialogue above; main thread only

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

InputClass ClassifyInput(const std::string& line) {
    // The move-now word is compared as received: a GUI sends it exactly so.
    if (line == (UciMode.load() ? "stop" : "?")) return InputClass::MoveNow;
    if (inPlace.Takes != nullptr && inPlace.Takes(line)) return InputClass::InPlace;
    const std::string upper = UpperCase(line);
    if (upper == "QUIT") return InputClass::Quit;
    if (upper == "FORCE") return InputClass::Force;
    if (upper.rfind("RESULT", 0) == 0) return InputClass::Result;
    if (upper == "PAUSE") return InputClass::Pause;
    if (upper.rfind("TIME", 0) == 0 || upper.rfind("OTIM", 0) == 0) return InputClass::Clock;
    if (upper.rfind("PING", 0) == 0) return InputClass::Ping;
    if (upper == "HINT") return InputClass::Hint;
    if (upper == "BK") return InputClass::BookList;
    if (upper == ".") return InputClass::Status;
    return InputClass::Other;
}

InputClass WaitingInput() {
    // Nobody reads the engine's output any more: whatever else waits, the dialogue is over.
    if (OutputLost.load()) return InputClass::Ended;
    if (CommandWaiting()) return ClassifyInput(CommandMailbox.Line);
    return EndOfInput.load(std::memory_order_acquire) ? InputClass::Ended : InputClass::None;
}

void AnswerPing(const std::string& line) {
    GuiLine("pong " + (line.size() > 5 ? line.substr(5) : std::string()));
}

bool IsQuitWord(const std::string& upper) {
    return upper == "QUIT" || upper == "EXIT" || upper == "Q" || upper == "X";
}

void SetInPlaceAnswers(const InPlaceAnswers& answers) { inPlace = answers; }

bool AnswerWaitingInPlace() {
    if (WaitingInput() != InputClass::InPlace || inPlace.Answer == nullptr) return false;
    inPlace.Answer(TakeCommand());
    return true;
}
