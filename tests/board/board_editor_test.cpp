// The EDIT mode editor and the text board.

#include "board/board_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "board/board_display.h"
#include "board/fen.h"
#include "board/notation.h"
#include "board/position.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "support/engine.h"

namespace {

// Runs editor sessions and compares the resulting board, as FEN text, and the messages sent with
// exact expected strings. Edit covers a whole session from StartEdit to FinishEdit and then
// recomputes the keys, while Board prints the text board into a string. The engine state is
// global, so SetUp and TearDown put the switches used here back to fixed values. Output stays off
// except while it is being captured.
class BoardEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        BoardRotated = false;
        OutputEnabled = false;
    }
    void TearDown() override {
        OutputEnabled = true;
        BoardRotated = false;
        // The castling test turns this global setting off; restoring it here keeps that from
        // reaching later tests.
        CastelingAfterEdit = true;
    }
    // Runs the editor over the lines ("." included) and returns the GUI lines it sent.
    static std::string Edit(std::initializer_list<const char*> lines) {
        StartEdit();
        for (const char* line : lines)
            if (!EditCommand(line)) break;
        OutputEnabled = true;
        XboardMode = true;  // leaves only the GUI lines on standard output
        testing::internal::CaptureStdout();
        FinishEdit();
        const std::string output = testing::internal::GetCapturedStdout();
        XboardMode = false;
        OutputEnabled = false;
        // Editing changes the board without making moves, so the keys of ply 0 must be computed
        // afresh.
        ComputeKeys(0);
        return output;
    }
    static std::string Board(bool brief) {
        OutputEnabled = true;
        testing::internal::CaptureStdout();
        ShowBoard(brief);
        OutputEnabled = false;
        return testing::internal::GetCapturedStdout();
    }
};

}  // namespace

TEST_F(BoardEditorTest, PlacesPiecesInTheEditorColour) {
    EXPECT_EQ(Edit({"#", "KE1", "C", "KE8", "QD8", "."}), "");
    EXPECT_EQ(PositionToFen(), "3qk3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_FALSE(IllegalPositionFlag);
    // Index 1 counts Black's queens: the queen on d8 was placed after "C" had switched the colour.
    EXPECT_EQ(QueenCount[1], 1);
    EXPECT_TRUE(BoardIsConsistent());
    EXPECT_EQ(StartFen, "3qk3/8/8/8/8/8/8/4K3 w - - 0 1");
    // X empties a square; unknown letters and squares place nothing.
    Edit({"XE2", "ZE4", "PZ9", "P", "."});
    // This session sent no "#", yet the result is the full initial set-up less the e2 pawn.
    // StartEdit therefore begins from the initial position, not from the two kings and queen of
    // the session before.
    EXPECT_EQ(PositionToFen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1");
}

TEST_F(BoardEditorTest, WithoutOneKingASideThePositionIsIllegal) {
    EXPECT_EQ(Edit({"#", "."}),
              "tellusererror Ravenmoor says \"ILLEGAL POSITION\" (each side must have one king)\n");
    EXPECT_TRUE(IllegalPositionFlag);
    // Starting a new session must clear the flag before any command arrives. Edit has left
    // XboardMode off, so the failure below is reported in its plain text form.
    StartEdit();
    EXPECT_FALSE(IllegalPositionFlag);
    OutputEnabled = true;
    testing::internal::CaptureStdout();
    EditCommand("#");
    FinishEdit();
    OutputEnabled = false;
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "Error (Illegal position: each side must have one king)\n"),
              std::string::npos);
    // Moves are not tried on such a board.
    EXPECT_TRUE(IllegalPositionFlag);
}

TEST_F(BoardEditorTest, ASideKeepsAtMostFifteenMenBesideItsKing) {
    // From the full start position a white pawn on a8 would be White's 16th man beside the
    // king and is refused; replacing an own man, or filling a square a side has freed, is not.
    Edit({"PA8", "QA2", "C", "XA7", "PA2", "PB2", "."});
    // White starts with 15 men beside the king. The queen replaces the a2 pawn, so the count stays
    // 15. Emptying a7 takes Black to 14, and the black pawn on a2 brings it back to 15 while
    // removing the white queen. The pawn for b2 would be Black's 16th man, so the white pawn stays
    // there.
    EXPECT_EQ(PositionToFen(), "rnbqkbnr/1ppppppp/8/8/8/8/pPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_FALSE(IllegalPositionFlag);
    EXPECT_TRUE(BoardIsConsistent());
}

TEST_F(BoardEditorTest, CastlingRightsAfterEditFollowTheSetting) {
    Edit({"."});
    EXPECT_EQ(PositionToFen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    CastelingAfterEdit = false;
    Edit({"."});
    EXPECT_EQ(PositionToFen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1");
    CastelingAfterEdit = true;
    // The h1 rook is gone and the black king stands on f8, so of the four rights only White's
    // queen side is left. "XE8" comes before "C": X empties a square whichever colour is selected.
    Edit({"XH1", "RH2", "XE8", "C", "KF8", "."});
    EXPECT_EQ(PositionToFen(), "rnbq1knr/pppppppp/8/8/8/8/PPPPPPPR/RNBQKBN1 w Q - 0 1");
}

TEST_F(BoardEditorTest, TextBoardOfTheStartPosition) {
    EXPECT_EQ(Board(false),
              "\n"
              "8  r n b q k b n r <- black\n"
              "7  p p p p p p p p \n"
              "6  . . . . . . . . \n"
              "5  . . . . . . . . \n"
              "4  . . . . . . . . \n"
              "3  . . . . . . . . \n"
              "2  P P P P P P P P \n"
              "1  R N B Q K B N R <- white\n"
              "   a b c d e f g h\n"
              "\n"
              "1. {white has to move}\n"
              "\n"
              "material value = 0\n"
              "Enpassant-location = --\n"
              "casteling state black = 0-0  0-0-0\n"
              "casteling state white = 0-0  0-0-0\n");
}

TEST_F(BoardEditorTest, RotatedBriefBoardWithBlackToMove) {
    ASSERT_TRUE(SetupFromFen("4k3/8/8/8/4P3/8/8/R3K3 b Q e3 0 12"));
    BoardRotated = true;
    const std::string board = Board(true);
    // The first 29 characters are the leading newline and the whole first row. Seen from Black's
    // side the files run from h to a, so the e1 king is fourth and the a1 rook last.
    EXPECT_EQ(board.substr(0, 29), "\n1  . . . K . . . R <- white\n");
    EXPECT_NE(
        board.find(
            "8  . . . k . . . . <- black\n   h g f e d c b a\n\n12... {black has to move}\n\n"),
        std::string::npos);
    EXPECT_EQ(board.find("material"), std::string::npos);
    BoardRotated = false;
    const std::string full = Board(false);
    // The FEN named e3, but no black pawn on d4 or f4 can capture there, so no target is shown.
    // Black has no rights, which leaves its line ending in a space after the equals sign.
    EXPECT_NE(
        full.find(
            "Enpassant-location = --\ncasteling state black = \ncasteling state white = 0-0-0\n"),
        std::string::npos);
}
