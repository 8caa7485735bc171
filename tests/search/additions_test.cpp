// The search's additions to its classic rules: the exchange evaluation that orders and prunes
// captures, draws by material, check evasions in quiescence, the history of quiet moves and the
// tactical list without castling.

#include <gtest/gtest.h>

#include <string>

#include "board/make_move.h"
#include "board/move_gen.h"
#include "search/exchange.h"
#include "search/search_test_support.h"

namespace {

// The move from `from` to `to` (and promotion) in the full list of the position at ply 0.
Move ListedMove(const std::string& from, const std::string& to, int promotion = 0) {
    GenerateMoves(1);
    for (int i = ListStart[0]; i < ListStart[1]; ++i) {
        const Move& m = MoveList[i];
        if (SquareName(m.From) == from && SquareName(m.To) == to && m.Promotion == promotion)
            return m;
    }
    ADD_FAILURE() << from << to << " is not in the list";
    return Move{};
}

// ---- Static exchange evaluation ----------------------------------------------------------------

struct ExchangeCase {
    const char* Name;
    const char* Fen;
    const char* From;
    const char* To;
    int Promotion;
    int Value;  // with the built-in piece values: P 100, N 320, B 325, R 500, Q 955
};

constexpr ExchangeCase ExchangeCases[] = {
    {"pawn takes an undefended knight", "7k/8/8/3n4/4P3/8/8/7K w - - 0 1", "e4", "d5", 0, 320},
    {"queen takes a pawn a pawn defends", "7k/8/4p3/3p4/8/8/8/3Q3K w - - 0 1", "d1", "d5", 0,
     100 - 955},
    {"the rook behind joins in", "3r3k/8/8/3p4/8/8/3R4/3R3K w - - 0 1", "d2", "d5", 0, 100},
    {"the bishop behind the pawn that took joins in", "7k/8/8/4p3/3p4/2P5/1B6/7K w - - 0 1", "c3",
     "d4", 0, 100},
    {"a bishop behind the pawn that takes back joins in", "7k/8/5b2/4p3/3p4/2P5/8/3R3K w - - 0 1",
     "c3", "d4", 0, 0},
    {"without a rook behind the first is lost", "3r3k/8/8/3p4/8/8/3R4/7K w - - 0 1", "d2", "d5", 0,
     100 - 500},
    {"en passant, retaken", "7k/2p5/8/3pP3/8/8/8/7K w - d6 0 1", "e5", "d6", 0, 0},
    {"a promotion nobody can take", "7k/P7/8/8/8/8/8/7K w - - 0 1", "a7", "a8", Queen, 855},
    {"the king takes a defended pawn", "7k/8/8/8/8/2p5/1p6/K7 w - - 0 1", "a1", "b2", 0, -4900},
    {"the defender prefers to stop", "7k/8/8/3r4/8/8/8/3Q3K w - - 0 1", "d1", "d5", 0, 500},
};

class ExchangeValues : public SearchTest, public ::testing::WithParamInterface<ExchangeCase> {};

TEST_P(ExchangeValues, CountTheBestStoppingPointOfBothSides) {
    const ExchangeCase& c = GetParam();
    SetUpPosition(c.Fen);
    const Move m = ListedMove(c.From, c.To, c.Promotion);
    EXPECT_EQ(ExchangeValue(m), c.Value);
    EXPECT_EQ(LosesExchange(m), c.Value < 0);
}

INSTANTIATE_TEST_SUITE_P(Search, ExchangeValues, ::testing::ValuesIn(ExchangeCases),
                         [](const auto& info) {
                             std::string name = info.param.Name;
                             for (char& ch : name)
                                 if (ch == ' ' || ch == ',') ch = '_';
                             return name;
                         });

// Whether the side to move wins material by taking the man on a square (the checker a check
// extension looks at): only a gain counts, an even trade or a loss does not.
TEST_F(SearchTest, TakingAManWinsOnlyWhenTheExchangeGains) {
    struct Case {
        const char* Fen;
        const char* Square;
        bool Wins;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/3n4/4K3 w - - 0 1", "D2", true},         // an undefended knight
        {"4k3/8/8/8/8/4p3/3n4/4K3 w - - 0 1", "D2", false},      // the king may not take it
        {"4k3/8/8/8/8/4p3/3n4/3RK3 w - - 0 1", "D2", false},     // a rook for a knight
        {"4k3/8/8/8/8/4p3/3q4/3RK3 w - - 0 1", "D2", true},      // a rook for a queen
        {"4k3/8/8/8/8/8/3n4/7K w - - 0 1", "D2", false},         // nobody can take it
    };
    for (const Case& c : cases) {
        SetUpPosition(c.Fen);
        EXPECT_EQ(WinsByTaking(ParseSquare(c.Square)), c.Wins) << c.Fen;
    }
}

// ---- Draws by material -------------------------------------------------------------------------

struct MaterialCase {
    const char* Name;
    const char* Fen;
    bool Dead;  // no side can mate
};

constexpr MaterialCase MaterialCases[] = {
    {"kings alone", "8/8/3k4/8/8/3K4/8/8 w - - 0 1", true},
    {"a knight", "8/8/3k4/8/8/3K4/3N4/8 w - - 0 1", true},
    {"a bishop", "8/8/3k4/8/8/3K4/3B4/8 b - - 0 1", true},
    {"bishops on one colour", "8/8/3k4/4b3/8/3K4/3B4/8 w - - 0 1", true},
    {"bishops on both colours", "8/8/3k4/3b4/8/3K4/3B4/8 w - - 0 1", false},
    {"a rook", "8/8/3k4/8/8/3K4/3R4/8 w - - 0 1", false},
    {"a pawn", "8/8/3k4/8/8/3K4/3P4/8 w - - 0 1", false},
};

class MaterialDrawScores : public SearchTest, public ::testing::WithParamInterface<MaterialCase> {};

// A dead position is scored a draw at every node below the root, so no tree grows under it.
TEST_P(MaterialDrawScores, DeadPositionsAreDrawnAtOnce) {
    const MaterialCase& c = GetParam();
    DrawValue = 0;
    SetUpPosition(c.Fen);
    const RootResult result = SearchRoot(12);
    if (c.Dead) {
        EXPECT_EQ(result.Score, 0);
        EXPECT_LT(Stats.Nodes, 1000u);
    } else {
        EXPECT_GT(Stats.Nodes, 1000u);
    }
}

INSTANTIATE_TEST_SUITE_P(Search, MaterialDrawScores, ::testing::ValuesIn(MaterialCases),
                         [](const auto& info) {
                             std::string name = info.param.Name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

TEST_F(SearchTest, WithoutMaterialDrawsKingAgainstKingIsSearchedAsATree) {
    MaterialDraws = false;
    SetUpPosition("8/8/3k4/8/8/3K4/8/8 w - - 0 1");
    SearchRoot(8);
    EXPECT_GT(Stats.Nodes, 1000u);
}

// ---- Check evasions in quiescence --------------------------------------------------------------

// Black is mated; its only capture takes a defended queen. The classic quiescence search stands
// pat on the static score; the evasions see the mate.
TEST_F(SearchTest, QuiescenceEvasionsSeeAMateTheStandPatMisses) {
    SetUpPosition("7k/6Q1/5K2/8/8/8/8/8 b - - 0 1");
    QuiescenceEvasions = true;
    EXPECT_LT(Quiesce(-MateScore, MateScore, -1), -MateThreshold);
    QuiescenceEvasions = false;
    EXPECT_GT(Quiesce(-MateScore, MateScore, -1), -MateThreshold);
}

// ---- History and the tactical list -------------------------------------------------------------

TEST_F(SearchTest, AQuietMoveWithAHistoryIsPickedFirstOfTheQuietMoves) {
    SetUpPosition("7k/8/8/8/8/8/8/R6K w - - 0 1");
    HistoryEntry(White, ParseSquare("A1"), ParseSquare("A5")) = HistoryLimit / 2;
    GenerateMoves(1);
    const int first = PickBestMove();
    EXPECT_EQ(SquareName(MoveList[first].From) + SquareName(MoveList[first].To), "a1a5");

    HistoryOrdering = false;
    GenerateMoves(1);
    const int plain = PickBestMove();
    EXPECT_NE(SquareName(MoveList[plain].From) + SquareName(MoveList[plain].To), "a1a5");
}

// The reply that refuted a move last time is tried right after the killers.
TEST_F(SearchTest, TheCounterMoveOfTheMoveThatLedHereGetsItsBonus) {
    SetUpPosition("7k/8/8/8/8/8/8/R6K b - - 0 1");
    GenerateMoves(1);
    int kingMove = -1;
    for (int i = ListStart[0]; i < ListStart[1]; ++i)
        if (SquareName(MoveList[i].From) + SquareName(MoveList[i].To) == "h8g8") kingMove = i;
    ASSERT_GE(kingMove, 0);
    MakeMove(kingMove);
    CounterMoveEntry(-King, ParseSquare("G8")) = MovePair{ParseSquare("A1"), ParseSquare("A7")};
    GenerateMoves(1);
    const int first = PickBestMove();
    EXPECT_EQ(SquareName(MoveList[first].From) + SquareName(MoveList[first].To), "a1a7");
    CounterMoveOrdering = false;
    GenerateMoves(1);
    const int plain = PickBestMove();
    EXPECT_NE(SquareName(MoveList[plain].From) + SquareName(MoveList[plain].To), "a1a7");
    TakeBack(kingMove);
}

// ---- The evaluation's phase --------------------------------------------------------------------

// Queens off with most pieces still on: the kings are not yet to come out.
TEST_F(SearchTest, WithEndgameByMaterialTheQueensAloneDoNotMakeTheEndgame) {
    const struct {
        const char* Fen;
        bool ByMaterial, Classic;
    } cases[] = {
        {"r1b1kbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNB1KB1R w KQkq - 0 1", false, true},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", true, true},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false, false},
    };
    for (const auto& c : cases) {
        SetUpPosition(c.Fen);
        EndgameByMaterial = true;
        EXPECT_EQ(IsEndgame(), c.ByMaterial) << c.Fen;
        EndgameByMaterial = false;
        EXPECT_EQ(IsEndgame(), c.Classic) << c.Fen;
    }
}

TEST_F(SearchTest, TheSearchAgesTheHistoryBetweenSearches) {
    SetUpPosition("7k/8/8/8/8/8/8/R6K w - - 0 1");
    HistoryEntry(White, ParseSquare("A1"), ParseSquare("A5")) = 1000;
    ResetSearchState();
    EXPECT_EQ(HistoryEntry(White, ParseSquare("A1"), ParseSquare("A5")), 500);
}

TEST_F(SearchTest, CastlingLeavesTheTacticalListWithItsSwitch) {
    SetUpPosition("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    auto castles = [] {
        GenerateMoves(0);
        int count = 0;
        for (int i = ListStart[0]; i < ListStart[1]; ++i) count += MoveList[i].Castle != 0;
        return count;
    };
    EXPECT_EQ(castles(), 0);
    QuiescenceNoCastling = false;
    EXPECT_EQ(castles(), 2);
}

}  // namespace
