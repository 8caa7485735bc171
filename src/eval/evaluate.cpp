#include "eval/evaluate.h"

#include <cstdlib>
#include <string>

#include "board/game_status.h"
#include "board/make_move.h"
#include "board/move_gen.h"
#include "board/score.h"
#include "eval/additions.h"
#include "eval/eval_cache.h"
#include "eval/pawn_hash.h"
#include "eval/pieces.h"
#include "params/parameters.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The positional sum is scaled down before it joins the material; both phases use the
// endgame factor.
int FinalScore(int positional, int side, int material) {
    if (side == Black) positional = -positional;
    return positional * EgPosFactor / 100 + material;
}

// The key of the pawn score in the pawn hash: the pawn key (pawns, kings, side to move) and what
// else the score depends on: the phase, and in the endgame whether no piece is left (the pawn
// ending's weights) and whether fewer than 19 men stand on the board (the far opposition).
// Castling entries of the Zobrist table never enter a pawn key, so they mark the last two.
HashKey PawnHashKey(bool endgame) {
    HashKey key = PawnKey[Ply];
    if (!endgame) return key;
    key ^= ZobristTable[ZobristEndgame];
    if (PieceMaterial[Ply] == 0) key ^= ZobristTable[ZobristWhiteKingSide];
    if (PieceCount[0] + PieceCount[1] < 19) key ^= ZobristTable[ZobristWhiteQueenSide];
    return key;
}

// Scores in the printout are in pawns with two decimals.
std::string PawnUnits(int centipawns) { return FixedText(2, centipawns / 100.0); }

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

int Evaluate(int alpha, int beta, int side) {
    SetCheckFlag(side);
    return EvaluateNoCheckFlag(alpha, beta, side);
}

int EvaluateNoCheckFlag(int alpha, int beta, int side) {
    return IsEndgame() ? EvaluateEndgame(alpha, beta, side) : EvaluateMiddlegame(alpha, beta, side);
}

void SetCheckFlag(int side) { InCheckFlag = InCheck(side); }

void PrefetchEvaluation(int alpha, int beta) {
    if (IsEndgame()) {
        PrefetchPawnHash(PawnHashKey(true));
        return;
    }
    // What the lazy cut settles reads neither table.
    const int material = MaterialBalance[Ply];
    if (material < alpha - LazyMarginMG || material > beta + LazyMarginMG) return;
    PrefetchPawnHash(PawnHashKey(false));
    PrefetchEvalCache(EvalCacheKey(Ply));
}

int EvaluateWithRules(int alpha, int beta, int side) {
    // The side to move can take the king: the previous move was illegal.
    if (InCheck(-side)) return MateScore - Ply;
    DrawFound = false;
    const int draw = RuleDraw(side, 3);
    if (DrawFound) return draw;
    return Evaluate(alpha, beta, side);
}

int EvaluateMiddlegame(int alpha, int beta, int side) {
    // Lazy cut: far outside the window the positional terms cannot bring the score back.
    const int material = MaterialBalance[Ply];
    if (material < alpha - LazyMarginMG || material > beta + LazyMarginMG) return material;

    int pawnScore = 0;
    const HashKey pawnHashKey = PawnHashKey(false);
    const bool pawnHashHit = ProbePawnHash(pawnHashKey, pawnScore);
    // The other terms of a position met before in this search come from the cache; only with
    // the pawn score from the pawn hash, as a fresh evaluation would take it.
    const HashKey cacheKey = EvalCacheKey(Ply);
    CachedEvaluation cached;
    if (pawnHashHit && ProbeEvalCache(cacheKey, cached)) {
        QueenCount = cached.Queens;
        return FinalScore(cached.Positional + pawnScore, side, material) + TempoTerm(side);
    }

    BuildEvaluationMaps(true);
    int positional = SquareControlScore();
    positional += MiddlegameTerms(pawnHashHit, pawnScore);
    positional += MiddlegameAdditions();
    StoreEvalCache(cacheKey, positional, QueenCount);
    if (!pawnHashHit) StorePawnHash(pawnHashKey, pawnScore, Ply);
    return FinalScore(positional + pawnScore, side, material) + TempoTerm(side);
}

int EvaluateEndgame(int alpha, int beta, int side) {
    BuildEvaluationMaps(false);
    const int material = MaterialBalance[Ply];
    const int pieces = PieceMaterial[Ply];

    // Too little material to mate: a lone minor piece, two knights, or two minor pieces that
    // balance each other.
    if (PawnCount[0] == 0 && PawnCount[1] == 0 &&
        (pieces <= BishopValue || pieces == 2 * KnightValue ||
         (pieces <= 2 * BishopValue && std::abs(material) < PawnValue))) {
        DrawFound = true;
        return DrawScore(side);
    }

    // An ending hard to win scores nearer to a draw; the material alone would not say so, so
    // such an ending is never cut lazily.
    const int scale = EndgameScale();

    // Lazy cut, only while pieces are left that could turn the game.
    if (scale == 64 && pieces > 2 * BishopValue &&
        (material < alpha - LazyMarginEG || material > beta + LazyMarginEG))
        return material;

    int pawnScore = 0;
    const HashKey pawnHashKey = PawnHashKey(true);
    const bool pawnHashHit = ProbePawnHash(pawnHashKey, pawnScore);
    const int positional = EndgameTerms(pawnHashHit, pawnScore) + EndgameAdditions();
    if (!pawnHashHit) StorePawnHash(pawnHashKey, pawnScore, Ply);
    int score = FinalScore(positional + pawnScore, side, material);
    if (scale != 64) score = score * scale / 64;
    return score + TempoTerm(side);
}

int PrintEvaluation() {
    int score = Evaluate(-MateScore, MateScore, SideToMove);
    int balance = MaterialBalance[0];
    if (SideToMove == Black && OutputFlags.WhiteScore) {
        score = -score;
        balance = -balance;
    }
    const char* phase = !IsEndgame() ? "{op/mg}" : (PieceMaterial[0] != 0 ? "{eg}" : "{peg}");
    std::string line =
        "stat. eval: " + PawnUnits(score) + "   (mat. balance: " + PawnUnits(balance);
    if (std::abs(score) <= MateThreshold) line += "   pos. val: " + PawnUnits(score - balance);
    ConsoleLine(line + ") " + phase);
    return score;
}

void EvalCommand() {
    ClearPawnHash();
    Ply = 0;
    ComputeKeys(0);
    PrintEvaluation();
}
