/*
 * Builds the legal move list of ply 0, sorts and filters it in place, and turns the stored
 * principal variation into text. RootMoveCount and the bounds ListStart[0] and ListStart[1]
 * describe the same stretch of MoveList, so the list has to be built before it is ordered,
 * filtered or searched for a move. Ordering and the variation text both play moves on the real
 * board and take them back, so the position is the same afterwards.
 */
#include "search/root_moves.h"

#include <algorithm>
#include <array>

#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/notation.h"
#include "params/parameters.h"
#include "search/search.h"
#include "search/tt.h"
#include "shell/settings.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr int DefaultPvLength = 100;

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

int RootMoveCount = 0;

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// An entry without a move holds NoMoveSquare and matches nothing.
inline bool SameMoveAs(const Move& m, const HashEntry& entry) {
    return entry.From != NoMoveSquare && m.From == entry.From && m.To == entry.To &&
           m.Promotion == entry.Promotion;
}

// The legal replies of the position at Ply, as the root list is built.
int GenerateLegalMoves() {
    GenerateMoves(1);
    RemoveIllegalMoves(Ply);
    return ListStart[Ply + 1] - ListStart[Ply];
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void BuildRootMoveList() { RootMoveCount = GenerateLegalMoves(); }

void OrderRootMoves() {
    if (RootMoveCount <= 1) return;
    const int first = ListStart[0], last = first + RootMoveCount;

    // Checks first: they force the opponent's hand.
    for (int i = first; i < last; ++i) {
        MakeMove(i);
        // The replies go into the list of ply 1, which starts where the root list ends, so the
        // root moves stay intact.
        GenerateLegalMoves();
        const bool givesCheck = InCheck(SideToMove);
        TakeBack(i);
        if (givesCheck) MoveList[i].Score += BonusCheck;
    }

    // The moves an earlier search found best here come before everything else.
    const HashProbeResult probe = ProbeHash();
    if (probe.Index >= 0) {
        const HashEntry& primary = probe.Entry;
        for (int i = first; i < last; ++i) {
            if (SameMoveAs(MoveList[i], primary)) {
                // The hash bonus replaces the score, including a BonusCheck added above, where the
                // check bonus is added to it.
                MoveList[i].Score = BonusHash;
            } else if (probe.Partner != 0 &&
                       SameMoveAs(MoveList[i], probe.PartnerEntry)) {
                MoveList[i].Score = BonusHash2;
            }
        }
    }

    // Equal scores may change their order: 10a, 10b, 30 becomes 30, 10b, 10a, as the swap sends
    // 10a to the back.
    for (int i = first; i < last - 1; ++i)
        for (int j = i + 1; j < last; ++j)
            if (MoveList[i].Score < MoveList[j].Score) std::swap(MoveList[i], MoveList[j]);
}

// Compacts in place: `kept` never runs ahead of `i`, so `keep` sees each move still at its own
// index.
void KeepRootMoves(bool (*keep)(int index)) {
    const int first = ListStart[0];
    int kept = first;
    for (int i = first; i < first + RootMoveCount; ++i)
        if (keep(i)) MoveList[kept++] = MoveList[i];
    // The end of the list moves with the count, so FindListMove no longer finds the dropped moves.
    ListStart[1] = kept;
    RootMoveCount = kept - first;
}

// Here `index` counts from the start of the root list, not of MoveList: with A B C D, index 2
// gives C A B D.
void MoveToFront(int index) {
    const int first = ListStart[0];
    const Move saved = MoveList[first + index];
    for (int k = first + index; k > first; --k) MoveList[k] = MoveList[k - 1];
    MoveList[first] = saved;
}

std::string PrincipalVariationText(int maxMoves, MoveText* firstMove) {
    if (maxMoves <= 0) maxMoves = DefaultPvLength;
    std::string text;
    if (OutputFlags.MoveNr) {
        // Half-move count 6 with White to move gives "4."; 7 with Black to move gives "4...".
        text = std::to_string(HalfMoveCount / 2 + 1) + ".";
        if (SideToMove == Black) text += "..";
    }
    if (firstMove != nullptr) *firstMove = MoveText{};
    const auto& variation = PrincipalVariation[0];
    std::array<int, PvRowLength> made{};
    int count = 0;
    while (count < maxMoves && count < PvRowLength - 1 && variation[count].From != 0) {
        // A stale entry of the table may name a move that is not legal here: the line ends.
        const int index = FindListMove(variation[count], Ply);
        if (index < 0) break;
        if (OutputFlags.MoveNr && SideToMove == White && count > 0)
            text += std::to_string(HalfMoveCount / 2 + 1) + ".";
        // The texts are made before the move is played, while `index` still belongs to the
        // position on the board; the check sign can only follow afterwards.
        MoveText texts = DescribeMove(index);
        MakeMove(index);
        made[count++] = index;
        // The replies are needed anyway: the next move of the line is looked up among them.
        const int replies = GenerateLegalMoves();
        const bool check = InCheck(SideToMove), mate = check && replies == 0;
        if (check) AddCheckSign(texts, mate);
        text += (Notation == "SAN"   ? texts.San
                 : Notation == "LAN" ? texts.Lan
                                     : texts.Coordinate) +
                " ";
        // `count` has already been raised, so 1 means the first move, now with its check sign.
        if (count == 1 && firstMove != nullptr) *firstMove = texts;
        if (mate) break;
    }
    while (count > 0) TakeBack(made[--count]);
    return text;
}

int FindListMove(const Move& move, int ply) {
    for (int i = ListStart[ply]; i < ListStart[ply + 1]; ++i) {
        const Move& m = MoveList[i];
        if (m.From == move.From && m.To == move.To && m.Promotion == move.Promotion) return i;
    }
    return -1;
}
