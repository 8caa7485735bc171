#pragma once
// Shared set-up of the evaluation tests: a fresh engine with the built-in parameters and a small
// pawn hash, positions from FEN, development marks and the colour mirror of a FEN.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/pawn_hash.h"
#include "params/parameters.h"
#include "shell/channels.h"
#include "support/engine.h"
#include "support/fen_setup.h"

// Every term of [EVAL ADDITIONS] off (the phase rule stays as it is).
inline void ClassicTermsOnly() {
    PieceMobility = false;
    KingAttack = false;
    PassedPawnAdditions = false;
    SideToMoveBonus = false;
    Threats = SafeChecks = Outposts = EndgameScaling = PawnStorm = false;
}

class EvalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        // The cases are worked out by hand from the classic terms; the additions' own tests
        // switch them on one at a time.
        ClassicTermsOnly();
        AllocatePawnHash(4096);
        HashAge = 0;
        PawnHashHits = PawnHashStores = 0;
        OutputEnabled = false;  // set-ups print the board
    }
    void TearDown() override { OutputEnabled = true; }
};

// Sets up a FEN, computes the keys and empties the pawn hash.
inline void SetUpPosition(const std::string& fen) {
    SetUpFen(fen);
    ClearPawnHash();
}

// Marks b1, c1, f1 and g1 (b8, c8, f8, g8 for Black) as moved: a development count of 4.
inline void MarkDeveloped(int side) {
    const Square base = side == White ? 0 : A8 - A1;
    for (Square square : {B1, C1, F1, G1}) TouchCount[square + base] = 1;
}

// The same position with the colours exchanged: ranks reversed, piece letters, side to move,
// castling rights and the en-passant square swapped over.
inline std::string MirrorFen(const std::string& fen) {
    std::istringstream in(fen);
    std::string placement, side, castling, ep, rest;
    in >> placement >> side >> castling >> ep;
    std::getline(in, rest);
    std::vector<std::string> ranks;
    std::stringstream split(placement);
    for (std::string rank; std::getline(split, rank, '/');) ranks.insert(ranks.begin(), rank);
    auto swapCase = [](std::string text) {
        for (char& c : text)
            c = std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c);
        return text;
    };
    std::string mirrored;
    for (const std::string& rank : ranks)
        mirrored += (mirrored.empty() ? "" : "/") + swapCase(rank);
    std::string rights = "-";
    if (castling != "-") {
        rights.clear();
        for (char c : std::string("KQkq"))
            if (swapCase(castling).find(c) != std::string::npos) rights += c;
    }
    if (ep != "-") ep[1] = ep[1] == '3' ? '6' : '3';
    return mirrored + " " + (side == "w" ? "b" : "w") + " " + rights + " " + ep + rest;
}
