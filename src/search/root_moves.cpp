#include "search/root_moves.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "eval/parameters.h"
#include "search/search.h"
#include "search/tt.h"
#include "shell/settings.h"

// ---------------------------------------------------------------------------------------------
// State

int RootMoveCount = 0;

// ---------------------------------------------------------------------------------------------
// Private helpers

namespace {

constexpr int DefaultPvLength = 100;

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

std::string PieceLetter(int kind) { return std::string(1, KindLetters[kind]); }

// The three texts of move `index` of the current ply, before it is made.
struct PvMoveTexts {
    std::string Coordinate, San, Lan;
};

PvMoveTexts DescribeMove(int index) {
    const Move& m = MoveList[index];
    const int kind = KindOf(Board[m.From]);
    const std::string from = SquareName(m.From), to = SquareName(m.To);
    const bool capture = m.Captured != 0;
    const std::string promotion = m.Promotion != 0 ? PieceLetter(m.Promotion) : "";
    PvMoveTexts texts;
    texts.Coordinate = from + to + promotion;
    if (m.Castle != 0) {
        texts.San = texts.Lan = m.Castle == 1 ? "O-O" : "O-O-O";
    } else if (kind == Pawn) {
        texts.San = (capture ? from.substr(0, 1) + "x" : "") + to;
        texts.Lan = from + (capture ? "x" : "-") + to;
        if (m.Promotion != 0) {
            texts.San += "=" + promotion;
            texts.Lan += "=" + promotion;
        }
    } else if (kind == King) {
        texts.San = "K" + std::string(capture ? "x" : "") + to;
        texts.Lan = "K" + from + (capture ? "x" : "-") + to;
    } else {
        texts.San = PieceLetter(kind) + Disambiguation(index, Ply) + (capture ? "x" : "") + to;
        texts.Lan = PieceLetter(kind) + from + (capture ? "x" : "-") + to;
    }
    return texts;
}

// Copies `text` into a fixed record field, cut to its room.
template <std::size_t N>
void CopyText(char (&field)[N], const std::string& text) {
    const std::size_t length = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Public routines

void BuildRootMoveList() { RootMoveCount = GenerateLegalMoves(); }

void OrderRootMoves() {
    if (RootMoveCount <= 1) return;
    const int first = ListStart[0], last = first + RootMoveCount;

    // Checks first: they force the opponent's hand.
    for (int i = first; i < last; ++i) {
        MakeMove(i);
        GenerateLegalMoves();
        const bool givesCheck = InCheck(SideToMove);
        TakeBack(i);
        if (givesCheck) MoveList[i].Score += BonusCheck;
    }

    // The moves an earlier search found best here come before everything else.
    const HashProbeResult probe = ProbeHash();
    if (probe.Index >= 0) {
        const HashEntry& primary = HashTable[probe.Index];
        for (int i = first; i < last; ++i) {
            if (SameMoveAs(MoveList[i], primary)) {
                MoveList[i].Score = BonusHash;
            } else if (probe.Partner != 0 &&
                       SameMoveAs(MoveList[i], HashTable[probe.Index + probe.Partner])) {
                MoveList[i].Score = BonusHash2;
            }
        }
    }

    for (int i = first; i < last - 1; ++i)
        for (int j = i + 1; j < last; ++j)
            if (MoveList[i].Score < MoveList[j].Score) std::swap(MoveList[i], MoveList[j]);
}

void MoveToFront(int index) {
    const int first = ListStart[0];
    const Move saved = MoveList[first + index];
    for (int k = first + index; k > first; --k) MoveList[k] = MoveList[k - 1];
    MoveList[first] = saved;
}

int FindListMove(const Move& move, int ply) {
    for (int i = ListStart[ply]; i < ListStart[ply + 1]; ++i) {
        const Move& m = MoveList[i];
        if (m.From == move.From && m.To == move.To && m.Promotion == move.Promotion) return i;
    }
    return -1;
}

std::string Disambiguation(int index, int ply) {
    const Move& move = MoveList[index];
    const PieceCode piece = Board[move.From];
    bool rival = false, sameFile = false, sameRank = false;
    for (int i = ListStart[ply]; i < ListStart[ply + 1]; ++i) {
        const Move& other = MoveList[i];
        if (i == index || other.To != move.To || other.From == move.From ||
            Board[other.From] != piece)
            continue;
        rival = true;
        if (FileOf(other.From) == FileOf(move.From)) sameFile = true;
        if (RankOf(other.From) == RankOf(move.From)) sameRank = true;
    }
    const std::string from = SquareName(move.From);
    if (!rival) return "";
    if (sameFile) return sameRank ? from : from.substr(1, 1);
    return from.substr(0, 1);
}

std::string PrincipalVariationText(int maxMoves) {
    if (maxMoves <= 0) maxMoves = DefaultPvLength;
    std::string text;
    if (OutputFlags.MoveNr) {
        text = std::to_string(HalfMoveCount / 2 + 1) + ".";
        if (SideToMove == Black) text += "..";
    }
    const auto& variation = PrincipalVariation[0];
    std::array<int, PvRowLength> made{};
    int count = 0;
    while (count < maxMoves && count < PvRowLength - 1 && variation[count].From != 0) {
        // A stale entry of the table may name a move that is not legal here: the line ends.
        const int index = FindListMove(variation[count], Ply);
        if (index < 0) break;
        if (OutputFlags.MoveNr && SideToMove == White && count > 0)
            text += std::to_string(HalfMoveCount / 2 + 1) + ".";
        PvMoveTexts texts = DescribeMove(index);
        MakeMove(index);
        made[count++] = index;
        const int replies = GenerateLegalMoves();
        bool mate = false;
        if (InCheck(SideToMove)) {
            mate = replies == 0;
            texts.San += mate ? "#" : "+";
            texts.Lan += mate ? "#" : "+";
        }
        text += (Notation == "SAN"   ? texts.San
                 : Notation == "LAN" ? texts.Lan
                                     : texts.Coordinate) +
                " ";
        if (HalfMoveCount <= MaxHistoryLength) {
            GameMove& record = GameRecord[HalfMoveCount];
            CopyText(record.Coordinate, texts.Coordinate);
            CopyText(record.San, texts.San);
            CopyText(record.Lan, texts.Lan);
        }
        if (mate) break;
    }
    while (count > 0) TakeBack(made[--count]);
    return text;
}
