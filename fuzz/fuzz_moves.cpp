// Typed moves in every notation: the first line is a FEN (the initial position when it does
// not set up), every further line a move text tried in the position and played when legal.

#include <sstream>

#include "board/fen.h"
#include "board/move_gen.h"
#include "board/notation.h"
#include "board/position.h"
#include "book/pgn_replay.h"
#include "driver/game.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PrepareFuzzEngine();
    std::istringstream lines(InputText(data, size));
    std::string line;
    std::getline(lines, line);
    SetUpGame(GameSetup::Fen, line);
    int played = 0;
    while (std::getline(lines, line) && played < 200) {
        GenerateMoves(1);
        FindSanMove(line);
        if (PlayUserMove(line)) ++played;
    }
    return 0;
}
