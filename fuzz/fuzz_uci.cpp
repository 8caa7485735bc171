// Whole command lines through the UCI interpreter, from the states a UCI GUI brings the engine
// to: options, positions with move lists, searches under every kind of limit (short ones),
// pondering and infinite analysis, and the text commands UCI passes on.

#include <array>

#include "fuzz_support.h"

namespace {

const std::array<DialogueStart, 3> Starts{{
    {"uci\nisready\n"},
    {"uci\nsetoption name Ponder value true\nisready\nucinewgame\n"
     "position startpos moves e2e4 e7e5 g1f3 b8c6\n"},
    {"uci\nucinewgame\nposition fen 8/8/4k3/8/2R5/8/4K3/8 b - - 3 41\n"},
}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunDialogue(Starts, data, size);
    return 0;
}
