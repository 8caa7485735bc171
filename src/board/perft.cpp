// Perft over the real move routines.

#include "board/perft.h"

#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/position.h"

// ---- Public routines -------------------------------------------------------------------------

std::uint64_t Perft(int depth) {
    const int ply = Ply;
    GenerateMoves(1);
    RemoveIllegalMoves(ply);
    // The last level needs only the number of legal moves, not the moves made.
    if (depth <= 1) return static_cast<std::uint64_t>(ListStart[ply + 1] - ListStart[ply]);
    std::uint64_t nodes = 0;
    for (int i = ListStart[ply]; i < ListStart[ply + 1]; ++i) {
        MakeMove(i);
        nodes += Perft(depth - 1);
        TakeBack(i);
    }
    return nodes;
}
