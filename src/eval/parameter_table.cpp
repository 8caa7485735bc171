// The engine parameters and the one table that gives each its profile section, key and
// built-in default. Reading, writing and resetting the profile all walk this table, so a key is
// added or renamed in exactly one place.

#include "eval/parameters.h"

// Every parameter starts at zero and receives its default from ResetParameters below, before
// main runs, so no value exists twice in the source.
EvalWeights Mg;
// Holds the same fields as Mg, so code for both phases can take its weights by reference to either
// object. A weight lives in EvalWeights exactly when its key appears in both the middlegame and
// the endgame section; a weight of one section is a variable of its own below. The shared key text
// is no clash, because the section tells the rows apart: PassedPawnFactor defaults to 6 in Mg and
// to 15 in Eg.
EvalWeights Eg;

// [BOOK]
std::int32_t BookDepth;
// A definition here is only the storage. A new parameter also needs a row in ProfileKeys, or the
// walk over the table never reaches it and it stays 0, and ProfileKeyCount must match the number
// of rows, or the initialisation of the array does not compile.
std::int32_t BookValue;
std::int32_t RandomMoves;
std::int32_t MinBooklearnGames;
std::int32_t MaxBooklearnPercent;

// [CREATE BOOK]
std::int32_t MinGames;
std::int32_t MinWPercent;
std::int32_t MinBPercent;

// [PIECE VALUES]
std::int32_t PawnValue;
// EvaluateEndgame compares the piece material with exactly 2 * KnightValue, 640 by default, to
// find the two-knights draw, whichever side owns them. The lone-knight draw relies on KnightValue
// not exceeding BishopValue, since that test is pieces <= BishopValue.
std::int32_t KnightValue;
// Also a threshold in EvaluateEndgame, so changing it moves more than the bishop's worth. With no
// pawns left, material up to 325 is a draw, and up to 650 when the balance is below PawnValue:
// bishop against knight gives 645 with a difference of 5 and is a draw, while both on one side
// give a difference of 645 and are not. The lazy cut of the endgame likewise needs more than 650.
std::int32_t BishopValue;
// Has to stay above BishopValue: a lone rook at 500 fails the lone-minor test (at most 325), but
// at 325 or less a pawnless rook ending would be scored as a draw.
std::int32_t RookValue;
// At 955 a single queen already exceeds 2 * BishopValue = 650, so an ending with one queen and no
// other piece remains open to the lazy cut, whereas one with a single rook (500) does not.
std::int32_t QueenValue;

// [MIDDLEGAME EVAL]
std::int32_t EdgePawnDevelopmentMalus;
// The key string in the table has this same spelling, and that string is what a profile contains.
// Respelling the variable is harmless, but respelling the key would leave the entry in an existing
// profile without a matching row.
std::int32_t LostCastelingRight;
std::int32_t KingSafetyFactor;
std::int32_t NearPawnshield;
std::int32_t FarPawnshield;
std::int32_t PawnshieldBonus2;
std::int32_t PawnshieldBonus3;
std::int32_t RookOnHalfopenKingLine;
// Like the other parameters named Malus, it defaults to a positive amount (2 here). The value
// carries no sign of its own, so a negative number in a profile would turn its effect round.
std::int32_t KnightOnRow1Malus;
std::int32_t KnightNotOnRow1Bonus;
std::int32_t KnightOnEdgeLineMalus;
std::int32_t ImmobileKnightMalus;
std::int32_t BishopBlocksOwnPawnMalus;
std::int32_t ImmobileBishopMalus;
std::int32_t EarlyQueenMoveMalus;
std::int32_t ImmobileQueenMalus;
std::int32_t RookOnCenterLineBonus;
std::int32_t ImmobileRookMalus;
std::int32_t DevelopementMalus;
std::int32_t CornerDevelopementMalus;
std::int32_t OneRookOnRow7;
// The default of 30 is more than twice OneRookOnRow7 (2 * 12 = 24), so the pair is not simply the
// single value doubled, and changing one leaves the other as it was.
std::int32_t TwoRooksOnRow7;

// [ENDGAME EVAL]
std::int32_t RowFactorForPawns;
std::int32_t SquareRuleOpponentKingBonus;
std::int32_t SquareRuleOwnKingBonus;
// The InPEG values are separate rows, not multiples derived from the plain ones: here 36 against
// 4. The pawn ending is the case PieceMaterial == 0, which PawnHashKey mixes into its key so that
// a pawn score made with one set of weights is not returned for the other.
std::int32_t SquareRuleOpponentKingBonusInPEG;
std::int32_t SquareRuleOwnKingBonusInPEG;
// Here the pawn-ending default is the smaller one, 6 against 15 for Eg.PassedPawnFactor, so a
// larger InPEG value is no general rule.
std::int32_t PassedPawnInPegFactor;
std::int32_t RookHelpsPassedPawnFactor;
std::int32_t RookAttacksPassedPawnFactor;
std::int32_t CloseOpposition;
std::int32_t CloseOppositionInPEG;
// The far opposition depends on the number of men, so PawnHashKey gives the same pawns and kings a
// different key with 18 men than with 19. If the limit of 19 is moved where the term is computed,
// the key must move with it, or scores from the two cases would mix.
std::int32_t FarOpposition;
// Three times FarOpposition by default (18 against 6), the same ratio as CloseOppositionInPEG to
// CloseOpposition (30 against 10).
std::int32_t FarOppositionInPEG;
std::int32_t BishopControlsPromotionSquare;
std::int32_t BishopControlsPromotionSquareInFarEg;

// [VARIOUS VALUES]
std::int32_t PollFrequency;
// The default is 0, so this value reads the same before and after ResetParameters has run.
std::int32_t DrawValue;
std::int32_t EndgameValue;
std::int32_t LazyEvalMG;
std::int32_t LazyEvalEG;
std::int32_t MgPosFactor;
// A percentage: FinalScore multiplies the positional sum by it and divides by 100 before adding
// the material, which is not scaled. With 60, a sum of 55 adds 33. The division truncates towards
// zero, so 51 gives 30 and -51 gives -30, and both colours are rounded alike.
std::int32_t EgPosFactor;
// Reaches the evaluation through SquareWeight, so a new value counts only once FillSquareWeights
// has run again. By default an attack on a1 weighs 3 and one on d3 weighs 3 + 1 = 4.
std::int32_t FieldControlBonus;
std::int32_t PieceSaveBonus;
std::int32_t PieceSaveMalus;
// The weight of d4, e4, d5 and e5 in full, not an addition to FieldControlBonus: an attack on e4
// counts 8, not 11. It also takes effect with the next FillSquareWeights.
std::int32_t CenterControlBonus;
std::int32_t KingSafety;
std::int32_t KingSafetyNoQueen;

// [MOVEORDERING]
std::int32_t BonusHash;
// Lies 10000 below BonusHash. The bonuses from BonusPV to BonusCasteling add up to only 500 + 250
// + 150 + 300 + 5 + 30 = 1235 by default, so even their sum cannot bridge that gap.
std::int32_t BonusHash2;
std::int32_t BonusPV;
std::int32_t BonusKiller1;
std::int32_t BonusKiller2;
// The order of definition is not the order of size: the default of 300 lies between BonusPV (500)
// and BonusKiller1 (250).
std::int32_t BonusLastCapture;
std::int32_t BonusCheck;
std::int32_t BonusCasteling;
std::int32_t CaptureOrder;

// [SEARCH]
std::int32_t AspirationWindow1Size;
std::int32_t AspirationWindow2Size;
// A bool, so its row has nullptr in the integer column and its address in the next one, with the
// default written as 0 or 1. Exactly one of the two pointers is set in each row.
bool PonderingDisabled;
std::int32_t PlysAfterMate;
std::int32_t AbortBy1RootMove;
std::int32_t TBDistance;
std::int32_t NChecksInARowIsDraw;

// [PRUNING]
std::int32_t Razor_Margin;
std::int32_t Extd_Futil_Margin;
std::int32_t Futil_Margin;
// The other bool parameter; its default of 1 means true, so it changes from false to true when the
// defaults are put in place.
bool UseNullmove;
std::int32_t MinR23Distance;
std::int32_t MinR23Pieces;
std::int32_t R1Pieces;

// [EXTENSIONS]
std::int32_t MaxExtensions;
// The defaults of this group from here on are 4, 8, 12 or 16, and 16 is the largest. Two values of
// 8 or four of 4 add up to one of 16, a relation to keep in mind when changing a single one.
std::int32_t CheckExtension;
std::int32_t PerpetualCheckExtension;
std::int32_t RecaptureExtension;
std::int32_t MateThreatExtension;
std::int32_t PawnPush7Extension;
std::int32_t PawnPush6Extension;
std::int32_t SingleMoveExtension;

// Has no row in ProfileKeys, whose rows can point only to an integer or a bool, so it gets its
// value here. Initialisation within a source file runs from top to bottom: DefaultsInPlace must
// stay below ProfileKeys, because the reset walks that table. Initialisers in other source files
// have no fixed order relative to this one and may still find the parameters at zero.
std::string VersionText = "1.0";

// Rows in file order: the sections in the order they are written, and the keys of each section
// in the order of a newly written file.
const std::array<ProfileKey, ProfileKeyCount> ProfileKeys = std::to_array<ProfileKey>({
    // [BOOK]
    {"BOOK", "BookDepth", &BookDepth, nullptr, 60},
    {"BOOK", "BookValue", &BookValue, nullptr, 15},
    {"BOOK", "RandomMoves", &RandomMoves, nullptr, 10},
    {"BOOK", "MinBooklearnGames", &MinBooklearnGames, nullptr, 2},
    {"BOOK", "MaxBooklearnPercent", &MaxBooklearnPercent, nullptr, 49},

    // [CREATE BOOK]
    {"CREATE BOOK", "MinGames", &MinGames, nullptr, 2},
    {"CREATE BOOK", "MinWPercent", &MinWPercent, nullptr, 51},
    {"CREATE BOOK", "MinBPercent", &MinBPercent, nullptr, 40},

    // [PIECE VALUES]
    {"PIECE VALUES", "PawnValue", &PawnValue, nullptr, 100},
    {"PIECE VALUES", "KnightValue", &KnightValue, nullptr, 320},
    {"PIECE VALUES", "BishopValue", &BishopValue, nullptr, 325},
    {"PIECE VALUES", "RookValue", &RookValue, nullptr, 500},
    {"PIECE VALUES", "QueenValue", &QueenValue, nullptr, 955},

    // [MIDDLEGAME EVAL]
    {"MIDDLEGAME EVAL", "Isolani", &Mg.Isolani, nullptr, 15},
    {"MIDDLEGAME EVAL", "IsolatedDoublePawn", &Mg.IsolatedDoublePawn, nullptr, 12},
    {"MIDDLEGAME EVAL", "DoublePawn", &Mg.DoublePawn, nullptr, 15},
    {"MIDDLEGAME EVAL", "BackwardPawnOnHalfopenLine", &Mg.BackwardPawnOnHalfopenLine, nullptr, 10},
    {"MIDDLEGAME EVAL", "PassedPawnFactor", &Mg.PassedPawnFactor, nullptr, 6},
    {"MIDDLEGAME EVAL", "PassedPawnWithHelpFactor", &Mg.PassedPawnWithHelpFactor, nullptr, 2},
    {"MIDDLEGAME EVAL", "PassedPawnBlockedFactor", &Mg.PassedPawnBlockedFactor, nullptr, 3},
    {"MIDDLEGAME EVAL", "EdgePawnDevelopmentMalus", &EdgePawnDevelopmentMalus, nullptr, 15},
    {"MIDDLEGAME EVAL", "RookAttacksBackwardPawn", &Mg.RookAttacksBackwardPawn, nullptr, 8},
    {"MIDDLEGAME EVAL", "LostCastelingRight", &LostCastelingRight, nullptr, 35},
    {"MIDDLEGAME EVAL", "KingSafetyFactor", &KingSafetyFactor, nullptr, 2},
    {"MIDDLEGAME EVAL", "NearPawnshield", &NearPawnshield, nullptr, 14},
    {"MIDDLEGAME EVAL", "FarPawnshield", &FarPawnshield, nullptr, 5},
    {"MIDDLEGAME EVAL", "PawnshieldBonus2", &PawnshieldBonus2, nullptr, 5},
    {"MIDDLEGAME EVAL", "PawnshieldBonus3", &PawnshieldBonus3, nullptr, 15},
    {"MIDDLEGAME EVAL", "RookOnHalfopenKingLine", &RookOnHalfopenKingLine, nullptr, 12},
    {"MIDDLEGAME EVAL", "KnightOnRow1Malus", &KnightOnRow1Malus, nullptr, 2},
    {"MIDDLEGAME EVAL", "KnightNotOnRow1Bonus", &KnightNotOnRow1Bonus, nullptr, 2},
    {"MIDDLEGAME EVAL", "KnightOnEdgeLineMalus", &KnightOnEdgeLineMalus, nullptr, 4},
    {"MIDDLEGAME EVAL", "ImmobileKnightMalus", &ImmobileKnightMalus, nullptr, 11},
    {"MIDDLEGAME EVAL", "BishopBlocksOwnPawnMalus", &BishopBlocksOwnPawnMalus, nullptr, 20},
    {"MIDDLEGAME EVAL", "ImmobileBishopMalus", &ImmobileBishopMalus, nullptr, 11},
    {"MIDDLEGAME EVAL", "EarlyQueenMoveMalus", &EarlyQueenMoveMalus, nullptr, 15},
    {"MIDDLEGAME EVAL", "QueenOpponentKingDistanceFactor", &Mg.QueenOpponentKingDistanceFactor,
     nullptr, 2},
    {"MIDDLEGAME EVAL", "ImmobileQueenMalus", &ImmobileQueenMalus, nullptr, 11},
    {"MIDDLEGAME EVAL", "RookOnCenterLineBonus", &RookOnCenterLineBonus, nullptr, 4},
    {"MIDDLEGAME EVAL", "RookOnHalfopenLine", &Mg.RookOnHalfopenLine, nullptr, 8},
    {"MIDDLEGAME EVAL", "RookOnOpenLine", &Mg.RookOnOpenLine, nullptr, 5},
    {"MIDDLEGAME EVAL", "ImmobileRookMalus", &ImmobileRookMalus, nullptr, 11},
    {"MIDDLEGAME EVAL", "DevelopementMalus", &DevelopementMalus, nullptr, 5},
    {"MIDDLEGAME EVAL", "CornerDevelopementMalus", &CornerDevelopementMalus, nullptr, 8},
    {"MIDDLEGAME EVAL", "BishopPairBasisValue", &Mg.BishopPairBasisValue, nullptr, 50},
    {"MIDDLEGAME EVAL", "BishopPairFactor", &Mg.BishopPairFactor, nullptr, 4},
    {"MIDDLEGAME EVAL", "OneRookOnRow7", &OneRookOnRow7, nullptr, 12},
    {"MIDDLEGAME EVAL", "TwoRooksOnRow7", &TwoRooksOnRow7, nullptr, 30},

    // [ENDGAME EVAL]
    {"ENDGAME EVAL", "RowFactorForPawns", &RowFactorForPawns, nullptr, 5},
    {"ENDGAME EVAL", "Isolani", &Eg.Isolani, nullptr, 15},
    {"ENDGAME EVAL", "IsolatedDoublePawn", &Eg.IsolatedDoublePawn, nullptr, 12},
    {"ENDGAME EVAL", "DoublePawn", &Eg.DoublePawn, nullptr, 15},
    {"ENDGAME EVAL", "SquareRuleOpponentKingBonus", &SquareRuleOpponentKingBonus, nullptr, 4},
    {"ENDGAME EVAL", "SquareRuleOwnKingBonus", &SquareRuleOwnKingBonus, nullptr, 2},
    {"ENDGAME EVAL", "SquareRuleOpponentKingBonusInPEG", &SquareRuleOpponentKingBonusInPEG, nullptr,
     36},
    {"ENDGAME EVAL", "SquareRuleOwnKingBonusInPEG", &SquareRuleOwnKingBonusInPEG, nullptr, 16},
    {"ENDGAME EVAL", "BackwardPawnOnHalfopenLine", &Eg.BackwardPawnOnHalfopenLine, nullptr, 10},
    {"ENDGAME EVAL", "PassedPawnFactor", &Eg.PassedPawnFactor, nullptr, 15},
    {"ENDGAME EVAL", "PassedPawnInPegFactor", &PassedPawnInPegFactor, nullptr, 6},
    {"ENDGAME EVAL", "PassedPawnWithHelpFactor", &Eg.PassedPawnWithHelpFactor, nullptr, 4},
    {"ENDGAME EVAL", "PassedPawnBlockedFactor", &Eg.PassedPawnBlockedFactor, nullptr, 8},
    {"ENDGAME EVAL", "RookAttacksBackwardPawn", &Eg.RookAttacksBackwardPawn, nullptr, 8},
    {"ENDGAME EVAL", "RookHelpsPassedPawnFactor", &RookHelpsPassedPawnFactor, nullptr, 2},
    {"ENDGAME EVAL", "RookAttacksPassedPawnFactor", &RookAttacksPassedPawnFactor, nullptr, 3},
    {"ENDGAME EVAL", "CloseOpposition", &CloseOpposition, nullptr, 10},
    {"ENDGAME EVAL", "CloseOppositionInPEG", &CloseOppositionInPEG, nullptr, 30},
    {"ENDGAME EVAL", "FarOpposition", &FarOpposition, nullptr, 6},
    {"ENDGAME EVAL", "FarOppositionInPEG", &FarOppositionInPEG, nullptr, 18},
    {"ENDGAME EVAL", "QueenOpponentKingDistanceFactor", &Eg.QueenOpponentKingDistanceFactor,
     nullptr, 2},
    {"ENDGAME EVAL", "RookOnHalfopenLine", &Eg.RookOnHalfopenLine, nullptr, 8},
    {"ENDGAME EVAL", "RookOnOpenLine", &Eg.RookOnOpenLine, nullptr, 5},
    {"ENDGAME EVAL", "BishopControlsPromotionSquare", &BishopControlsPromotionSquare, nullptr, 3},
    {"ENDGAME EVAL", "BishopControlsPromotionSquareInFarEg", &BishopControlsPromotionSquareInFarEg,
     nullptr, 10},
    {"ENDGAME EVAL", "BishopPairBasisValue", &Eg.BishopPairBasisValue, nullptr, 50},
    {"ENDGAME EVAL", "BishopPairFactor", &Eg.BishopPairFactor, nullptr, 4},

    // [VARIOUS VALUES]
    {"VARIOUS VALUES", "PollFrequency", &PollFrequency, nullptr, 10000},
    {"VARIOUS VALUES", "DrawValue", &DrawValue, nullptr, 0},
    {"VARIOUS VALUES", "EndgameValue", &EndgameValue, nullptr, 2700},
    {"VARIOUS VALUES", "LazyEvalMG", &LazyEvalMG, nullptr, 400},
    {"VARIOUS VALUES", "LazyEvalEG", &LazyEvalEG, nullptr, 500},
    {"VARIOUS VALUES", "MgPosFactor", &MgPosFactor, nullptr, 60},
    {"VARIOUS VALUES", "EgPosFactor", &EgPosFactor, nullptr, 60},
    {"VARIOUS VALUES", "FieldControlBonus", &FieldControlBonus, nullptr, 3},
    {"VARIOUS VALUES", "PieceSaveBonus", &PieceSaveBonus, nullptr, 3},
    {"VARIOUS VALUES", "PieceSaveMalus", &PieceSaveMalus, nullptr, 5},
    {"VARIOUS VALUES", "CenterControlBonus", &CenterControlBonus, nullptr, 8},
    {"VARIOUS VALUES", "KingSafety", &KingSafety, nullptr, 32},
    {"VARIOUS VALUES", "KingSafetyNoQueen", &KingSafetyNoQueen, nullptr, 6},

    // [MOVEORDERING]
    {"MOVEORDERING", "BonusHash", &BonusHash, nullptr, 200000},
    {"MOVEORDERING", "BonusHash2", &BonusHash2, nullptr, 190000},
    {"MOVEORDERING", "BonusPV", &BonusPV, nullptr, 500},
    {"MOVEORDERING", "BonusKiller1", &BonusKiller1, nullptr, 250},
    {"MOVEORDERING", "BonusKiller2", &BonusKiller2, nullptr, 150},
    {"MOVEORDERING", "BonusLastCapture", &BonusLastCapture, nullptr, 300},
    {"MOVEORDERING", "BonusCheck", &BonusCheck, nullptr, 5},
    {"MOVEORDERING", "BonusCasteling", &BonusCasteling, nullptr, 30},
    {"MOVEORDERING", "CaptureOrder", &CaptureOrder, nullptr, 16},

    // [SEARCH]
    {"SEARCH", "AspirationWindow1Size", &AspirationWindow1Size, nullptr, 50},
    {"SEARCH", "AspirationWindow2Size", &AspirationWindow2Size, nullptr, 200},
    {"SEARCH", "PonderingDisabled", nullptr, &PonderingDisabled, 0},
    {"SEARCH", "PlysAfterMate", &PlysAfterMate, nullptr, 4},
    {"SEARCH", "AbortBy1RootMove", &AbortBy1RootMove, nullptr, 7},
    {"SEARCH", "TBDistance", &TBDistance, nullptr, 1},
    {"SEARCH", "NChecksInARowIsDraw", &NChecksInARowIsDraw, nullptr, 3},

    // [PRUNING]
    {"PRUNING", "Razor_Margin", &Razor_Margin, nullptr, 1000},
    {"PRUNING", "Extd_Futil_Margin", &Extd_Futil_Margin, nullptr, 600},
    {"PRUNING", "Futil_Margin", &Futil_Margin, nullptr, 350},
    {"PRUNING", "UseNullmove", nullptr, &UseNullmove, 1},
    {"PRUNING", "MinR23Distance", &MinR23Distance, nullptr, 7},
    {"PRUNING", "MinR23Pieces", &MinR23Pieces, nullptr, 2},
    {"PRUNING", "R1Pieces", &R1Pieces, nullptr, 10},

    // [EXTENSIONS]
    {"EXTENSIONS", "MaxExtensions", &MaxExtensions, nullptr, 19},
    {"EXTENSIONS", "CheckExtension", &CheckExtension, nullptr, 16},
    {"EXTENSIONS", "PerpetualCheckExtension", &PerpetualCheckExtension, nullptr, 8},
    {"EXTENSIONS", "RecaptureExtension", &RecaptureExtension, nullptr, 12},
    {"EXTENSIONS", "MateThreatExtension", &MateThreatExtension, nullptr, 16},
    {"EXTENSIONS", "PawnPush7Extension", &PawnPush7Extension, nullptr, 16},
    {"EXTENSIONS", "PawnPush6Extension", &PawnPush6Extension, nullptr, 8},
    {"EXTENSIONS", "SingleMoveExtension", &SingleMoveExtension, nullptr, 4},
});

namespace {
// Gives every parameter its default at program start, so code that runs before the start-up
// sequence (and every unit test) sees the built-in values.
const bool DefaultsInPlace = (ResetParameters(), true);
}  // namespace
