// The game-end test after a game move and its result line.

#include "board/game_end.h"

#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/position.h"
#include "params/parameters.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/settings.h"

// ---- Owned state -----------------------------------------------------------------------------

std::string ResultText;

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The phrase has to begin with a space, since it is joined straight onto the program name. In UCI
// mode no result line goes out, but the text and the flag are still set.
void Announce(const char* score, const char* phrase) {
    ResultText = std::string(ProgramName) + phrase;
    if (!UciMode) GuiLine(std::string(score) + " {" + ResultText + "}");
    GameOverFlag = true;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void GameEndTest() {
    GameOverFlag = false;
    const bool inCheck = InCheck(SideToMove);
    // This must precede generation: it brings the en-passant square down to slot 0 and makes ply 0
    // current, the ply whose list is filtered and tested below.
    ResetPly();
    GenerateMoves(1);
    RemoveIllegalMoves(0);
    // An empty legal list is tested first, so a mate on the move that reaches the fifty-move limit
    // still counts as mate.
    if (ListStart[1] == ListStart[0]) {
        if (!inCheck)
            Announce("1/2-1/2", " says stalemate");
        else if (SideToMove == Black)
            Announce("1-0", " says white mates");
        else
            Announce("0-1", " says black mates");
    } else if (FiftyCount[HistoryLength] >= FiftyMovesRule) {
        Announce("1/2-1/2", " says draw by 50 moves rule");
    } else if (RepetitionCount(0) >= 3) {
        Announce("1/2-1/2", " says draw by repetition");
    } else if (InsufficientMaterial()) {
        Announce("1/2-1/2", " says draw by insufficient mating material");
    }
}

bool InsufficientMaterial() {
    std::array<int, 2> sum = {0, 0}, count = {0, 0}, lastValue = {0, 0};
    for (int side = 0; side < 2; ++side) {
        // Slot 1 holds the king, so only the other men are summed.
        for (int slot = 2; slot <= PieceCount[side]; ++slot) {
            const int value = PieceValue[KindOf(Board[PieceList[side][slot]])];
            sum[side] += value;
            ++count[side];
            lastValue[side] = value;
        }
    }
    int tested;
    if (sum[0] != 0) {
        // Material on both sides, even knight against knight, or two men against a bare king,
        // plays on.
        if (sum[1] != 0 || count[0] != 1) return false;
        tested = lastValue[0];
    } else {
        if (sum[1] == 0) return true;
        if (count[1] != 1) return false;
        tested = lastValue[1];
    }
    // With a single man left, lastValue is that man's value.
    return tested == KnightValue || tested == BishopValue;
}
