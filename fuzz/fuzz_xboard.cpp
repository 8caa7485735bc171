// Whole command lines through the text and xboard interpreter, from the states a person at the
// console or an xboard GUI brings the engine to: typed commands, moves in every notation, set-ups,
// levels, searches (short ones), saves and loads, switches to the other dialogues.

#include <array>

#include "fuzz_support.h"

namespace {

const std::array<DialogueStart, 4> Starts{{
    {""},  // text mode, the initial position
    {"xboard\nprotover 2\naccepted done\nnew\nforce\n"},
    {"xboard\nprotover 2\nnew\nrandom\nlevel 40 5 0\npost\nhard\ntime 30000\notim 30000\n"
     "force\nsetboard r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4\n"},
    {"sd 2\nsetboard 8/5k2/8/3K4/8/8/4P3/8 w - - 0 60\n"},
}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RunDialogue(Starts, data, size);
    return 0;
}
