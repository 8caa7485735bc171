#include "shell/input_class.h"

#include "shell/channels.h"
#include "shell/reader.h"
#include "shell/text.h"

namespace {

InPlaceAnswers inPlace{nullptr, nullptr};  // set by the dialogue above; main thread only

}  // namespace

InputClass ClassifyInput(const std::string& line) {
    // The move-now word is compared as received: a GUI sends it exactly so.
    if (line == (UciMode.load() ? "stop" : "?")) return InputClass::MoveNow;
    if (inPlace.Takes != nullptr && inPlace.Takes(line)) return InputClass::InPlace;
    const std::string upper = UpperCase(line);
    if (upper == "QUIT") return InputClass::Quit;
    if (upper == "FORCE") return InputClass::Force;
    if (upper.rfind("RESULT", 0) == 0) return InputClass::Result;
    if (upper == "PAUSE") return InputClass::Pause;
    return InputClass::Other;
}

InputClass WaitingInput() {
    // Nobody reads the engine's output any more: whatever else waits, the dialogue is over.
    if (OutputLost.load()) return InputClass::Ended;
    if (CommandWaiting()) return ClassifyInput(CommandMailbox.Line);
    return EndOfInput.load(std::memory_order_acquire) ? InputClass::Ended : InputClass::None;
}

void SetInPlaceAnswers(const InPlaceAnswers& answers) { inPlace = answers; }

bool AnswerWaitingInPlace() {
    if (WaitingInput() != InputClass::InPlace || inPlace.Answer == nullptr) return false;
    inPlace.Answer(TakeCommand());
    return true;
}
