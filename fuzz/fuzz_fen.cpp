// FEN and EPD set-up: any text as SETBOARD gets it. A position that sets up must give moves,
// keys and a FEN of its own that sets up again and gives the same FEN.

#include <cstdlib>

#include "board/fen.h"
#include "board/move_gen.h"
#include "board/position.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PrepareFuzzEngine();
    if (!SetupFromFen(InputText(data, size))) return 0;
    ComputeKeys(0);
    GenerateMoves(1);
    const std::string fen = PositionToFen();
    if (!SetupFromFen(fen)) std::abort();  // the engine's own FEN must always set up
    if (PositionToFen() != fen) std::abort();
    return 0;
}
