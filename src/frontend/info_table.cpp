// The options the program was built with, as SHOW DEFINES lists them. The list describes the
// build and is read nowhere at run time.

#include "frontend/info.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// Both are plain bool values for the Enabled field; they exist so that a row reads as a mark. They
// must stand ahead of the arrays, whose constant initialisers use them.
constexpr bool On = true, Off = false;

// clang-format off

constexpr DefineOption CompilerOptions[] = {
    {"VER130", Off}, {"WIN32", On}, {"CPU386", On}, {"CONSOLE", On},
};

// Each name is a string literal and is not tied to a macro, so the compiler cannot notice a mark
// that disagrees with the build. Variants of one rule have separate rows: OldKingInSquareRule is
// On while both NewKingInSquareRule rows are Off, and nothing here enforces such a choice.
constexpr DefineOption EvalOptions[] = {
    {"NewKingInSquareRule", Off}, {"NewKingInSquareRuleWithOwnKing", Off},
    {"OldKingInSquareRule", On}, {"UseAttackTB", On}, {"UseAttackTBinEndgame", Off},
    {"UseNewAttackTBs", Off}, {"UseMobility", Off}, {"NewMobility", Off},
    {"ImmobileBishops", On}, {"ImmobileRooks", On}, {"ImmobileQueens", On},
    {"ImmobileKnights", On}, {"NoQueensIsEndgame", On}, {"DevelopmentMalus", On},
    {"UseNewKingSafety", On}, {"UseNewMatValues", On}, {"LazyEvalInCheck", On},
    {"NewCenterControl", Off}, {"UseRooksOn7RowInEG", On}, {"UsePawnHash", On},
};

// All nine rows are On; an option that is switched off keeps its row and gets Off, as in the other
// groups.
constexpr DefineOption SearchOptions[] = {
    {"OpenWindowFull", On}, {"WindowExtensions", On}, {"OnlyGoodCapturesInQSearch", On},
    {"CastelingMovesInQSearch", On}, {"UseIID", On}, {"NegaScout", On},
    {"TBAccessAlways", On}, {"UseSearchCounter", On}, {"EvaluateAllNodes", On},
};

constexpr DefineOption PruningOptions[] = {
    {"Razoring", On}, {"UseR23Nullmove", On}, {"UseR1InFarEndgame", On},
    {"NullmoveChange2", On},
};

// The remark "(*always)" is part of the first name, so a comparison with the bare word would not
// match that row.
constexpr DefineOption ExtensionOptions[] = {
    {"Checkextension (*always)", On}, {"PerpetualCheckExtension", On},
    {"RecaptureExtension", On}, {"PawnPush7Extension", On}, {"PawnPush6Extension", On},
    {"MateThreatExtension", On}, {"SingleMoveExtension", On}, {"ExtensionsWithPlyLimit", On},
    {"UseReduction1", Off}, {"FailHighReduction", Off}, {"LMR", Off},
};

// Mg and Eg rows are marked independently for each piece: for the knight just the Eg row is On,
// for the bishop and the rook just the Mg row.
constexpr DefineOption MoveOrderingOptions[] = {
    {"HistTable", On}, {"UseNewMoveOrdering", Off}, {"UsePawnMgPST", Off},
    {"UsePawnEgPST", Off}, {"UseKnightMgPST", Off}, {"UseKnightEgPST", On},
    {"UseBishopMgPST", On}, {"UseBishopEgPST", Off}, {"UseRookMgPST", On},
    {"UseRookEgPST", Off}, {"UseQueenMgPST", Off}, {"UseQueenEgPST", Off},
    {"UseKingMgPST", Off}, {"UseKingEgPST", Off}, {"BonusPromotion", Off},
};

constexpr DefineOption VariousOptions[] = {
    {"UserVersion", Off}, {"UCI", On}, {"ProfileWriteProtected", Off}, {"NoFritz", Off},
    {"CreateTournamentBook", Off}, {"NoResign", Off}, {"APlus", On}, {"Tournament", Off},
    {"UseTBs", On}, {"NewTimeManagement", Off},
};

// Every row here is Off. The names keep their mixed case because they are text to be shown, not
// words to be looked up in upper case.
constexpr DefineOption DebuggingOptions[] = {
    {"profile", Off}, {"debug", Off}, {"debug_values", Off}, {"debug_eval", Off},
    {"debug_remis", Off}, {"debug_buch", Off}, {"debug_Hash", Off}, {"debug_Hash2", Off},
    {"debug_PawnHash", Off}, {"debug_PawnHash2", Off}, {"debug_nullmove", Off},
    {"debug_ponder", Off}, {"debug_root_moveordering", Off}, {"debug_drawoffer", Off},
    {"debug_san", Off}, {"delpseudolegal", Off}, {"debug_piecetable", Off},
    {"debug_piecetable2", Off}, {"debug_newbook", Off}, {"debug_Window", Off},
    {"debug_Timecontrol", Off}, {"debug_CheckCounter", Off}, {"debug_resign", Off},
};

constexpr DefineOption TestingOptions[] = {
    {"show_params", Off}, {"OldBook", Off}, {"RandomPosWithBewegt", Off},
    {"CountCopyHVar", Off},
};

// Each row views one of the arrays above without copying it. The span takes its length from the
// array, 4 for CompilerOptions, so a new option needs no count to be adjusted, while a new array
// stays unlisted until it gets a row here. The arrays have static storage, which keeps the views
// valid for the whole run.
constexpr DefineGroup DefineGroupList[] = {
    {"Compiler ...", CompilerOptions},
    {"Eval ...", EvalOptions},
    {"Search ...", SearchOptions},
    {"Pruning ...", PruningOptions},
    {"Extensions + Reductions ...", ExtensionOptions},
    {"Moveordering ...", MoveOrderingOptions},
    {"Various ...", VariousOptions},
    {"Debugging ...", DebuggingOptions},
    {"Testing ...", TestingOptions},
};

// clang-format on

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

const std::span<const DefineGroup> DefineGroups{DefineGroupList};
