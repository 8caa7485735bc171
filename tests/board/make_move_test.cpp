// MakeMove/TakeBack, the incremental keys, the game history, repetition, rule draws and
// undo/forward.

#include "board/make_move.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "board/fen.h"
#include "board/game_status.h"
#include "board/move_gen.h"
#include "board/notation.h"
#include "board/position.h"
#include "driver/game.h"
#include "params/parameters.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "support/engine.h"
#include "support/fen_setup.h"

namespace {

// Everything TakeBack must restore; the piece lists compare as sets.
struct Snapshot {
    std::array<PieceCode, 120> board;
    std::array<std::vector<Square>, 2> lists;
    std::array<int, 120> touch;
    std::array<int, 2> castleDone;
    int side, ply, halfMoves;

    static Snapshot Take() {
        Snapshot s{Board, {}, TouchCount, CastleDone, SideToMove, Ply, HalfMoveCount};
        for (int side = 0; side < 2; ++side) {
            s.lists[side].assign(PieceList[side].begin() + 1,
                                 PieceList[side].begin() + 1 + PieceCount[side]);
            std::sort(s.lists[side].begin(), s.lists[side].end());
        }
        return s;
    }
    bool operator==(const Snapshot&) const = default;
};

// The keys a full computation gives for the position at `ply`, computed in a spare slot so
// that neither the ply's own slots nor the game history are touched.
struct FreshKeys {
    HashKey key, pawnKey;
    int epIndex;
};
FreshKeys ComputeFreshKeys() {
    constexpr int Spare = PlySlots - 1;
    const HashKey savedHistory = HistoryKey[HistoryLength];
    ComputeKeys(Spare);
    FreshKeys fresh{Key[Spare], PawnKey[Spare], EpKeyIndex[Spare]};
    HistoryKey[HistoryLength] = savedHistory;
    return fresh;
}

void ExpectKeysMatchFullComputation(const std::string& context) {
    const FreshKeys fresh = ComputeFreshKeys();
    EXPECT_EQ(Key[Ply], fresh.key) << context;
    EXPECT_EQ(EpKeyIndex[Ply], fresh.epIndex) << context;
    EXPECT_EQ(PawnKey[Ply], fresh.pawnKey) << context;
    EXPECT_EQ(HistoryKey[HistoryLength + Ply], Key[Ply]) << context;
}

class MakeMoveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        OutputEnabled = false;
        NewGamePosition();
        ComputeKeys(0);
    }
    void TearDown() override { OutputEnabled = true; }
    static bool Play(const std::string& move) { return PlayUserMove(move); }
};

}  // namespace

TEST_F(MakeMoveTest, RandomLinesKeepKeysAndTakeBackRestoresEverything) {
    const char* starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
    };
    std::mt19937 random(12345);
    for (const char* fen : starts) {
        for (int game = 0; game < 20; ++game) {
            SetUpFen(fen);
            for (int depth = 0; depth < 50; ++depth) {
                GenerateMoves(1);
                RemoveIllegalMoves(Ply);
                const int first = ListStart[Ply], count = ListStart[Ply + 1] - first;
                if (count == 0) break;
                const Snapshot before = Snapshot::Take();
                for (int i = first; i < first + count; ++i) {
                    MakeMove(i);
                    ASSERT_TRUE(BoardIsConsistent()) << fen << " move " << i;
                    ExpectKeysMatchFullComputation(std::string(fen) + " after " +
                                                   std::to_string(depth) + " plies");
                    TakeBack(i);
                    ASSERT_TRUE(Snapshot::Take() == before) << fen << " move " << i;
                }
                MakeMove(first + static_cast<int>(random() % count));
            }
        }
    }
}

TEST_F(MakeMoveTest, InitialKeyHoldsPiecesAndFourCastlingRights) {
    HashKey expected = ZobristTable[2] ^ ZobristTable[3] ^ ZobristTable[4] ^ ZobristTable[5];
    for (Square square = 21; square <= 98; ++square)
        if (Board[square] != Empty && Board[square] != OffBoard)
            expected ^= PieceKey(square, Board[square]);
    EXPECT_EQ(Key[0], expected);
    EXPECT_EQ(ZobristTable[22 + 13 * 4 + 12], 0x4A1F17ED39849027ULL);
    for (HashKey entry : ZobristTable) EXPECT_LT(entry, HashKey{1} << 63);
}

TEST_F(MakeMoveTest, DoubleStepSetsTargetButKeyNeedsACapturingPawn) {
    const HashKey before = Key[0];
    ASSERT_TRUE(Play("e2e4"));
    EXPECT_EQ(EnPassantSquare[1], 45);  // e3
    EXPECT_EQ(FiftyCount[HistoryLength], 0);
    EXPECT_EQ(MaterialBalance[0], 0);
    EXPECT_EQ(EpKeyIndex[0], 0);
    EXPECT_EQ(Key[0], before ^ ZobristTable[0] ^ PieceKey(35, Pawn) ^ PieceKey(55, Pawn));
    // With a black pawn on d4 the target enters the key.
    SetUpFen("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1");
    ASSERT_TRUE(Play("e2e4"));
    EXPECT_EQ(EpKeyIndex[0], 45 - 40);
}

TEST_F(MakeMoveTest, CastlingRightsFollowTouchCounts) {
    SetUpFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    for (const char* move : {"e1f1", "e8d8", "f1e1", "d8e8"}) ASSERT_TRUE(Play(move)) << move;
    // King back home, but its square was touched: no castling for either side.
    EXPECT_EQ(PositionToFen(), "r3k2r/8/8/8/8/8/8/R3K2R w - - 4 3");
    GenerateMoves(1);
    for (int i = ListStart[0]; i < ListStart[1]; ++i) EXPECT_EQ(MoveList[i].Castle, 0);
    // A rook that moves away and back ends only its own side's right.
    SetUpFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    for (const char* move : {"h1h2", "a8a7", "h2h1", "a7a8"}) ASSERT_TRUE(Play(move)) << move;
    EXPECT_EQ(PositionToFen(), "r3k2r/8/8/8/8/8/8/R3K2R w Qk - 4 3");
    // Capturing a rook on its home square ends that right too.
    SetUpFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    ASSERT_TRUE(Play("a1a8"));
    EXPECT_EQ(PositionToFen(), "R3k2r/8/8/8/8/8/8/4K2R b Kk - 0 1");
}

TEST_F(MakeMoveTest, CastlingMovesTheRookAndTakeBackReturnsIt) {
    SetUpFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    ASSERT_TRUE(Play("O-O"));
    EXPECT_EQ(Board[G1], King);
    EXPECT_EQ(Board[F1], Rook);
    EXPECT_EQ(Board[H1], Empty);
    EXPECT_EQ(CastleDone[0], 1);
    ASSERT_TRUE(Play("e8c8"));
    EXPECT_EQ(Board[D8], -Rook);
    EXPECT_EQ(PositionToFen(), "2kr3r/8/8/8/8/8/8/R4RK1 w - - 2 2");
    UndoGameMove();
    UndoGameMove();
    ComputeKeys(0);
    EXPECT_EQ(PositionToFen(), "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    EXPECT_EQ(CastleDone[0], 0);
    EXPECT_TRUE(BoardIsConsistent());
}

TEST_F(MakeMoveTest, RepetitionNeedsEightReversibleHalfMoves) {
    const char* moves[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    for (const char* move : moves) ASSERT_TRUE(Play(move));
    // The start position has occurred twice, but within fewer than eight half-moves.
    EXPECT_EQ(RepetitionCount(0), 1);
    for (const char* move : moves) ASSERT_TRUE(Play(move));
    EXPECT_EQ(RepetitionCount(0), 3);
}

TEST_F(MakeMoveTest, RuleDrawByFiftyMovesUnlessTheOtherKingIsAttacked) {
    const int savedRule = FiftyMovesRule, savedDrawValue = DrawValue;
    FiftyMovesRule = 100;
    DrawValue = 25;
    SetUpFen("4k3/8/8/8/8/8/8/R3K3 b - - 101 80");
    DrawFound = false;
    // The draw score is seen from the engine's side.
    ComputerSide = Black;
    EXPECT_EQ(RuleDraw(White, 2), -25);
    EXPECT_TRUE(DrawFound);
    ComputerSide = White;
    EXPECT_EQ(RuleDraw(White, 2), 25);
    ComputerSide = 0;
    // With the black king attacked by White the fifty-move test fails, and no repetition.
    SetUpFen("R3k3/8/8/8/8/8/8/4K3 b - - 101 80");
    DrawFound = false;
    EXPECT_EQ(RuleDraw(White, 2), 0);
    EXPECT_FALSE(DrawFound);
    FiftyMovesRule = savedRule;
    DrawValue = savedDrawValue;
}

TEST_F(MakeMoveTest, UndoAndForwardAtTheirLimits) {
    OutputEnabled = true;
    testing::internal::CaptureStdout();
    UndoGameMove();
    ReplayGameMove();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("No moves to undo!\n"), std::string::npos);
    EXPECT_NE(output.find("No moves to go forward\n"), std::string::npos);
    EXPECT_EQ(HistoryLength, 0);
    OutputEnabled = false;

    const std::string start = PositionToFen();
    ASSERT_TRUE(Play("e4"));
    ASSERT_TRUE(Play("d5"));
    ForwardLimit = HistoryLength;
    const std::string afterTwo = PositionToFen();
    UndoGameMove();
    UndoGameMove();
    ComputeKeys(0);
    EXPECT_EQ(PositionToFen(), start);
    EXPECT_TRUE(BoardIsConsistent());
    ReplayGameMove();
    ReplayGameMove();
    EXPECT_EQ(PositionToFen(), afterTwo);
    EXPECT_EQ(HistoryLength, 2);
}

TEST_F(MakeMoveTest, UndoRestoresTheTargetOfTheMoveBefore) {
    SetUpFen("4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1");
    ASSERT_TRUE(Play("d5"));
    ASSERT_TRUE(Play("exd6"));    // en passant
    EXPECT_EQ(Board[64], Empty);  // the d5 pawn is gone
    ASSERT_TRUE(Play("Kd7"));
    UndoGameMove();
    ComputeKeys(0);
    // After the en-passant capture no target is left.
    EXPECT_EQ(PositionToFen(), "4k3/8/3P4/8/8/8/8/4K3 b - - 0 2");
    UndoGameMove();
    ComputeKeys(0);
    EXPECT_EQ(PositionToFen(), "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2");
    EXPECT_TRUE(BoardIsConsistent());
}

// WHITE and BLACK hand the move over without a move, so the recorded moves no longer alternate:
// each take-back must restore the side that really played it.
TEST_F(MakeMoveTest, UndoAfterTheSideToMoveWasChangedByHand) {
    const auto handOver = [] {
        SideToMove = -SideToMove;
        MaterialBalance[0] = -MaterialBalance[0];
        EnPassantSquare[0] = EnPassantSquare[1] = 0;
        ComputeKeys(0);
    };
    const std::string start = PositionToFen();
    ASSERT_TRUE(Play("e4"));
    ASSERT_TRUE(Play("e5"));
    ASSERT_TRUE(Play("Nf3"));
    handOver();  // White to move again after its own move
    ASSERT_TRUE(Play("Bc4"));
    for (int undo = 0; undo < 4; ++undo) {
        UndoGameMove();
        ComputeKeys(0);
        ASSERT_TRUE(BoardIsConsistent()) << "after take-back " << undo + 1;
    }
    EXPECT_EQ(PositionToFen(), start);
    EXPECT_EQ(MaterialBalance[0], 0);
}

TEST_F(MakeMoveTest, GameHistoryEndsAtOneThousandHalfMoves) {
    SetUpFen("4k3/8/8/8/8/8/8/4K3 w - - 0 500");
    EXPECT_EQ(HistoryLength, 998);
    ASSERT_TRUE(Play("Kd1"));
    ASSERT_TRUE(Play("Kd8"));
    EXPECT_EQ(HistoryLength, 1000);
    const std::string before = PositionToFen();
    OutputEnabled = true;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Play("Ke1"));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output,
              "Error (the game has reached 1000 half-moves, no more moves can be played): Ke1\n");
    EXPECT_EQ(PositionToFen(), before);
    // Undo still works, and the game goes on from there.
    OutputEnabled = false;
    UndoGameMove();
    ComputeKeys(0);
    EXPECT_TRUE(Play("Kf8"));
    // A search from the last recorded position still has room for its plies.
    EXPECT_GE(static_cast<int>(HistoryKey.size()), HistoryLength + PlySlots);
}
