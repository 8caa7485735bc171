/*
 * Checks how the root move list is built, ordered and searched by index, and how a stored
 * variation becomes text. A test sets up a position, calls BuildRootMoveList and then works on the
 * ply 0 part of MoveList; the hash entries some tests add must come after the set-up, which clears
 * the tables. The variation tests fill row 0 of PrincipalVariation and choose the output through
 * Notation and OutputFlags. All of this is global state, so the fixture resets the engine before
 * each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/search_test_support.h"
#include "shell/settings.h"

namespace {

// Index of the root move from-to, or -1.
int RootMove(Square from, Square to, int promotion = 0) {
    return FindListMove(Move{from, to, 0, promotion, 0, 0, 0}, 0);
}

// A move of a variation: from, to and the promotion kind.
struct VariationMove {
    Square From, To;
    // Zero stands for no promotion, so ordinary moves can be written as {from, to}.
    int Promotion = 0;
};

// Puts a variation into the root row of the principal-variation table.
void SetVariation(const std::vector<VariationMove>& moves) {
    // The index outlives the loop because the end mark goes into the slot after the last move.
    size_t i = 0;
    for (; i < moves.size(); ++i)
        PrincipalVariation[0][i] = Move{moves[i].From, moves[i].To, 0, moves[i].Promotion, 0, 0, 0};
    // The zero move ends the variation; without it, moves left in the row by a longer variation
    // would be read as its continuation.
    PrincipalVariation[0][i] = Move{};
}

// Squares are numbered 10 * (rank + 1) + file, with file a as 1: e2 is 10 * 3 + 5 = 35, a1 is 21
// and h8 is 98. The bare numbers in the tests below follow the same rule.
constexpr Square E2 = 35, E4 = 55, E7 = 85, E5 = 65, F3 = 46, D2 = 34, D4 = 54;

// ---- Root list
// -----------------------------------------------------------------------------------

TEST_F(SearchTest, RootListHoldsTheLegalMovesOnly) {
    // The knight on e2 is pinned: none of its moves may stand.
    SetUpPosition("4r1k1/8/8/8/8/8/4N3/4K3 w - - 0 1");
    BuildRootMoveList();
    EXPECT_EQ(RootMoveCount, 4);  // Kd1, Kd2, Kf1, Kf2
    // The ply 0 range of the list must shrink together with the count when illegal moves are
    // dropped, since other code walks it from ListStart[0] to ListStart[1].
    EXPECT_EQ(ListStart[1] - ListStart[0], RootMoveCount);
}

TEST_F(SearchTest, OrderingPutsTheHashMoveFirstAndChecksBeforeQuietMoves) {
    SetUpPosition("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    HashAge = 2;
    // The entry is stored after SetUpPosition, which computes the position's key and empties the
    // tables; the other way round it would be lost before the ordering could find it.
    StoreHash(0, -100, 100, 25, 24, 0, false, 3);  // Ke1-d1, an exact result
    BuildRootMoveList();
    OrderRootMoves();
    EXPECT_EQ(MoveList[0].From, 25);
    EXPECT_EQ(MoveList[0].To, 24);
    EXPECT_EQ(MoveList[0].Score, BonusHash);
    // Then the one check, Ra8+, before the quiet moves.
    EXPECT_EQ(MoveList[1].From, 21);
    EXPECT_EQ(MoveList[1].To, 91);
    EXPECT_EQ(MoveList[1].Score, BonusCheck);
    // Equal scores are allowed, so the order among equal quiet moves is left open.
    for (int i = 2; i < RootMoveCount; ++i) EXPECT_LE(MoveList[i].Score, MoveList[i - 1].Score);
}

TEST_F(SearchTest, AHashMoveThatIsNotLegalHereChangesNothing) {
    SetUpPosition("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    HashAge = 2;
    StoreHash(0, -100, 100, 22, 43, 0, false, 3);  // b1-c3: no knight there
    BuildRootMoveList();
    OrderRootMoves();
    // The hash bonus goes to a move of the list that matches the entry. Here none matches, so the
    // entry must neither add a move nor raise the score of another.
    for (int i = 0; i < RootMoveCount; ++i) EXPECT_NE(MoveList[i].Score, BonusHash);
}

TEST_F(SearchTest, MoveToFrontKeepsTheOrderOfTheOthers) {
    SetUpPosition("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    BuildRootMoveList();
    std::vector<std::pair<int, int>> before;
    for (int i = 0; i < 5; ++i) before.emplace_back(MoveList[i].From, MoveList[i].To);
    MoveToFront(3);
    // Each number is the old index of the move now in that place: move 3 goes to the front, 0 to 2
    // shift down by one, and 4, behind the gap, stays. Swapping 0 and 3 would give 3, 1, 2, 0, 4
    // and fail.
    const std::vector<int> order = {3, 0, 1, 2, 4};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(MoveList[i].From, before[order[i]].first);
        EXPECT_EQ(MoveList[i].To, before[order[i]].second);
    }
}

// ---- Disambiguation
// ------------------------------------------------------------------------------

TEST_F(SearchTest, DisambiguationNamesFileRankOrSquare) {
    struct Case {
        const char* Fen;
        Square From;
        const char* Text;
    };
    // All rows ask about the knight on b1 going to d2. The file is preferred, the rank is used
    // when a rival shares the file, and the full square when neither alone is enough.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1", 22, "b"},     // b1 and f1 share the rank
        {"4k3/8/8/8/8/1N6/8/1N2K3 w - - 0 1", 22, "1"},    // b1 and b3 share the file
        {"4k3/8/8/8/8/1N6/8/1N2KN2 w - - 0 1", 22, "b1"},  // b3 shares the file, f1 the rank
        {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", 22, ""},       // a lone knight
    };
    for (const Case& c : cases) {
        SetUpPosition(c.Fen);
        BuildRootMoveList();
        const int index = RootMove(c.From, D2);
        // A missing move gives -1, which must not reach Disambiguation as an index, so the test
        // stops here.
        ASSERT_GE(index, 0) << c.Fen;
        EXPECT_EQ(Disambiguation(index), c.Text) << c.Fen;
    }
}

// ---- Principal-variation text
// --------------------------------------------------------------------

class VariationTest : public SearchTest {
protected:
    void SetUp() override {
        SearchTest::SetUp();
        // Tests that call PrincipalVariationText directly, without TextOf, rely on move numbers
        // being off.
        OutputFlags.MoveNr = false;
    }
    // Sets up everything the text depends on, so calls in one test do not affect each other. A
    // maxMoves of 0 means no limit. The text has a space after each move, the last one included.
    static std::string TextOf(const char* fen, const std::vector<VariationMove>& pv,
                              const char* notation, bool moveNumbers, int maxMoves = 0) {
        SetUpPosition(fen);
        BuildRootMoveList();
        SetVariation(pv);
        Notation = notation;
        OutputFlags.MoveNr = moveNumbers;
        return PrincipalVariationText(maxMoves);
    }
};

constexpr const char* Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST_F(VariationTest, EachNotationWithAndWithoutMoveNumbers) {
    const std::vector<VariationMove> pv = {{E2, E4}, {E7, E5}, {27, F3}};
    EXPECT_EQ(TextOf(Start, pv, "SAN", false), "e4 e5 Nf3 ");
    EXPECT_EQ(TextOf(Start, pv, "LAN", false), "e2-e4 e7-e5 Ng1-f3 ");
    EXPECT_EQ(TextOf(Start, pv, "CN", false), "e2e4 e7e5 g1f3 ");
    EXPECT_EQ(TextOf(Start, pv, "SAN", true), "1.e4 e5 2.Nf3 ");
    EXPECT_EQ(TextOf(Start, pv, "SAN", false, 2), "e4 e5 ");
    // With Black to move the first number takes three dots, and the number rises before White's
    // next move.
    EXPECT_EQ(TextOf("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
                     {{E7, E5}, {27, F3}}, "SAN", true),
              "1...e5 2.Nf3 ");
}

TEST_F(VariationTest, TheFirstMoveTextsAreHandedOutAndTheGameRecordIsLeftAlone) {
    SetUpPosition("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    BuildRootMoveList();
    SetVariation({{21, 91}});
    Notation = "CN";
    MoveText first;
    // The second argument receives the first move in all three forms, whatever Notation says. The
    // mate sign appears in San and Lan but not in the coordinate form.
    EXPECT_EQ(PrincipalVariationText(0, &first), "a1a8 ");
    EXPECT_EQ(first.San, "Ra8#");
    EXPECT_EQ(first.Lan, "Ra1-a8#");
    EXPECT_EQ(first.Coordinate, "a1a8");
    // The record belongs to the moves played; a variation is only a plan.
    EXPECT_STREQ(GameRecord[1].San, "");
    EXPECT_STREQ(GameRecord[1].Coordinate, "");
}

TEST_F(VariationTest, CapturesPromotionsAndCastling) {
    EXPECT_EQ(TextOf("4k3/1P6/8/3p4/4P3/8/8/R3K2R w KQ - 0 1", {{E4, 64}}, "SAN", false), "exd5 ");
    EXPECT_EQ(TextOf("4k3/1P6/8/3p4/4P3/8/8/R3K2R w KQ - 0 1", {{E4, 64}}, "LAN", false), "e4xd5 ");
    EXPECT_EQ(TextOf("4k3/1P6/8/3p4/4P3/8/8/R3K2R w KQ - 0 1", {{82, 92, Queen}}, "SAN", false),
              "b8=Q+ ");
    // Coordinate text appends the bare piece letter, without the equals sign and the check sign of
    // SAN.
    EXPECT_EQ(TextOf("4k3/1P6/8/3p4/4P3/8/8/R3K2R w KQ - 0 1", {{82, 92, Queen}}, "CN", false),
              "b7b8Q ");
    // Castling is given as the king's move, e1 to g1, and is written O-O even in long notation.
    EXPECT_EQ(TextOf("4k3/1P6/8/3p4/4P3/8/8/R3K2R w KQ - 0 1", {{25, 27}}, "LAN", false), "O-O ");
}

TEST_F(VariationTest, AMoveThatIsNotLegalEndsTheVariation) {
    // The table still holds a move of another line: e2-e4 cannot be played twice.
    EXPECT_EQ(TextOf(Start, {{E2, E4}, {E2, E4}, {E7, E5}}, "SAN", false), "e4 ");
}

TEST_F(VariationTest, MateEndsTheVariationWithItsSign) {
    // The king move g8-h8 stored after the mate must not be printed.
    EXPECT_EQ(TextOf("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", {{21, 91}, {97, 98}}, "SAN", false),
              "Ra8# ");
    EXPECT_EQ(TextOf("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", {{21, 91}}, "LAN", false), "Ra1-a8# ");
}

TEST_F(VariationTest, ThePositionIsTheSameAfterwards) {
    SetUpPosition("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
    BuildRootMoveList();
    // The key and the count are saved before the text is made, because writing check and mate
    // signs takes the position after each move, and all of it must be undone. Castling is in the
    // line so that a two-piece move is undone too.
    const HashKey key = Key[0];
    const int count = RootMoveCount;
    SetVariation({{25, 27}, {84, 74}, {D2, D4}});
    Notation = "SAN";
    EXPECT_EQ(PrincipalVariationText(0), "O-O d6 d4 ");
    EXPECT_EQ(Ply, 0);
    EXPECT_EQ(Key[0], key);
    EXPECT_EQ(ListStart[1] - ListStart[0], count);
    EXPECT_TRUE(BoardIsConsistent());
}

}  // namespace
