// The engine parameters and the one table that gives each its profile section, key and
// built-in default. Reading, writing and resetting the profile all walk this table, so a key is
// added or renamed in exactly one place.

#include "params/parameters.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// The sane ranges of the values (a value read outside its range counts as missing). Weights of
// the evaluation may go either way; ordering bonuses and margins stay far from overflowing the
// scores they are added to.
constexpr ProfileRange EvalWeight{-1000, 1000};
// Used by the rows of MaxBooklearnPercent, MinWPercent and MinBPercent. BookValue has the same
// bounds, but its row spells them out, so a change here does not reach it.
constexpr ProfileRange Percent{0, 100};
// The floor of 0 lets a profile cancel an ordering bonus but not turn it into a penalty. Nine keys
// use this range; with all of them at the ceiling their sum is 9,000,000, far below the
// 2,147,483,647 an int32 holds.
constexpr ProfileRange Bonus{0, 1000000};
// Starts at 1, so a margin of 0 in a profile counts as missing. It serves the three margins of
// [PRUNING]; the margins of [SEARCH ADDITIONS] carry tighter ranges in their own rows.
constexpr ProfileRange Margin{1, 100000};
// The unit is a sixteenth: 16 is one whole, 8 a half, and the ceiling of 64 is four wholes.
// Negative values are out of range, so a profile cannot make an extension shorten anything.
constexpr ProfileRange Sixteenths{0, 64};
// Goes with the rows whose bool pointer is set. Since it spans the whole int32 range, no number
// that fits can count as missing.
constexpr ProfileRange Switch{INT32_MIN, INT32_MAX};  // any number: 0 is off, the rest on

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

// Every parameter starts at zero and receives its default from ResetParameters below, before
// main runs, so no value exists twice in the source.
EvalWeights Mg;
// Has the same type as Mg, and the two sets share key names in the profile: "PassedPawnFactor"
// stands in both eval sections, with default 6 for Mg and 15 for Eg. The section is therefore part
// of a key's identity, and a search by key name alone would mix the two up.
EvalWeights Eg;

// [BOOK]
std::int32_t BookDepth;
// Default 15, from 0 to 100.
std::int32_t BookValue;
std::int32_t RandomMoves;
// At least 1: a profile that asks for 0 games is out of range. The default is 2, the same as
// MinGames in [CREATE BOOK], but the two are separate keys and do not follow each other.
std::int32_t MinBooklearnGames;
// The default of 49 lies just under one half, where MinWPercent starts just above it at 51.
std::int32_t MaxBooklearnPercent;

// [CREATE BOOK]
std::int32_t MinGames;
// Default 51, against 40 for MinBPercent. Each is checked against Percent alone; no row compares
// the two.
std::int32_t MinWPercent;
std::int32_t MinBPercent;

// [PIECE VALUES]
std::int32_t PawnValue;
// Piece values are on the scale where PawnValue defaults to 100, so 320 is 3.2 pawns. A changed
// PawnValue does not rescale the other pieces; their rows have to be changed with it.
std::int32_t KnightValue;
// Five points above the knight by default, so the two minor pieces are close but not equal.
std::int32_t BishopValue;
std::int32_t RookValue;
// With the defaults a queen (955) is worth more than rook, bishop and pawn (500 + 325 + 100 = 925)
// and less than two rooks (1000). The ranges are checked key by key, so this order is a property
// of the defaults, not of the checks.
std::int32_t QueenValue;

// [MIDDLEGAME EVAL]
std::int32_t EdgePawnDevelopmentMalus;
// The spelling is the profile key as well. Correcting it in the key string of the table would
// leave the entry in existing profiles without a match.
std::int32_t LostCastelingRight;
// Not to be confused with KingSafety in [VARIOUS VALUES]: this one defaults to 2, that one to 32,
// and they are set independently.
std::int32_t KingSafetyFactor;
std::int32_t NearPawnshield;
std::int32_t FarPawnshield;
// Defaults to 5, a third of PawnshieldBonus3 (15).
std::int32_t PawnshieldBonus2;
std::int32_t PawnshieldBonus3;
std::int32_t RookOnHalfopenKingLine;
// The defaults of the Malus parameters are positive sizes, here 2. The number does not carry the
// sign of a penalty, and EvalWeight admits negative values too, so entering -2 in a profile
// reverses the effect instead of stating it.
std::int32_t KnightOnRow1Malus;
std::int32_t KnightNotOnRow1Bonus;
std::int32_t KnightOnEdgeLineMalus;
// Knight, bishop, queen and rook each have a key of their own for this malus. The four defaults
// are equal (11), but changing one leaves the other three alone.
std::int32_t ImmobileKnightMalus;
std::int32_t BishopBlocksOwnPawnMalus;
std::int32_t ImmobileBishopMalus;
std::int32_t EarlyQueenMoveMalus;
std::int32_t ImmobileQueenMalus;
// A plain variable because it has a key in [MIDDLEGAME EVAL] alone. RookOnHalfopenLine and
// RookOnOpenLine have one in both eval sections and therefore live in Mg and Eg.
std::int32_t RookOnCenterLineBonus;
std::int32_t ImmobileRookMalus;
// As with LostCastelingRight, the spelling here and in CornerDevelopementMalus is that of the
// profile keys.
std::int32_t DevelopementMalus;
std::int32_t CornerDevelopementMalus;
std::int32_t OneRookOnRow7;
// A value of its own, not a multiple computed from OneRookOnRow7: the default 30 is 6 more than
// twice 12. Raising the first does not raise this one.
std::int32_t TwoRooksOnRow7;

// [ENDGAME EVAL]
std::int32_t RowFactorForPawns;
// The first of four related keys. The InPEG variants are far larger by default: 36 against 4 for
// the opponent's king, 16 against 2 for the own king. They are full values that stand alone, not
// additions to the plain ones.
std::int32_t SquareRuleOpponentKingBonus;
std::int32_t SquareRuleOwnKingBonus;
std::int32_t SquareRuleOpponentKingBonusInPEG;
std::int32_t SquareRuleOwnKingBonusInPEG;
// Kept outside Eg because the middlegame section has no such key. Its default of 6 is well below
// the 15 of Eg.PassedPawnFactor.
std::int32_t PassedPawnInPegFactor;
std::int32_t RookHelpsPassedPawnFactor;
std::int32_t RookAttacksPassedPawnFactor;
// The defaults of the four opposition keys keep one proportion: each InPEG value is three times
// its plain one, 30 to 10 for the close and 18 to 6 for the far opposition. The ratio exists in
// the numbers alone, so tuning one key of a pair breaks it.
std::int32_t CloseOpposition;
std::int32_t CloseOppositionInPEG;
std::int32_t FarOpposition;
std::int32_t FarOppositionInPEG;
// Default 3, against 10 for the InFarEg variant.
std::int32_t BishopControlsPromotionSquare;
std::int32_t BishopControlsPromotionSquareInFarEg;

// [VARIOUS VALUES]
std::int32_t PollFrequency;
// May be negative: the range is -255 to 255 with 0 in the middle as default. It is narrower than
// EvalWeight, so a draw stays within about two and a half default pawns of zero.
std::int32_t DrawValue;
// Its floor is 1, so 0 is no way to switch it off in a profile.
std::int32_t EndgameValue;
// The middlegame limit defaults to 400 and the endgame one to 500. Both need at least 1.
std::int32_t LazyEvalMG;
std::int32_t LazyEvalEG;
// Unlike the EvalWeight keys around it, this factor and EgPosFactor cannot go negative; their
// range is 0 to 200 and both default to 60.
std::int32_t MgPosFactor;
std::int32_t EgPosFactor;
std::int32_t FieldControlBonus;
// The bonus (3) and its malus (5) are separate sizes, so the pair is not symmetric by default.
std::int32_t PieceSaveBonus;
std::int32_t PieceSaveMalus;
std::int32_t CenterControlBonus;
// Default 32, against 6 for KingSafetyNoQueen.
std::int32_t KingSafety;
std::int32_t KingSafetyNoQueen;

// [MOVEORDERING]
std::int32_t BonusHash;
// Defaults to 10,000 below BonusHash, which keeps the two in order. Both tower over the other
// bonuses: PV, killers, last capture, check, casteling and counter move add up to 500 + 250 + 150
// + 300 + 5 + 30 + 120 = 1355. Any new bonus must stay small enough to preserve that gap.
std::int32_t BonusHash2;
std::int32_t BonusPV;
// The defaults rank the first killer (250) above the second (150), and both above BonusCounterMove
// (120), which stands in [SEARCH ADDITIONS].
std::int32_t BonusKiller1;
std::int32_t BonusKiller2;
std::int32_t BonusLastCapture;
std::int32_t BonusCheck;
std::int32_t BonusCasteling;
// Not a bonus, so it does not use the Bonus range: its row demands 1 to 1000, and 0 counts as
// missing.
std::int32_t CaptureOrder;

// [SEARCH]
std::int32_t AspirationWindow1Size;
// Four times the first window, both in the default (200 to 50) and in the upper bound (20,000 to
// 5,000). No check demands that the second be wider than the first.
std::int32_t AspirationWindow2Size;
// The sense is inverted: the default 0 means pondering is allowed. As a bool it is reached through
// the second pointer of its row, and the int32 pointer there is null.
bool PonderingDisabled;
std::int32_t PlysAfterMate;
// The lower bound is 2, so neither 0 nor 1 can be set from a profile.
std::int32_t AbortBy1RootMove;
std::int32_t TBDistance;
// At least 1; the default is 3.
std::int32_t NChecksInARowIsDraw;

// [PRUNING]
std::int32_t Razor_Margin;
// By default the middle one of the three margins: Futil_Margin 350, this one 600, Razor_Margin
// 1000. Keep that order in mind when tuning, since the ranges are checked one key at a time.
std::int32_t Extd_Futil_Margin;
std::int32_t Futil_Margin;
// The one switch among the numbers of this section; its row fills the bool pointer and leaves the
// other null.
bool UseNullmove;
std::int32_t MinR23Distance;
// Counts up to 16 here, while R1Pieces goes up to 32. Both accept 0.
std::int32_t MinR23Pieces;
std::int32_t R1Pieces;

// [EXTENSIONS]
std::int32_t MaxExtensions;
// Given in sixteenths: the default of 16 is one whole. MaxExtensions, just above, has its own
// range of 3 to 128 and is not declared with Sixteenths.
std::int32_t CheckExtension;
std::int32_t PerpetualCheckExtension;
// Three quarters (12 of 16): one alone stays below a whole, two together make 24, one and a half.
std::int32_t RecaptureExtension;
std::int32_t MateThreatExtension;
std::int32_t PawnPush7Extension;
// Half of PawnPush7Extension by default, 8 against 16.
std::int32_t PawnPush6Extension;
// The smallest of the extensions, 4 sixteenths: it takes four of them to make one whole.
std::int32_t SingleMoveExtension;

// [SEARCH ADDITIONS]
bool HistoryOrdering;
bool CounterMoveOrdering;
// Its range is Bonus, as for the keys in [MOVEORDERING], although it stands in this section beside
// its switch.
std::int32_t BonusCounterMove;
bool LateMoveReductions;
// At least 2, with 3 as default.
std::int32_t LmrMinDepth;
std::int32_t LmrMinMoves;
// The floor of 100 keeps a profile from supplying a divisor of zero. The default is 250 and the
// ceiling 1000.
std::int32_t LmrDivisor;
bool ReverseFutility;
// One default pawn (100). The number is fixed in the row and does not follow a changed PawnValue.
std::int32_t ReverseFutilityMargin;
// Limited to 2 through 8, a much tighter ceiling than the 64 of LmrMinDepth.
std::int32_t ReverseFutilityDepth;
bool LateMovePruning;
bool ExchangeOrdering;
bool QuiescenceExchangePruning;
bool QuiescenceNoCastling;
bool DeltaPruning;
// May be 0, unlike the margins that start at 1. The default is two default pawns.
std::int32_t DeltaMargin;
bool QuiescenceEvasions;
// Starts at 1: to have none, turn QuiescenceEvasions off, as a 0 here is out of range.
std::int32_t QuiescenceEvasionPlies;
bool MaterialDraws;
bool AspirationWidening;
bool NullMoveByEval;
bool HistoryReductions;
bool ImprovingMargins;
// Off by default. The defaults in this section are a mix of 1 and 0, so a new switch needs a
// deliberate choice in its row.
bool ContinuationHistory;
bool LosingCaptureReductions;
bool SafeCheckExtension;
bool QuietFutility;
// Receives its default of 150 even though QuietFutility is off. Turning the switch on in a profile
// thus needs one key, not two; the same holds for the other switches that are off and have numbers
// beside them.
std::int32_t QuietFutilityMargin;
bool SingularExtension;
// At least 4, default 6.
std::int32_t SingularDepth;
// Accepts 0, with 3 as default.
std::int32_t SingularMargin;
bool HashScoreStatic;
bool NullMoveDeepReduction;
// Belongs with LateMovePruning by name but stands much further down. The table has it in the same
// place, and the order of the rows is the order of the keys in a newly written profile.
std::int32_t LateMovePruningDepth;
bool ImprovingReverseFutility;
bool EvalRazoring;
// Unrelated to Razor_Margin in [PRUNING] as far as the table goes: another key, default 250
// against 1000, and a ceiling of 2000.
std::int32_t EvalRazorMargin;
bool HistoryPruning;
// Stored as a number from 0 to 8192, so a negative limit in a profile is out of range.
std::int32_t HistoryPruningLimit;
bool CounterMoveNoReduction;
bool ProbCut;
std::int32_t ProbCutMargin;
bool HashCaptureReductions;
// The default of 1 is also the lowest value allowed, so a profile can only raise it, up to 16.
std::int32_t HistoryBonusScale;
bool QuiescenceHashCutoffs;
bool ScaledTimeReserve;

// [EVAL ADDITIONS]
bool EndgameByMaterial;
bool PieceMobility;
EvalAdditionWeights MgAdd;
// MgAdd and EgAdd share the section [EVAL ADDITIONS], so here the prefix in the key tells them
// apart ("MgRookMobility" 2, "EgRookMobility" 3). Mg and Eg use the section for that instead. A
// new pair added here needs both prefixed keys.
EvalAdditionWeights EgAdd;
bool KingAttack;
// The weights for the four pieces and the scale run from 0 to 100, not over EvalWeight, so none
// can be negative. By default the queen (5) outweighs knight and bishop (2 each) taken together.
std::int32_t KingAttackKnight;
std::int32_t KingAttackBishop;
std::int32_t KingAttackRook;
std::int32_t KingAttackQueen;
std::int32_t KingAttackScale;
bool PassedPawnAdditions;
// Has the Eg prefix in its key but is no member of EgAdd, because no Mg key goes with it.
// EgPassedPawnFreePath is the same case.
std::int32_t EgPassedPawnKingDistance;
std::int32_t EgPassedPawnFreePath;
bool SideToMoveBonus;
// Holds 10 from the start although SideToMoveBonus is off by default.
std::int32_t TempoBonus;
bool KingAttackNeedsQueen;
bool Threats;
// The largest of the threat defaults: 30, against 20 for a minor piece and 20 for a rook.
std::int32_t ThreatByPawn;
std::int32_t ThreatByMinor;
std::int32_t ThreatByRook;
// Zero is a valid weight here, not a missing value. This key and ThreatHangingOnMove default to 0
// while Threats itself is on, so the switch alone gives them no weight.
std::int32_t ThreatHanging;
std::int32_t ThreatHangingOnMove;
bool SafeChecks;
// Defaults by piece: knight 15, bishop 10, rook 20, queen 15. They do not follow the order of the
// piece values.
std::int32_t SafeCheckKnight;
std::int32_t SafeCheckBishop;
std::int32_t SafeCheckRook;
std::int32_t SafeCheckQueen;
bool Outposts;
// Nearly twice the bishop's default, 15 against 8.
std::int32_t OutpostKnight;
std::int32_t OutpostBishop;
bool PawnStorm;
// The defaults fall as the rank number grows: 20, 12, 6.
std::int32_t PawnStormRank3;
std::int32_t PawnStormRank4;
std::int32_t PawnStormRank5;
bool EndgameScaling;
// Ranges from 0 to 64; the default of 32 is half of the ceiling, and NoPawnsScale at 16 is a
// quarter of it.
std::int32_t OppositeBishopsScale;
// The last parameter with a row. A new one needs its definition, a row in the table and a matching
// ProfileKeyCount: std::to_array yields exactly as many elements as there are rows, and a
// different count does not compile.
std::int32_t NoPawnsScale;

// Has no row in the table, so it gets its text here rather than from a default there. It is
// defined above DefaultsInPlace, and variables of one source file are initialised in order, so the
// string exists by the time ResetParameters runs.
std::string VersionText = "1.0";

// Rows in file order: the sections in the order they are written, and the keys of each section
// in the order of a newly written file.
const std::array<ProfileKey, ProfileKeyCount> ProfileKeys = std::to_array<ProfileKey>({
    // [BOOK]
    {"BOOK", "BookDepth", &BookDepth, nullptr, 60, {0, 1000}},
    {"BOOK", "BookValue", &BookValue, nullptr, 15, {0, 100}},
    {"BOOK", "RandomMoves", &RandomMoves, nullptr, 10, {0, 1000}},
    {"BOOK", "MinBooklearnGames", &MinBooklearnGames, nullptr, 2, {1, 1000000}},
    {"BOOK", "MaxBooklearnPercent", &MaxBooklearnPercent, nullptr, 49, Percent},

    // [CREATE BOOK]
    {"CREATE BOOK", "MinGames", &MinGames, nullptr, 2, {1, 1000000}},
    {"CREATE BOOK", "MinWPercent", &MinWPercent, nullptr, 51, Percent},
    {"CREATE BOOK", "MinBPercent", &MinBPercent, nullptr, 40, Percent},

    // [PIECE VALUES]
    {"PIECE VALUES", "PawnValue", &PawnValue, nullptr, 100, {1, 500}},
    {"PIECE VALUES", "KnightValue", &KnightValue, nullptr, 320, {1, 1500}},
    {"PIECE VALUES", "BishopValue", &BishopValue, nullptr, 325, {1, 1500}},
    {"PIECE VALUES", "RookValue", &RookValue, nullptr, 500, {1, 2000}},
    {"PIECE VALUES", "QueenValue", &QueenValue, nullptr, 955, {1, 3000}},

    // [MIDDLEGAME EVAL]
    {"MIDDLEGAME EVAL", "Isolani", &Mg.Isolani, nullptr, 15, EvalWeight},
    {"MIDDLEGAME EVAL", "IsolatedDoublePawn", &Mg.IsolatedDoublePawn, nullptr, 12, EvalWeight},
    {"MIDDLEGAME EVAL", "DoublePawn", &Mg.DoublePawn, nullptr, 15, EvalWeight},
    {"MIDDLEGAME EVAL", "BackwardPawnOnHalfopenLine", &Mg.BackwardPawnOnHalfopenLine, nullptr, 10,
     EvalWeight},
    {"MIDDLEGAME EVAL", "PassedPawnFactor", &Mg.PassedPawnFactor, nullptr, 6, EvalWeight},
    {"MIDDLEGAME EVAL", "PassedPawnWithHelpFactor", &Mg.PassedPawnWithHelpFactor, nullptr, 2,
     EvalWeight},
    {"MIDDLEGAME EVAL", "PassedPawnBlockedFactor", &Mg.PassedPawnBlockedFactor, nullptr, 3,
     EvalWeight},
    {"MIDDLEGAME EVAL", "EdgePawnDevelopmentMalus", &EdgePawnDevelopmentMalus, nullptr, 15,
     EvalWeight},
    {"MIDDLEGAME EVAL", "RookAttacksBackwardPawn", &Mg.RookAttacksBackwardPawn, nullptr, 8,
     EvalWeight},
    {"MIDDLEGAME EVAL", "LostCastelingRight", &LostCastelingRight, nullptr, 35, EvalWeight},
    {"MIDDLEGAME EVAL", "KingSafetyFactor", &KingSafetyFactor, nullptr, 2, EvalWeight},
    {"MIDDLEGAME EVAL", "NearPawnshield", &NearPawnshield, nullptr, 14, EvalWeight},
    {"MIDDLEGAME EVAL", "FarPawnshield", &FarPawnshield, nullptr, 5, EvalWeight},
    {"MIDDLEGAME EVAL", "PawnshieldBonus2", &PawnshieldBonus2, nullptr, 5, EvalWeight},
    {"MIDDLEGAME EVAL", "PawnshieldBonus3", &PawnshieldBonus3, nullptr, 15, EvalWeight},
    {"MIDDLEGAME EVAL", "RookOnHalfopenKingLine", &RookOnHalfopenKingLine, nullptr, 12, EvalWeight},
    {"MIDDLEGAME EVAL", "KnightOnRow1Malus", &KnightOnRow1Malus, nullptr, 2, EvalWeight},
    {"MIDDLEGAME EVAL", "KnightNotOnRow1Bonus", &KnightNotOnRow1Bonus, nullptr, 2, EvalWeight},
    {"MIDDLEGAME EVAL", "KnightOnEdgeLineMalus", &KnightOnEdgeLineMalus, nullptr, 4, EvalWeight},
    {"MIDDLEGAME EVAL", "ImmobileKnightMalus", &ImmobileKnightMalus, nullptr, 11, EvalWeight},
    {"MIDDLEGAME EVAL", "BishopBlocksOwnPawnMalus", &BishopBlocksOwnPawnMalus, nullptr, 20,
     EvalWeight},
    {"MIDDLEGAME EVAL", "ImmobileBishopMalus", &ImmobileBishopMalus, nullptr, 11, EvalWeight},
    {"MIDDLEGAME EVAL", "EarlyQueenMoveMalus", &EarlyQueenMoveMalus, nullptr, 15, EvalWeight},
    {"MIDDLEGAME EVAL", "QueenOpponentKingDistanceFactor", &Mg.QueenOpponentKingDistanceFactor,
     nullptr, 2, EvalWeight},
    {"MIDDLEGAME EVAL", "ImmobileQueenMalus", &ImmobileQueenMalus, nullptr, 11, EvalWeight},
    {"MIDDLEGAME EVAL", "RookOnCenterLineBonus", &RookOnCenterLineBonus, nullptr, 4, EvalWeight},
    {"MIDDLEGAME EVAL", "RookOnHalfopenLine", &Mg.RookOnHalfopenLine, nullptr, 8, EvalWeight},
    {"MIDDLEGAME EVAL", "RookOnOpenLine", &Mg.RookOnOpenLine, nullptr, 5, EvalWeight},
    {"MIDDLEGAME EVAL", "ImmobileRookMalus", &ImmobileRookMalus, nullptr, 11, EvalWeight},
    {"MIDDLEGAME EVAL", "DevelopementMalus", &DevelopementMalus, nullptr, 5, EvalWeight},
    {"MIDDLEGAME EVAL", "CornerDevelopementMalus", &CornerDevelopementMalus, nullptr, 8,
     EvalWeight},
    {"MIDDLEGAME EVAL", "BishopPairBasisValue", &Mg.BishopPairBasisValue, nullptr, 50, EvalWeight},
    {"MIDDLEGAME EVAL", "BishopPairFactor", &Mg.BishopPairFactor, nullptr, 4, EvalWeight},
    {"MIDDLEGAME EVAL", "OneRookOnRow7", &OneRookOnRow7, nullptr, 12, EvalWeight},
    {"MIDDLEGAME EVAL", "TwoRooksOnRow7", &TwoRooksOnRow7, nullptr, 30, EvalWeight},

    // [ENDGAME EVAL]
    {"ENDGAME EVAL", "RowFactorForPawns", &RowFactorForPawns, nullptr, 5, EvalWeight},
    {"ENDGAME EVAL", "Isolani", &Eg.Isolani, nullptr, 15, EvalWeight},
    {"ENDGAME EVAL", "IsolatedDoublePawn", &Eg.IsolatedDoublePawn, nullptr, 12, EvalWeight},
    {"ENDGAME EVAL", "DoublePawn", &Eg.DoublePawn, nullptr, 15, EvalWeight},
    {"ENDGAME EVAL", "SquareRuleOpponentKingBonus", &SquareRuleOpponentKingBonus, nullptr, 4,
     EvalWeight},
    {"ENDGAME EVAL", "SquareRuleOwnKingBonus", &SquareRuleOwnKingBonus, nullptr, 2, EvalWeight},
    {"ENDGAME EVAL", "SquareRuleOpponentKingBonusInPEG", &SquareRuleOpponentKingBonusInPEG, nullptr,
     36, EvalWeight},
    {"ENDGAME EVAL", "SquareRuleOwnKingBonusInPEG", &SquareRuleOwnKingBonusInPEG, nullptr, 16,
     EvalWeight},
    {"ENDGAME EVAL", "BackwardPawnOnHalfopenLine", &Eg.BackwardPawnOnHalfopenLine, nullptr, 10,
     EvalWeight},
    {"ENDGAME EVAL", "PassedPawnFactor", &Eg.PassedPawnFactor, nullptr, 15, EvalWeight},
    {"ENDGAME EVAL", "PassedPawnInPegFactor", &PassedPawnInPegFactor, nullptr, 6, EvalWeight},
    {"ENDGAME EVAL", "PassedPawnWithHelpFactor", &Eg.PassedPawnWithHelpFactor, nullptr, 4,
     EvalWeight},
    {"ENDGAME EVAL", "PassedPawnBlockedFactor", &Eg.PassedPawnBlockedFactor, nullptr, 8,
     EvalWeight},
    {"ENDGAME EVAL", "RookAttacksBackwardPawn", &Eg.RookAttacksBackwardPawn, nullptr, 8,
     EvalWeight},
    {"ENDGAME EVAL", "RookHelpsPassedPawnFactor", &RookHelpsPassedPawnFactor, nullptr, 2,
     EvalWeight},
    {"ENDGAME EVAL", "RookAttacksPassedPawnFactor", &RookAttacksPassedPawnFactor, nullptr, 3,
     EvalWeight},
    {"ENDGAME EVAL", "CloseOpposition", &CloseOpposition, nullptr, 10, EvalWeight},
    {"ENDGAME EVAL", "CloseOppositionInPEG", &CloseOppositionInPEG, nullptr, 30, EvalWeight},
    {"ENDGAME EVAL", "FarOpposition", &FarOpposition, nullptr, 6, EvalWeight},
    {"ENDGAME EVAL", "FarOppositionInPEG", &FarOppositionInPEG, nullptr, 18, EvalWeight},
    {"ENDGAME EVAL", "QueenOpponentKingDistanceFactor", &Eg.QueenOpponentKingDistanceFactor,
     nullptr, 2, EvalWeight},
    {"ENDGAME EVAL", "RookOnHalfopenLine", &Eg.RookOnHalfopenLine, nullptr, 8, EvalWeight},
    {"ENDGAME EVAL", "RookOnOpenLine", &Eg.RookOnOpenLine, nullptr, 5, EvalWeight},
    {"ENDGAME EVAL", "BishopControlsPromotionSquare", &BishopControlsPromotionSquare, nullptr, 3,
     EvalWeight},
    {"ENDGAME EVAL", "BishopControlsPromotionSquareInFarEg", &BishopControlsPromotionSquareInFarEg,
     nullptr, 10, EvalWeight},
    {"ENDGAME EVAL", "BishopPairBasisValue", &Eg.BishopPairBasisValue, nullptr, 50, EvalWeight},
    {"ENDGAME EVAL", "BishopPairFactor", &Eg.BishopPairFactor, nullptr, 4, EvalWeight},

    // [VARIOUS VALUES]
    {"VARIOUS VALUES", "PollFrequency", &PollFrequency, nullptr, 10000, {100, 10000000}},
    {"VARIOUS VALUES", "DrawValue", &DrawValue, nullptr, 0, {-255, 255}},
    {"VARIOUS VALUES", "EndgameValue", &EndgameValue, nullptr, 2700, {1, 10000}},
    {"VARIOUS VALUES", "LazyEvalMG", &LazyEvalMG, nullptr, 400, {1, 5000}},
    {"VARIOUS VALUES", "LazyEvalEG", &LazyEvalEG, nullptr, 500, {1, 5000}},
    {"VARIOUS VALUES", "MgPosFactor", &MgPosFactor, nullptr, 60, {0, 200}},
    {"VARIOUS VALUES", "EgPosFactor", &EgPosFactor, nullptr, 60, {0, 200}},
    {"VARIOUS VALUES", "FieldControlBonus", &FieldControlBonus, nullptr, 3, EvalWeight},
    {"VARIOUS VALUES", "PieceSaveBonus", &PieceSaveBonus, nullptr, 3, EvalWeight},
    {"VARIOUS VALUES", "PieceSaveMalus", &PieceSaveMalus, nullptr, 5, EvalWeight},
    {"VARIOUS VALUES", "CenterControlBonus", &CenterControlBonus, nullptr, 8, EvalWeight},
    {"VARIOUS VALUES", "KingSafety", &KingSafety, nullptr, 32, EvalWeight},
    {"VARIOUS VALUES", "KingSafetyNoQueen", &KingSafetyNoQueen, nullptr, 6, EvalWeight},

    // [MOVEORDERING]
    {"MOVEORDERING", "BonusHash", &BonusHash, nullptr, 200000, Bonus},
    {"MOVEORDERING", "BonusHash2", &BonusHash2, nullptr, 190000, Bonus},
    {"MOVEORDERING", "BonusPV", &BonusPV, nullptr, 500, Bonus},
    {"MOVEORDERING", "BonusKiller1", &BonusKiller1, nullptr, 250, Bonus},
    {"MOVEORDERING", "BonusKiller2", &BonusKiller2, nullptr, 150, Bonus},
    {"MOVEORDERING", "BonusLastCapture", &BonusLastCapture, nullptr, 300, Bonus},
    {"MOVEORDERING", "BonusCheck", &BonusCheck, nullptr, 5, Bonus},
    {"MOVEORDERING", "BonusCasteling", &BonusCasteling, nullptr, 30, Bonus},
    {"MOVEORDERING", "CaptureOrder", &CaptureOrder, nullptr, 16, {1, 1000}},

    // [SEARCH]
    {"SEARCH", "AspirationWindow1Size", &AspirationWindow1Size, nullptr, 50, {1, 5000}},
    {"SEARCH", "AspirationWindow2Size", &AspirationWindow2Size, nullptr, 200, {1, 20000}},
    {"SEARCH", "PonderingDisabled", nullptr, &PonderingDisabled, 0, Switch},
    {"SEARCH", "PlysAfterMate", &PlysAfterMate, nullptr, 4, {0, 64}},
    {"SEARCH", "AbortBy1RootMove", &AbortBy1RootMove, nullptr, 7, {2, 64}},
    {"SEARCH", "TBDistance", &TBDistance, nullptr, 1, {0, 64}},
    {"SEARCH", "NChecksInARowIsDraw", &NChecksInARowIsDraw, nullptr, 3, {1, 100}},

    // [PRUNING]
    {"PRUNING", "Razor_Margin", &Razor_Margin, nullptr, 1000, Margin},
    {"PRUNING", "Extd_Futil_Margin", &Extd_Futil_Margin, nullptr, 600, Margin},
    {"PRUNING", "Futil_Margin", &Futil_Margin, nullptr, 350, Margin},
    {"PRUNING", "UseNullmove", nullptr, &UseNullmove, 1, Switch},
    {"PRUNING", "MinR23Distance", &MinR23Distance, nullptr, 7, {0, 64}},
    {"PRUNING", "MinR23Pieces", &MinR23Pieces, nullptr, 2, {0, 16}},
    {"PRUNING", "R1Pieces", &R1Pieces, nullptr, 10, {0, 32}},

    // [EXTENSIONS]
    {"EXTENSIONS", "MaxExtensions", &MaxExtensions, nullptr, 19, {3, 128}},
    {"EXTENSIONS", "CheckExtension", &CheckExtension, nullptr, 16, Sixteenths},
    {"EXTENSIONS", "PerpetualCheckExtension", &PerpetualCheckExtension, nullptr, 8, Sixteenths},
    {"EXTENSIONS", "RecaptureExtension", &RecaptureExtension, nullptr, 12, Sixteenths},
    {"EXTENSIONS", "MateThreatExtension", &MateThreatExtension, nullptr, 16, Sixteenths},
    {"EXTENSIONS", "PawnPush7Extension", &PawnPush7Extension, nullptr, 16, Sixteenths},
    {"EXTENSIONS", "PawnPush6Extension", &PawnPush6Extension, nullptr, 8, Sixteenths},
    {"EXTENSIONS", "SingleMoveExtension", &SingleMoveExtension, nullptr, 4, Sixteenths},

    // [SEARCH ADDITIONS]
    {"SEARCH ADDITIONS", "HistoryOrdering", nullptr, &HistoryOrdering, 1, Switch},
    {"SEARCH ADDITIONS", "CounterMoveOrdering", nullptr, &CounterMoveOrdering, 1, Switch},
    {"SEARCH ADDITIONS", "BonusCounterMove", &BonusCounterMove, nullptr, 120, Bonus},
    {"SEARCH ADDITIONS", "LateMoveReductions", nullptr, &LateMoveReductions, 1, Switch},
    {"SEARCH ADDITIONS", "LmrMinDepth", &LmrMinDepth, nullptr, 3, {2, 64}},
    {"SEARCH ADDITIONS", "LmrMinMoves", &LmrMinMoves, nullptr, 3, {1, 64}},
    {"SEARCH ADDITIONS", "LmrDivisor", &LmrDivisor, nullptr, 250, {100, 1000}},
    {"SEARCH ADDITIONS", "ReverseFutility", nullptr, &ReverseFutility, 1, Switch},
    {"SEARCH ADDITIONS", "ReverseFutilityMargin", &ReverseFutilityMargin, nullptr, 100, {1, 1000}},
    {"SEARCH ADDITIONS", "ReverseFutilityDepth", &ReverseFutilityDepth, nullptr, 6, {2, 8}},
    {"SEARCH ADDITIONS", "LateMovePruning", nullptr, &LateMovePruning, 1, Switch},
    {"SEARCH ADDITIONS", "ExchangeOrdering", nullptr, &ExchangeOrdering, 1, Switch},
    {"SEARCH ADDITIONS", "QuiescenceExchangePruning", nullptr, &QuiescenceExchangePruning, 1,
     Switch},
    {"SEARCH ADDITIONS", "QuiescenceNoCastling", nullptr, &QuiescenceNoCastling, 1, Switch},
    {"SEARCH ADDITIONS", "DeltaPruning", nullptr, &DeltaPruning, 1, Switch},
    {"SEARCH ADDITIONS", "DeltaMargin", &DeltaMargin, nullptr, 200, {0, 2000}},
    {"SEARCH ADDITIONS", "QuiescenceEvasions", nullptr, &QuiescenceEvasions, 1, Switch},
    {"SEARCH ADDITIONS", "QuiescenceEvasionPlies", &QuiescenceEvasionPlies, nullptr, 1, {1, 8}},
    {"SEARCH ADDITIONS", "MaterialDraws", nullptr, &MaterialDraws, 1, Switch},
    {"SEARCH ADDITIONS", "AspirationWidening", nullptr, &AspirationWidening, 1, Switch},
    {"SEARCH ADDITIONS", "NullMoveByEval", nullptr, &NullMoveByEval, 1, Switch},
    {"SEARCH ADDITIONS", "HistoryReductions", nullptr, &HistoryReductions, 1, Switch},
    {"SEARCH ADDITIONS", "ImprovingMargins", nullptr, &ImprovingMargins, 1, Switch},
    {"SEARCH ADDITIONS", "ContinuationHistory", nullptr, &ContinuationHistory, 0, Switch},
    {"SEARCH ADDITIONS", "LosingCaptureReductions", nullptr, &LosingCaptureReductions, 1, Switch},
    {"SEARCH ADDITIONS", "SafeCheckExtension", nullptr, &SafeCheckExtension, 1, Switch},
    {"SEARCH ADDITIONS", "QuietFutility", nullptr, &QuietFutility, 0, Switch},
    {"SEARCH ADDITIONS", "QuietFutilityMargin", &QuietFutilityMargin, nullptr, 150, {1, 1000}},
    {"SEARCH ADDITIONS", "SingularExtension", nullptr, &SingularExtension, 0, Switch},
    {"SEARCH ADDITIONS", "SingularDepth", &SingularDepth, nullptr, 6, {4, 64}},
    {"SEARCH ADDITIONS", "SingularMargin", &SingularMargin, nullptr, 3, {0, 100}},
    {"SEARCH ADDITIONS", "HashScoreStatic", nullptr, &HashScoreStatic, 0, Switch},
    {"SEARCH ADDITIONS", "NullMoveDeepReduction", nullptr, &NullMoveDeepReduction, 0, Switch},
    {"SEARCH ADDITIONS", "LateMovePruningDepth", &LateMovePruningDepth, nullptr, 3, {1, 8}},
    {"SEARCH ADDITIONS", "ImprovingReverseFutility", nullptr, &ImprovingReverseFutility, 1,
     Switch},
    {"SEARCH ADDITIONS", "EvalRazoring", nullptr, &EvalRazoring, 0, Switch},
    {"SEARCH ADDITIONS", "EvalRazorMargin", &EvalRazorMargin, nullptr, 250, {1, 2000}},
    {"SEARCH ADDITIONS", "HistoryPruning", nullptr, &HistoryPruning, 0, Switch},
    {"SEARCH ADDITIONS", "HistoryPruningLimit", &HistoryPruningLimit, nullptr, 2000, {0, 8192}},
    {"SEARCH ADDITIONS", "CounterMoveNoReduction", nullptr, &CounterMoveNoReduction, 0, Switch},
    {"SEARCH ADDITIONS", "ProbCut", nullptr, &ProbCut, 0, Switch},
    {"SEARCH ADDITIONS", "ProbCutMargin", &ProbCutMargin, nullptr, 200, {1, 2000}},
    {"SEARCH ADDITIONS", "HashCaptureReductions", nullptr, &HashCaptureReductions, 0, Switch},
    {"SEARCH ADDITIONS", "HistoryBonusScale", &HistoryBonusScale, nullptr, 1, {1, 16}},
    {"SEARCH ADDITIONS", "QuiescenceHashCutoffs", nullptr, &QuiescenceHashCutoffs, 0, Switch},
    {"SEARCH ADDITIONS", "ScaledTimeReserve", nullptr, &ScaledTimeReserve, 1, Switch},

    // [EVAL ADDITIONS]
    {"EVAL ADDITIONS", "EndgameByMaterial", nullptr, &EndgameByMaterial, 1, Switch},
    {"EVAL ADDITIONS", "PieceMobility", nullptr, &PieceMobility, 1, Switch},
    {"EVAL ADDITIONS", "MgKnightMobility", &MgAdd.KnightMobility, nullptr, 3, EvalWeight},
    {"EVAL ADDITIONS", "MgBishopMobility", &MgAdd.BishopMobility, nullptr, 4, EvalWeight},
    {"EVAL ADDITIONS", "MgRookMobility", &MgAdd.RookMobility, nullptr, 2, EvalWeight},
    {"EVAL ADDITIONS", "MgQueenMobility", &MgAdd.QueenMobility, nullptr, 1, EvalWeight},
    {"EVAL ADDITIONS", "EgKnightMobility", &EgAdd.KnightMobility, nullptr, 3, EvalWeight},
    {"EVAL ADDITIONS", "EgBishopMobility", &EgAdd.BishopMobility, nullptr, 4, EvalWeight},
    {"EVAL ADDITIONS", "EgRookMobility", &EgAdd.RookMobility, nullptr, 3, EvalWeight},
    {"EVAL ADDITIONS", "EgQueenMobility", &EgAdd.QueenMobility, nullptr, 2, EvalWeight},
    {"EVAL ADDITIONS", "KingAttack", nullptr, &KingAttack, 0, Switch},
    {"EVAL ADDITIONS", "KingAttackKnight", &KingAttackKnight, nullptr, 2, {0, 100}},
    {"EVAL ADDITIONS", "KingAttackBishop", &KingAttackBishop, nullptr, 2, {0, 100}},
    {"EVAL ADDITIONS", "KingAttackRook", &KingAttackRook, nullptr, 3, {0, 100}},
    {"EVAL ADDITIONS", "KingAttackQueen", &KingAttackQueen, nullptr, 5, {0, 100}},
    {"EVAL ADDITIONS", "KingAttackScale", &KingAttackScale, nullptr, 8, {0, 100}},
    {"EVAL ADDITIONS", "PassedPawnAdditions", nullptr, &PassedPawnAdditions, 1, Switch},
    {"EVAL ADDITIONS", "MgPassedPawnRank", &MgAdd.PassedPawnRank, nullptr, 3, EvalWeight},
    {"EVAL ADDITIONS", "EgPassedPawnRank", &EgAdd.PassedPawnRank, nullptr, 5, EvalWeight},
    {"EVAL ADDITIONS", "EgPassedPawnKingDistance", &EgPassedPawnKingDistance, nullptr, 3,
     EvalWeight},
    {"EVAL ADDITIONS", "EgPassedPawnFreePath", &EgPassedPawnFreePath, nullptr, 4, EvalWeight},
    {"EVAL ADDITIONS", "SideToMoveBonus", nullptr, &SideToMoveBonus, 0, Switch},
    {"EVAL ADDITIONS", "TempoBonus", &TempoBonus, nullptr, 10, {0, 200}},
    {"EVAL ADDITIONS", "KingAttackNeedsQueen", nullptr, &KingAttackNeedsQueen, 0, Switch},
    {"EVAL ADDITIONS", "Threats", nullptr, &Threats, 1, Switch},
    {"EVAL ADDITIONS", "ThreatByPawn", &ThreatByPawn, nullptr, 30, EvalWeight},
    {"EVAL ADDITIONS", "ThreatByMinor", &ThreatByMinor, nullptr, 20, EvalWeight},
    {"EVAL ADDITIONS", "ThreatByRook", &ThreatByRook, nullptr, 20, EvalWeight},
    {"EVAL ADDITIONS", "ThreatHanging", &ThreatHanging, nullptr, 0, EvalWeight},
    {"EVAL ADDITIONS", "ThreatHangingOnMove", &ThreatHangingOnMove, nullptr, 0, EvalWeight},
    {"EVAL ADDITIONS", "SafeChecks", nullptr, &SafeChecks, 0, Switch},
    {"EVAL ADDITIONS", "SafeCheckKnight", &SafeCheckKnight, nullptr, 15, EvalWeight},
    {"EVAL ADDITIONS", "SafeCheckBishop", &SafeCheckBishop, nullptr, 10, EvalWeight},
    {"EVAL ADDITIONS", "SafeCheckRook", &SafeCheckRook, nullptr, 20, EvalWeight},
    {"EVAL ADDITIONS", "SafeCheckQueen", &SafeCheckQueen, nullptr, 15, EvalWeight},
    {"EVAL ADDITIONS", "Outposts", nullptr, &Outposts, 0, Switch},
    {"EVAL ADDITIONS", "OutpostKnight", &OutpostKnight, nullptr, 15, EvalWeight},
    {"EVAL ADDITIONS", "OutpostBishop", &OutpostBishop, nullptr, 8, EvalWeight},
    {"EVAL ADDITIONS", "PawnStorm", nullptr, &PawnStorm, 0, Switch},
    {"EVAL ADDITIONS", "PawnStormRank3", &PawnStormRank3, nullptr, 20, EvalWeight},
    {"EVAL ADDITIONS", "PawnStormRank4", &PawnStormRank4, nullptr, 12, EvalWeight},
    {"EVAL ADDITIONS", "PawnStormRank5", &PawnStormRank5, nullptr, 6, EvalWeight},
    {"EVAL ADDITIONS", "EndgameScaling", nullptr, &EndgameScaling, 0, Switch},
    {"EVAL ADDITIONS", "OppositeBishopsScale", &OppositeBishopsScale, nullptr, 32, {0, 64}},
    {"EVAL ADDITIONS", "NoPawnsScale", &NoPawnsScale, nullptr, 16, {0, 64}},
});

namespace {
// Gives every parameter its default at program start, so code that runs before the start-up
// sequence (and every unit test) sees the built-in values.
const bool DefaultsInPlace = (ResetParameters(), true);
}  // namespace
