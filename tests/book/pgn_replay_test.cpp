// Playing PGN move texts on the board: the SAN matcher and the game replay.

#include "book/pgn_replay.h"

#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "board/move_gen.h"
#include "board/notation.h"
#include "board/position.h"
#include "shell/channels.h"
#include "support/engine.h"

namespace {

// The board, the move list and the game record are state shared by the whole program, so each test
// starts from a reset engine. Output is off during a test and switched on again afterwards for
// whatever runs next.
class PgnReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        OutputEnabled = false;
    }
    void TearDown() override { OutputEnabled = true; }

    // The coordinate text of the move a SAN text names in the position, "-" for none.
    static std::string Found(const std::string& fen, const std::string& san) {
        // The order matters: FindSanMove gets only the text, so the position must be set up and
        // its moves generated first. The index it returns points into that list and is turned into
        // text before anything changes the list.
        EXPECT_TRUE(SetupFromFen(fen)) << fen;
        ComputeKeys(0);
        GenerateMoves(1);
        const int index = FindSanMove(san);
        return index < 0 ? "-" : MoveToCoordinate(index);
    }

    // Without a FEN text no tag is added, and the replay begins at the initial position.
    static PgnGame Game(std::initializer_list<const char*> moves, const char* fen = "") {
        PgnGame game;
        if (*fen != '\0') game.Tags.push_back({"FEN", fen});
        for (const char* move : moves) game.Moves.push_back(move);
        return game;
    }
};

}  // namespace

TEST_F(PgnReplayTest, SanTextsNameTheirMoves) {
    const char* start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    // Two knights reach d2 (b1, f3); the one on e2 is pinned by the rook on e7.
    const char* knights = "4k3/4r3/8/8/8/5N2/4N3/RN2K3 w - - 0 1";
    const char* castling = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
    const char* promote = "1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1";
    // "Nd2" fits two knights and is refused, while "Nbd2", "Nfd2" and "N1d2" each single one out.
    // "Nc3" needs no such help, since the other knight that could go there is pinned; "Ng3" finds
    // nothing because only the pinned one reaches g3. A promotion without a piece letter means a
    // queen.
    const struct {
        const char* Fen;
        const char* San;
        const char* Coordinate;
    } cases[] = {
        {start, "e4", "e2e4"},       {start, "Nf3", "g1f3"},
        {start, "Nf3+!?", "g1f3"},   {start, "Ng1f3", "g1f3"},
        {start, "Ng1-f3", "g1f3"},   {start, "e2e4", "e2e4"},
        {start, "e5", "-"},          {start, "Nd2", "-"},
        {start, "Ke2", "-"},         {start, "xyz", "-"},
        {knights, "Nd2", "-"},       {knights, "Nbd2", "b1d2"},
        {knights, "Nfd2", "f3d2"},   {knights, "N1d2", "b1d2"},
        {knights, "Nc3", "b1c3"},    {castling, "O-O", "e1g1"},
        {castling, "0-0-0", "e1c1"}, {knights, "Ng3", "-"},
        {promote, "a8=Q", "a7a8Q"},  {promote, "a8N", "a7a8N"},
        {promote, "a8q", "a7a8Q"},   {promote, "axb8=R+", "a7b8R"},
        {promote, "a8", "a7a8Q"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Found(c.Fen, c.San), c.Coordinate) << c.Fen << " " << c.San;
}

TEST_F(PgnReplayTest, ReplayStopsAtTheFirstIllegalMove) {
    PgnReplayResult result = ReplayPgnGame(Game({"e4", "e5", "Ke3", "Nc6"}));
    EXPECT_EQ(result.Played, 2);
    // A zero-based index into the game's moves: "Ke3" is entry 2, after two moves that were
    // played. The replay ends there and doesn't try "Nc6".
    EXPECT_EQ(result.Rejected, 2);
    EXPECT_EQ(HistoryLength, 2);
    // Equal to the history length, so there is nothing to go forward to after the replay.
    EXPECT_EQ(ForwardLimit, 2);
    EXPECT_EQ(PositionToFen(), "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
}

TEST_F(PgnReplayTest, ReplayFromAFenTagAndWithTexts) {
    PgnReplayOptions options;
    options.KeepTexts = true;
    PgnReplayResult result =
        ReplayPgnGame(Game({"Kd2", "Kd7", "e4"}, "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"), options);
    EXPECT_EQ(result.Played, 3);
    // -1 says that no move was rejected, as 0 would mean the first one.
    EXPECT_EQ(result.Rejected, -1);
    // Entries of the game record count from 1, unlike the rejected index: the first move is in
    // entry 1 and the third in entry 3.
    EXPECT_EQ(std::string(GameRecord[1].San), "Kd2");
    EXPECT_EQ(std::string(GameRecord[3].Coordinate), "e2e4");

    // "e4" would be legal in the initial position, so a count of 0 shows that a bad FEN is not
    // replaced by the usual start.
    result = ReplayPgnGame(Game({"e4"}, "not a fen"));
    EXPECT_TRUE(result.SetupFailed);
    EXPECT_EQ(result.Played, 0);
}

TEST_F(PgnReplayTest, BeforeMoveSeesEachMoveAndCanStop) {
    std::string seen;
    PgnReplayOptions options;
    options.BeforeMove = [&](int index, int number) {
        seen += std::to_string(number) + ":" + MoveToCoordinate(index) + " ";
        // False at number 3 stops the replay before that move is made: "c4" has been seen, but
        // only two moves count as played.
        return number < 3;
    };
    PgnReplayResult result = ReplayPgnGame(Game({"d4", "d5", "c4", "e6"}), options);
    EXPECT_EQ(seen, "1:d2d4 2:d7d5 3:c2c4 ");
    EXPECT_EQ(result.Played, 2);
    EXPECT_TRUE(result.Stopped);
}
