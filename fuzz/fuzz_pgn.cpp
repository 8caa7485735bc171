// PGN files: every game the reader finds, replayed on the board with its move texts kept (as
// LOAD PGN plays it) and without (as CREATEBOOK plays it).

#include "book/pgn_reader.h"
#include "book/pgn_replay.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PrepareFuzzEngine();
    const std::string path = InputFile("input.pgn", data, size);
    // One reader for every input, as a long run of LOAD PGN has: its buffer is made once.
    static PgnReader reader;
    if (!reader.Open(path)) return 0;
    PgnGame game;
    PgnReplayOptions keep;
    keep.KeepTexts = true;
    for (int n = 0; n < 50 && reader.Next(game); ++n) {
        ReplayPgnGame(game, n % 2 == 0 ? keep : PgnReplayOptions{});
    }
    return 0;
}
