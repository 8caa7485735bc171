// Move texts in the three notations, parsing typed moves and the user-move routine.

#include "board/notation.h"

#include <gtest/gtest.h>

#include <string>

#include "board/game_end.h"
#include "board/move_gen.h"
#include "board/position.h"
#include "driver/game.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "support/engine.h"
#include "support/fen_setup.h"

namespace {

// Checks how moves are turned into text and how typed text is turned back into moves. Texts and
// Parsed both rebuild the move text table for the current position at ply 0, one looking a move up
// by its coordinate text, the other sending text through the parser. The later tests go through
// PlayUserMove, which changes the shared board, game record and console output. A position must
// therefore be set up before either helper is called, unless the initial one is wanted.
class NotationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        OutputEnabled = false;
        EchoFlag = false;
    }
    // The dialogue test changes the mode and the notation, which are globals that outlive the
    // fixture, so they are put back here for whichever test runs next.
    void TearDown() override {
        OutputEnabled = true;
        XboardMode = false;
        Notation = "SAN";
    }
    // The SAN and LAN texts of the move with this coordinate text (upper case), "" if none.
    static std::pair<std::string, std::string> Texts(const std::string& coordinate) {
        BuildMoveTexts(0);
        // LastMoveTextIndex is itself a valid entry, hence <= here, unlike the half-open ListStart
        // ranges.
        for (int i = ListStart[0]; i <= LastMoveTextIndex; ++i)
            if (coordinate == MoveTextTable[i].Coordinate)
                return {MoveTextTable[i].San, MoveTextTable[i].Lan};
        return {"", ""};
    }
    // A negative parser result means no move matched and becomes "-", so refusals can be compared
    // like any other text.
    static std::string Parsed(const std::string& text) {
        BuildMoveTexts(0);
        std::string coordinate;
        return ParseMoveText(text, coordinate) >= 0 ? coordinate : "-";
    }
};

struct TextCase {
    const char* Fen;
    // Must equal the table's text exactly, promotion letter included (E7E8Q); a mismatch makes
    // Texts return two empty strings and the case fails.
    const char* Coordinate;
    const char* San;
    const char* Lan;
};

}  // namespace

TEST_F(NotationTest, SanAndLanTexts) {
    // SAN adds the from-file first (Nbd2), the rank if the file is shared (R1a3), and both if
    // neither is enough: the a4 queen shares its file with a2 and its rank with c4, giving Qa4b3,
    // while c4 is alone on its file and gives Qcb3.
    const TextCase cases[] = {
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "B1D2", "Nbd2", "Nb1-d2"},
        {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "F3D2", "Nfd2", "Nf3-d2"},
        {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "A1A3", "R1a3", "Ra1-a3"},
        {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "A5A3", "R5a3", "Ra5-a3"},
        // Three queens on one square's lines need the full from-square.
        {"7k/8/8/8/Q1Q5/8/Q7/4K3 w - - 0 1", "A4B3", "Qa4b3", "Qa4-b3"},
        {"7k/8/8/8/Q1Q5/8/Q7/4K3 w - - 0 1", "C4B3", "Qcb3", "Qc4-b3"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2", "E5D6", "exd6", "e5xd6"},
        {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", "E7E8Q", "e8=Q+", "e7-e8=Q+"},
        {"3rk3/4P3/8/8/8/8/8/4K3 w - - 0 1", "E7D8N", "exd8=N", "e7xd8=N"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "E1G1", "O-O", "O-O"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "E1C1", "O-O-O", "O-O-O"},
        {"4k3/8/8/8/8/8/3q4/4K3 w - - 0 1", "E1D2", "Kxd2", "Ke1xd2"},
        {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2", "D8H4", "Qh4#",
         "Qd8-h4#"},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "A1A8", "Ra8+", "Ra1-a8+"},
    };
    for (const TextCase& c : cases) {
        SetUpFen(c.Fen);
        const auto texts = Texts(c.Coordinate);
        EXPECT_EQ(texts.first, c.San) << c.Fen << " " << c.Coordinate;
        EXPECT_EQ(texts.second, c.Lan) << c.Fen << " " << c.Coordinate;
    }
}

// These texts come straight from the move list and are plainer than the table's: no "=" before the
// promotion piece, and castling written as a king move.
TEST_F(NotationTest, CoordinateAndLanOfTheMoveList) {
    SetUpFen("k7/4P3/8/8/8/8/8/4K2R w K - 0 1");
    GenerateMoves(1);
    int promotion = -1, castle = -1;
    for (int i = ListStart[0]; i < ListStart[1]; ++i) {
        if (MoveList[i].Promotion == Knight) promotion = i;
        if (MoveList[i].Castle == 1) castle = i;
    }
    EXPECT_EQ(MoveToCoordinate(promotion), "e7e8N");
    EXPECT_EQ(MoveToLan(promotion), "e7-e8N");
    EXPECT_EQ(MoveToLan(castle), "Ke1-g1");
}

TEST_F(NotationTest, ParsingAcceptsEveryNotation) {
    for (const char* text : {"Nf3", "Ng1-f3", "g1f3", "G1F3", "Nf3!?", "Nf3+", "g1f3?"})
        EXPECT_EQ(Parsed(text), "G1F3") << text;
    // Case matters for the piece letter, though g1f3 and G1F3 are both accepted; a text of
    // annotation marks alone names no move.
    EXPECT_EQ(Parsed("nf3"), "-");
    EXPECT_EQ(Parsed("!?"), "-");
    SetUpFen("k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
    for (const char* text : {"e8=Q+", "e8Q+", "e8=Q", "e8Q", "e7-e8Q", "e7e8q"})
        EXPECT_EQ(Parsed(text), "E7E8Q") << text;
    EXPECT_EQ(Parsed("e8=N"), "E7E8N");
    // Castling as players and many PGN files write it, with zeros.
    SetUpFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    for (const char* text : {"O-O", "0-0", "0-0+", "O-O!"}) EXPECT_EQ(Parsed(text), "E1G1") << text;
    for (const char* text : {"O-O-O", "0-0-0", "0-0-0#"}) EXPECT_EQ(Parsed(text), "E1C1") << text;
    // Zeros and letters may not be mixed, the dashes are required, and a trailing or extra part is
    // refused.
    for (const char* text : {"0-0-", "0-O", "00", "0-0-0-0"}) EXPECT_EQ(Parsed(text), "-") << text;
}

TEST_F(NotationTest, UserMovePromotionsAndCastling) {
    SetUpFen("k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
    ASSERT_TRUE(PlayUserMove("e7e8"));
    // Without a promotion letter the pawn becomes a queen. Square 95 is e8 on the ten-wide board
    // (e1 is 25, plus 70 for seven ranks).
    EXPECT_EQ(Board[95], Queen);
    SetUpFen("k7/4P3/8/8/8/8/8/4K3 w - - 0 1");
    ASSERT_TRUE(PlayUserMove("e7e8n"));
    EXPECT_EQ(Board[95], Knight);
    // The record holds the promoted piece's letter, not the pawn's, and the coordinate text has a
    // capital N although a small one was typed.
    EXPECT_EQ(GameRecord[1].PieceLetter, 'N');
    EXPECT_STREQ(GameRecord[1].San, "e8=N");
    EXPECT_STREQ(GameRecord[1].Coordinate, "e7e8N");
    for (const char* castle : {"O-O", "e1g1"}) {
        SetUpFen("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
        ASSERT_TRUE(PlayUserMove(castle)) << castle;
        EXPECT_EQ(Board[G1], King);
        EXPECT_EQ(Board[F1], Rook);
    }
}

TEST_F(NotationTest, UserMoveRepliesInEachDialogue) {
    OutputEnabled = true;
    Notation = "LAN";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(PlayUserMove("nf3"));
    EXPECT_TRUE(PlayUserMove("Nf3"));
    std::string output = testing::internal::GetCapturedStdout();
    // The first 64 characters are the 45 of the error line and the 19 of the echo, which uses the
    // LAN setting although SAN was typed.
    EXPECT_EQ(output.substr(0, 64),
              "Error (unknown command or illegal move): nf3\nyour move: Ng1-f3\n\n");
    EXPECT_NE(output.find("rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b KQkq - 1 1\n"),
              std::string::npos);
    // A GUI gets no echo, no board and no FEN.
    XboardMode = true;
    testing::internal::CaptureStdout();
    // Play continues from the position after Nf3, so Black is to move. Comparing the whole output
    // shows that the accepted move printed nothing and only the refused one did.
    EXPECT_TRUE(PlayUserMove("e7e5"));
    EXPECT_FALSE(PlayUserMove("e2e5"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error (unknown command or illegal move): e2e5\n");
}
