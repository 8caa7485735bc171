// Perft counts of the reference positions: the strongest single test of the generator, the
// legality filter, MakeMove and TakeBack together.

#include "board/perft.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/position.h"
#include "shell/channels.h"
#include "support/engine.h"

namespace {

// Depths whose counts stay below this run here; the deeper ones belong to `make perft`.
constexpr std::uint64_t MaxTestNodes = 600'000;

struct PerftLine {
    std::string Fen;
    std::vector<std::uint64_t> Counts;  // [d - 1] = count at depth d
};

std::vector<PerftLine> ReadPerftFile() {
    std::vector<PerftLine> lines;
    std::ifstream file(std::string(RAVENMOOR_DATA) + "/perft.epd");
    std::string text;
    while (std::getline(file, text)) {
        std::istringstream fields(text);
        std::string part;
        PerftLine line;
        std::getline(fields, line.Fen, ';');
        while (std::getline(fields, part, ';')) {
            std::istringstream depthField(part);
            std::string depth;
            std::uint64_t nodes = 0;
            depthField >> depth >> nodes;
            line.Counts.push_back(nodes);
        }
        if (!line.Counts.empty()) lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(Perft, ReferencePositionsMatchPublishedCounts) {
    ResetEngine();
    OutputEnabled = false;
    const std::vector<PerftLine> lines = ReadPerftFile();
    ASSERT_EQ(lines.size(), 33u);
    for (const PerftLine& line : lines) {
        ASSERT_TRUE(SetupFromFen(line.Fen)) << line.Fen;
        ComputeKeys(0);
        for (std::size_t d = 1; d <= line.Counts.size(); ++d) {
            if (line.Counts[d - 1] > MaxTestNodes) break;
            EXPECT_EQ(Perft(static_cast<int>(d)), line.Counts[d - 1]) << line.Fen << " depth " << d;
        }
    }
    OutputEnabled = true;
}
