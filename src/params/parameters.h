#pragma once
// The engine parameters: every tunable number of the evaluation, the move ordering, the search,
// the opening book and book creation, named by its key in the engine profile file. All are
// process-wide, written only between commands (profile reads, option commands) and read
// directly by every subsystem.
//
// A weight that the profile keeps in both the MIDDLEGAME EVAL and the ENDGAME EVAL section lives
// in two instances of EvalWeights: `Mg` for the middlegame evaluation, `Eg` for the endgame
// evaluation (Mg.Isolani, Eg.Isolani). Weights found in only one of the two sections are plain
// globals under their key.

#include <array>
#include <cstdint>
#include <string>

// The weights the profile holds once per evaluation phase.
struct EvalWeights {
    std::int32_t Isolani;                          // isolated pawn
    std::int32_t IsolatedDoublePawn;               // isolated doubled pawn
    std::int32_t DoublePawn;                       // doubled pawn
    std::int32_t BackwardPawnOnHalfopenLine;       // backward pawn on a half-open file
    std::int32_t PassedPawnFactor;                 // passed pawn
    std::int32_t PassedPawnWithHelpFactor;         // passed pawn with support
    std::int32_t PassedPawnBlockedFactor;          // blocked passed pawn
    std::int32_t RookAttacksBackwardPawn;          // rook attacking a backward pawn
    std::int32_t QueenOpponentKingDistanceFactor;  // queen distance to the opposing king
    std::int32_t RookOnHalfopenLine;               // rook on a half-open file
    std::int32_t RookOnOpenLine;                   // rook on an open file
    std::int32_t BishopPairBasisValue;             // bishop pair, base value
    std::int32_t BishopPairFactor;                 // bishop pair, factor
};

extern EvalWeights Mg;  // the MIDDLEGAME EVAL instances of the shared weights
extern EvalWeights Eg;  // the ENDGAME EVAL instances of the shared weights

// [BOOK]
extern std::int32_t BookDepth;            // the book is consulted while HalfMoveCount is below this
extern std::int32_t BookValue;            // % of book weight left out of the draw
extern std::int32_t RandomMoves;          // below this HalfMoveCount: drawn by weight
extern std::int32_t MinBooklearnGames;    // learned games a book move must exceed before exclusion
extern std::int32_t MaxBooklearnPercent;  // learned percentage at or below which a move is excluded

// [CREATE BOOK]
extern std::int32_t MinGames;     // games a (position, move) pair needs to enter a new book
extern std::int32_t MinWPercent;  // score percentage a White move needs
extern std::int32_t MinBPercent;  // score percentage a Black move needs

// [PIECE VALUES], in centipawns
extern std::int32_t PawnValue;
extern std::int32_t KnightValue;
extern std::int32_t BishopValue;
extern std::int32_t RookValue;
extern std::int32_t QueenValue;

// [MIDDLEGAME EVAL] weights found only in the middlegame section (the others are in Mg)
extern std::int32_t EdgePawnDevelopmentMalus;  // edge-pawn development penalty
extern std::int32_t LostCastelingRight;        // lost castling right
extern std::int32_t KingSafetyFactor;          // king-safety factor
extern std::int32_t NearPawnshield;            // pawn shield, near pawns
extern std::int32_t FarPawnshield;             // pawn shield, far pawns
extern std::int32_t PawnshieldBonus2;          // pawn shield bonus 2
extern std::int32_t PawnshieldBonus3;          // pawn shield bonus 3
extern std::int32_t RookOnHalfopenKingLine;    // rook on a half-open file of the king
extern std::int32_t KnightOnRow1Malus;         // knight on its first rank (no term uses it)
extern std::int32_t KnightNotOnRow1Bonus;      // knight off its first rank (no term uses it)
extern std::int32_t KnightOnEdgeLineMalus;     // knight on an edge file (no term uses it)
extern std::int32_t ImmobileKnightMalus;       // immobile knight
extern std::int32_t BishopBlocksOwnPawnMalus;  // bishop blocking an own pawn
extern std::int32_t ImmobileBishopMalus;       // immobile bishop
extern std::int32_t EarlyQueenMoveMalus;       // early queen move
extern std::int32_t ImmobileQueenMalus;        // immobile queen
extern std::int32_t RookOnCenterLineBonus;     // rook on a centre file
extern std::int32_t ImmobileRookMalus;         // immobile rook
extern std::int32_t DevelopementMalus;         // undeveloped piece
extern std::int32_t CornerDevelopementMalus;   // undeveloped corner piece
extern std::int32_t OneRookOnRow7;             // one rook on the seventh rank
extern std::int32_t TwoRooksOnRow7;            // two rooks on the seventh rank

// [ENDGAME EVAL] weights found only in the endgame section (the others are in Eg); InPEG/InPeg
// means a pawn ending: neither side has a knight, bishop, rook or queen.
extern std::int32_t RowFactorForPawns;                 // pawn advance (rank) factor
extern std::int32_t SquareRuleOpponentKingBonus;       // rule of the square, opposing king
extern std::int32_t SquareRuleOwnKingBonus;            // rule of the square, own king
extern std::int32_t SquareRuleOpponentKingBonusInPEG;  // the same in a pawn ending
extern std::int32_t SquareRuleOwnKingBonusInPEG;       // the same in a pawn ending
extern std::int32_t PassedPawnInPegFactor;             // passed pawn, pawn ending
extern std::int32_t RookHelpsPassedPawnFactor;         // rook supporting a passed pawn
extern std::int32_t RookAttacksPassedPawnFactor;       // rook attacking a passed pawn
extern std::int32_t CloseOpposition;                   // close opposition of the kings
extern std::int32_t CloseOppositionInPEG;              // close opposition, pawn ending
extern std::int32_t FarOpposition;                     // distant opposition
extern std::int32_t FarOppositionInPEG;                // distant opposition, pawn ending
extern std::int32_t BishopControlsPromotionSquare;     // bishop controlling the promotion square
extern std::int32_t BishopControlsPromotionSquareInFarEg;  // the same, far endgame

// [VARIOUS VALUES]
extern std::int32_t PollFrequency;       // nodes between looks at input and clock
extern std::int32_t DrawValue;           // score of a drawn position
extern std::int32_t EndgameValue;        // both sides' non-pawn material below: endgame
extern std::int32_t LazyEvalMG;          // lazy-evaluation threshold before the endgame
extern std::int32_t LazyEvalEG;          // lazy-evaluation threshold in the endgame
extern std::int32_t MgPosFactor;         // positional factor in per cent before the endgame
extern std::int32_t EgPosFactor;         // positional factor in per cent in the endgame
extern std::int32_t FieldControlBonus;   // weight of controlling an ordinary square
extern std::int32_t PieceSaveBonus;      // piece-safety bonus
extern std::int32_t PieceSaveMalus;      // piece-safety penalty
extern std::int32_t CenterControlBonus;  // weight of controlling a centre square
extern std::int32_t KingSafety;          // king-safety weight
extern std::int32_t KingSafetyNoQueen;   // king-safety weight without queens (no term uses it)

// [MOVEORDERING]
extern std::int32_t BonusHash;         // hash-move ordering bonus
extern std::int32_t BonusHash2;        // second hash-move ordering bonus
extern std::int32_t BonusPV;           // principal-variation move
extern std::int32_t BonusKiller1;      // first killer move
extern std::int32_t BonusKiller2;      // second killer move
extern std::int32_t BonusLastCapture;  // last-capture bonus
extern std::int32_t BonusCheck;        // checking move
extern std::int32_t BonusCasteling;    // castling
extern std::int32_t CaptureOrder;      // capture-ordering factor

// [SEARCH]
extern std::int32_t AspirationWindow1Size;  // first aspiration window, centipawns
extern std::int32_t AspirationWindow2Size;  // second, wider window (no rule uses it)
extern bool PonderingDisabled;              // pondering is never entered when set
extern std::int32_t PlysAfterMate;          // plies searched on after a mate is found
extern std::int32_t AbortBy1RootMove;       // depth at which a search with one root move stops
extern std::int32_t TBDistance;             // tablebase probing distance
extern std::int32_t NChecksInARowIsDraw;    // kept in the profile; no rule consults it

// [PRUNING]
extern std::int32_t Razor_Margin;       // razoring margin
extern std::int32_t Extd_Futil_Margin;  // extended futility margin
extern std::int32_t Futil_Margin;       // futility margin
extern bool UseNullmove;                // null-move pruning on
extern std::int32_t MinR23Distance;     // null-move reduction parameter
extern std::int32_t MinR23Pieces;       // null-move reduction parameter
extern std::int32_t R1Pieces;           // null-move reduction parameter

// [EXTENSIONS], amounts in sixteenths of a ply
extern std::int32_t MaxExtensions;            // limit of the search extensions
extern std::int32_t CheckExtension;           // check
extern std::int32_t PerpetualCheckExtension;  // repeated check
extern std::int32_t RecaptureExtension;       // recapture
extern std::int32_t MateThreatExtension;      // mate threat
extern std::int32_t PawnPush7Extension;       // pawn move to the seventh rank
extern std::int32_t PawnPush6Extension;       // pawn move to the sixth rank
extern std::int32_t SingleMoveExtension;      // only one legal move

// [SEARCH ADDITIONS]: what the search does beyond its classic rules, each switched by its own
// key; with every switch off the search is the classic one, node for node.
extern bool HistoryOrdering;              // quiet moves ordered by their cut-off history
extern bool CounterMoveOrdering;          // the quiet move that last refuted the opponent's
extern std::int32_t BonusCounterMove;       //   move gets this ordering bonus (below killers)
extern bool LateMoveReductions;           // late quiet moves searched shallower first
extern std::int32_t LmrMinDepth;          // remaining depth from which late moves are reduced
extern std::int32_t LmrMinMoves;          // moves searched in full before reductions begin
extern std::int32_t LmrDivisor;           // hundredths: the larger, the smaller the reductions
extern bool ReverseFutility;              // a node far above beta near the horizon is cut
extern std::int32_t ReverseFutilityMargin;  // its margin per ply of remaining depth
extern std::int32_t ReverseFutilityDepth;   // the most plies from the horizon it applies at
extern bool LateMovePruning;              // late quiet moves near the horizon are skipped
extern bool ExchangeOrdering;             // losing captures ordered after the quiet moves
extern bool QuiescenceExchangePruning;    // losing captures are not searched in quiescence
extern bool QuiescenceNoCastling;         // castling is no tactical move
extern bool DeltaPruning;                 // captures that cannot reach alpha are skipped
extern std::int32_t DeltaMargin;          // what a capture may gain beyond the piece taken
extern bool QuiescenceEvasions;           // a check in the first quiescence plies is answered
extern std::int32_t QuiescenceEvasionPlies;  //   by every move, for so many plies
extern bool MaterialDraws;                // too little material to mate scores a draw at once
extern bool AspirationWidening;           // a failed window widens step by step
extern bool NullMoveByEval;               // the null move only where the static score reaches beta
extern bool HistoryReductions;            // late-move reductions grow and shrink with history
extern bool ImprovingMargins;             // prune and reduce more where the static score fell
extern bool ContinuationHistory;          // quiet moves' history after the moves one and two plies back
extern bool LosingCaptureReductions;      // late captures that lose by the exchange are reduced
extern bool SafeCheckExtension;           // a check that loses its man by the exchange is not extended
extern bool QuietFutility;                // late quiet moves far below alpha near the horizon are skipped
extern std::int32_t QuietFutilityMargin;  //   its margin per ply of remaining depth
extern bool SingularExtension;            // a hash move far better than every other is searched deeper
extern std::int32_t SingularDepth;        //   from this many plies from the horizon on
extern std::int32_t SingularMargin;       //   the others below its score by this much per ply
extern bool HashScoreStatic;              // a table bound on the side of beta sharpens the static
                                          //   score that reverse futility and the null move test
extern bool NullMoveDeepReduction;        // the null move's reduction grows with depth and margin
extern std::int32_t LateMovePruningDepth; // the most plies from the horizon late moves are pruned at
extern bool ImprovingReverseFutility;     // reverse futility a ply bolder where the score improves
extern bool EvalRazoring;                 // near the horizon, far below alpha: quiescence decides
extern std::int32_t EvalRazorMargin;      //   its margin per ply of remaining depth
extern bool HistoryPruning;               // late quiet moves of bad history near the horizon skipped
extern std::int32_t HistoryPruningLimit;  //   the history below which, per ply, they are
extern bool CounterMoveNoReduction;       // the counter move is neither reduced nor pruned
extern bool ProbCut;                      // a capture that beats beta by a margin at a shallow
extern std::int32_t ProbCutMargin;        //   depth cuts the node; the margin
extern std::int32_t HistoryBonusScale;    // the history's bonus per cut-off, times depth²
extern bool QuiescenceHashCutoffs;        // quiescence and the horizon settle by the table too
extern bool HashCaptureReductions;        // late quiet moves reduced a ply more after a capture
                                          //   as the hash move
// The clock: the reserve the hard time limit keeps scales with the time control (a few
// increments and a small share of the base instead of two seconds), and the MoveOverhead
// setting is kept free of every move. Off: the classic reserve of two seconds.
extern bool ScaledTimeReserve;

// [EVAL ADDITIONS]: the same for the evaluation.
extern bool EndgameByMaterial;            // the endgame begins by material alone, not when the
                                          //   queens are gone
// The weights of the evaluation's additions that each phase has on its own (MgAdd for the
// middlegame, EgAdd for the endgame; keys Mg... and Eg...).
struct EvalAdditionWeights {
    std::int32_t KnightMobility;  // per square a knight reaches (not its own men's, not
    std::int32_t BishopMobility;  //   one an enemy pawn attacks), and the same for the
    std::int32_t RookMobility;    //   other pieces
    std::int32_t QueenMobility;
    std::int32_t PassedPawnRank;  // passed pawn: times 1, 3, 6, 10, 15 on ranks 3 to 7
};
extern EvalAdditionWeights MgAdd;
extern EvalAdditionWeights EgAdd;
extern bool PieceMobility;                // the pieces' freedom of movement is scored
extern bool KingAttack;                   // pieces aiming at the enemy king's squares are
extern std::int32_t KingAttackKnight;     //   scored by these units per square they hit,
extern std::int32_t KingAttackBishop;     //   the sum squared, times the scale, over 64,
extern std::int32_t KingAttackRook;       //   once two pieces take part
extern std::int32_t KingAttackQueen;
extern std::int32_t KingAttackScale;
extern bool PassedPawnAdditions;          // a passed pawn gains as it nears promotion, and in
extern std::int32_t EgPassedPawnKingDistance;  // the endgame by the kings' distances to its
extern std::int32_t EgPassedPawnFreePath;      //   path and when nothing stands on its path
extern bool SideToMoveBonus;              // the side to move gets TempoBonus
extern std::int32_t TempoBonus;
extern bool KingAttackNeedsQueen;         // the king attack counts only for a side with a queen
extern bool Threats;                      // enemy pieces attacked by pawns, by lesser pieces,
extern std::int32_t ThreatByPawn;         //   or attacked and not defended, per piece
extern std::int32_t ThreatByMinor;
extern std::int32_t ThreatByRook;
extern std::int32_t ThreatHanging;
extern std::int32_t ThreatHangingOnMove;  //   and those hanging where the side to move attacks
extern bool SafeChecks;                   // checks the enemy pieces could give from squares the
extern std::int32_t SafeCheckKnight;      //   king's side does not guard, per kind that has one
extern std::int32_t SafeCheckBishop;
extern std::int32_t SafeCheckRook;
extern std::int32_t SafeCheckQueen;
extern bool Outposts;                     // a knight or bishop on ranks 4 to 6 that a pawn of
extern std::int32_t OutpostKnight;        //   its own guards and no enemy pawn can ever drive
extern std::int32_t OutpostBishop;        //   away
extern bool PawnStorm;                    // enemy pawns on the king's files and the two
extern std::int32_t PawnStormRank3;       //   beside them, on the third to fifth rank seen
extern std::int32_t PawnStormRank4;       //   from the king's side
extern std::int32_t PawnStormRank5;
extern bool EndgameScaling;               // drawish endings score nearer to a draw:
extern std::int32_t OppositeBishopsScale; //   a bishop each on squares of other colours and
extern std::int32_t NoPawnsScale;         //   pawns only, or a stronger side without pawns and
                                          //   at most a minor piece ahead (64ths of the score)

// The program's version text, shown in the banner, VERSION and the protocol identification;
// the profile's [VERSION] section may replace it. Built-in "1.0".
extern std::string VersionText;

// The values a profile key may take; a value read outside counts as missing.
struct ProfileRange {
    std::int32_t Lowest;
    std::int32_t Highest;
};

// One row per profile key, in file order: section, key, the parameter (exactly one of IntValue
// and BoolValue is set), its built-in default and its sane range. Drives reading, writing and
// the defaults.
struct ProfileKey {
    const char* Section;
    const char* Key;
    std::int32_t* IntValue;
    bool* BoolValue;
    std::int32_t Default;
    ProfileRange Range;
};
constexpr int ProfileKeyCount = 210;
extern const std::array<ProfileKey, ProfileKeyCount> ProfileKeys;

// The program's own profile (ProfileFileName) or the protected "defaults.cfg".
enum class ProfileKind { Normal, Defaults };

// Every parameter back to its built-in default (the version text and file name stay).
void ResetParameters();
// Every switch of [SEARCH ADDITIONS] and [EVAL ADDITIONS] off: the classic search and
// evaluation, node for node.
void SwitchAdditionsOff();
// The version text back to the program's own "1.0".
void ResetVersionText();

// Reads a profile; a key that is missing or not a number keeps its value. The normal profile is
// the program folder's, or when that has none the one of the same name beside the executable
// (where the build puts the start-up profile, tuned.cfg and builtin.cfg), as for the book. A
// missing file resets every parameter (the normal profile says so on the console). A file that
// exists but cannot be read, or a file name that leaves the program's folder, gets one error
// line, changes nothing and returns false. `found` tells whether a file was read.
bool ReadProfile(ProfileKind which, bool* found = nullptr);
// Writes every parameter, replacing keys in place in an existing file and keeping its other
// lines; a read-only file is made writable first. On failure one error line, false, and the
// file is left as it was.
bool WriteProfile(ProfileKind which);
// The full path of a profile in the program's folder: where it is written.
std::string ProfilePath(ProfileKind which);
// The file a profile is read from: ProfilePath, or the file beside the executable when the
// program's folder has none (the normal profile only).
std::string ProfileReadPath(ProfileKind which);

// VALUE DEFAULT: sets the option command's own partial set of engine values, which differs from
// the built-in defaults. The VALUE command rebuilds the lazy margins and confirms on the console.
void ValueDefaultReset();

// Writes (reads) the profile of the plain file name `name`, which then stays in force; an empty
// name uses the profile in force. A name with a folder part, or a failed transfer, gets one
// error line and false, and the profile in force stays. A profile to load that exists nowhere
// resets every value as ReadProfile does (true, `found` false).
bool SaveProfileAs(const std::string& name);
bool LoadProfileFrom(const std::string& name, bool* found = nullptr);
// The defaults settings file with all keys, then the defaults profile; both are attempted. True
// when both were written.
bool SaveDefaults();
// The defaults settings file, then the defaults profile; true when the profile was read.
bool LoadDefaults();
