// The opening book file: any bytes as the book, opened (the order check), probed in the first
// positions of a game in every mode, and learned from.

#include "book/book_file.h"
#include "book/book_learning.h"
#include "book/book_probe.h"
#include "driver/game.h"
#include "driver/game_control.h"
#include "fuzz_support.h"
#include "shell/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PrepareFuzzEngine();
    BookFileName = InputFile("fuzz.hbk", data, size);
    BookLearning = 3;
    if (!OpenBook()) return 0;
    for (const char* move : {"", "e4", "e5", "Nf3"}) {
        if (*move != '\0' && !PlayUserMove(move)) break;
        std::string candidates;
        for (ProbeMode mode : {ProbeMode::List, ProbeMode::Best, ProbeMode::Weighted})
            ProbeBook(mode, candidates);
    }
    LearnFromGame("1-0", White, White);
    CloseBook();
    return 0;
}
