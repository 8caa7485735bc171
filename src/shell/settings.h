#pragma once
// The user's preferences of the settings file (memory sizes, tablebase path, logging, autosave,
// thinking-line selections, book choice, first book moves, PGN header texts, resign and draw
// behaviour), each a global named by its key in the file, and the program's folder in which
// the settings file, the log and every other relative file name of the program live.
//
// All of it belongs to the main thread, except UseLogfile, which the reader thread reads once
// when it starts (before any command can change it). UseLogfile and NextLogNumber are kept with
// the log they steer (shell/channels.h).

#include <array>
#include <string>
#include <vector>

#include "shell/channels.h"

// ---- The program's folder --------------------------------------------------------------------

// RAVENMOOR_HOME when set (created when missing), else the folder of the executable; also made
// the current folder. Returns false (and keeps the current folder) when it cannot be used.
bool ResolveProgramFolder();
// Uses `folder` as the program's folder (created when missing) and makes it current.
bool SetProgramFolder(const std::string& folder);
// The program's folder as an absolute path without a trailing "/".
const std::string& ProgramFolder();
// A file name of the program taken from its folder.
std::string InProgramFolder(const std::string& name);
// The folder of the running executable; empty when it cannot be found.
std::string ExecutableFolder();
// The file a name the program reads stands for: an absolute name as it is; a relative one in the
// program's folder, or beside the executable when it is not in the program's folder (the files
// the build puts there: the default book, the test suites, bench.in). A name found in neither
// place is the program folder's.
std::string FindProgramFile(const std::string& name);
// The settings file named after the executable ("ravenmoor.ini"), its fallback
// ("Ravenmoor.ini") and the protected defaults file, all in the program's folder.
std::string SettingsFileName();
std::string FallbackSettingsFileName();
std::string DefaultsSettingsFileName();

// ---- [VARIOUS] -------------------------------------------------------------------------------

// The largest table size in MB that every way of setting one takes (the settings file, -H,
// HASH and PAWNHASH, the UCI options); a size the machine's free memory cannot hold is still
// refused when the tables are made. Hash 0 is taken as 1 MB.
constexpr int MaxTableMegabytes = 1 << 20;

extern int Hash;                 // transposition table, MB
extern int PawnHash;             // pawn hash table, MB
// The search's threads: the main thread and Threads - 1 helpers sharing the hash table.
constexpr int MaxThreads = 64;
extern int Threads;
extern std::string TBPath;       // folder of the tablebase files
extern int TBCacheSize;          // tablebase cache, MB
extern bool OfferDraw;           // the engine may offer draws
extern bool AcceptDraw;          // the engine may accept draw offers
extern bool CastelingAfterEdit;  // after EDIT, castling rights follow from king and rook squares
extern bool MakeBeep;            // a BEL after every engine move (text mode only)
// `xboard` is the xboard flag of the interface mode itself (XboardMode, shell/channels.h).
// The engine profile's file name, relative to the program's folder (`Profile`); SAVE PROFILE and
// LOAD PROFILE replace it.
extern std::string ProfileFileName;
extern std::string DefaultLevel;  // time-control command applied at start-up: SD, ST or LEVEL
extern int MinMem;                // free physical memory required after allocation, MB, >= 1
extern bool AutoKibitz;           // send the thinking as kibitz/whisper on a chess server
extern int FiftyMovesRule;        // fifty-move rule in half-moves (the file holds moves)
extern bool feature_san;          // announce "feature san=1" to an xboard GUI
extern int OperatorTime;          // hundredths of a second reserved per move for the operator
// Milliseconds a move costs on the GUI's clock beyond the engine's own reading of it (the pipe,
// the GUI, the scheduler); the clock keeps them free of every move (ScaledTimeReserve).
extern int MoveOverhead;
constexpr int DefaultMoveOverhead = 10;
constexpr int HighestMoveOverhead = 5000;
// How many best lines of the root a search reports (MultiPV): 1 is the principal variation
// alone; more search the root once per line.
extern int MultiPv;
constexpr int HighestMultiPv = 64;
extern std::string PieceLetters;  // letters of pawn, knight, bishop, rook, queen, king
// The strength limit for people: off plays at full strength; on plays at about StrengthElo,
// within the range its calibration covers.
extern bool LimitStrength;
extern int StrengthElo;
constexpr int LowestStrengthElo = 725;
constexpr int HighestStrengthElo = 2125;
constexpr int DefaultStrengthElo = 1500;

// ---- [RESIGN] --------------------------------------------------------------------------------

extern int ResignValue;     // resign threshold in centipawns (the file holds pawns); 0 is off
extern int ResignCount;     // engine moves in a row beyond the threshold before resigning
extern bool ResignInBlitz;  // resigning allowed in blitz games

// ---- [LOG] -----------------------------------------------------------------------------------

extern int MaxLogNumber;    // highest log number before the numbering starts again at 1
extern bool AutoSavePGN;    // autosave finished games as PGN
extern bool AutoSaveList;   // autosave finished games as move lists
extern int NextGameNumber;  // number of the next saved game

// ---- [OUTPUT] --------------------------------------------------------------------------------

// The thinking-line selections, each named by its key.
struct OutputSelection {
    std::string Set;    // preset: DEFAULT, WINBOARD, ALL, NONE or USER
    int OutputFromPly;  // first depth that prints thinking lines
    int PVMaxLength;    // moves of the principal variation shown; 0 is all
    bool WhiteScore;    // scores from White's view instead of the engine's
    bool MoveNr;
    bool Pondermove;
    bool PV;
    bool Mate;
    bool Depth;
    bool BestMove;
    bool LastMove;
    bool FailHL;
    bool kNs;
    bool UsedTime;
    bool Nodes;
    bool TBHits;
    bool SearchMove;
};
extern OutputSelection OutputFlags;
extern std::string Notation;  // notation of moves in output: "SAN", "LAN" or "CN"

// Applies a thinking-line preset ("ALL", "NONE", "DEFAULT", "WINBOARD"; any other name acts as
// "DEFAULT"): sets Set to its name, PVMaxLength 0, OutputFromPly 5, Notation and the switches.
void ApplyOutputPreset(const std::string& preset);

// ---- [BOOK], [OPENING], [PGN] ----------------------------------------------------------------

extern std::string BookFileName;  // opening book file; "AUTO" searches the folder at start-up
extern bool UseBook;              // use the opening book
extern int BookLearning;          // book learning level, 0 is off

extern std::string WhiteBookMove;  // the engine's first move as White instead of the book
// White's first moves the engine has a fixed reply to, in file order; the keys are
// "BlackBookMoveOn_" + the move.
constexpr int BlackBookMoveCount = 20;
constexpr std::array<const char*, BlackBookMoveCount> BlackBookFirstMoves = {
    "a3", "b3", "c3", "d3", "e3", "f3", "g3",  "h3",  "a4",  "b4",
    "c4", "d4", "e4", "f4", "g4", "h4", "Na3", "Nc3", "Nf3", "Nh3"};
extern std::array<std::string, BlackBookMoveCount> BlackBookMoveOn;  // replies, same order

extern std::string Event;  // PGN Event tag
extern std::string Site;   // PGN Site tag
extern std::string Name;   // the opponent's name (NAME changes it)
extern bool WithEval;      // write evaluations into saved PGN games

// ---- Reading and writing ---------------------------------------------------------------------

// Every setting back to its built-in value (the xboard flag and the profile name included): the
// default column of the key table.
void ResetSettings();
// Reads the program settings file (its fallback when it does not exist), or in defaults mode
// the defaults file without TBPath, NextLogNumber and NextGameNumber. Missing keys and values
// that are not whole numbers keep the value in force.
void ReadSettings(bool defaultsMode);
// Writes the program settings file (SAVE INI: all keys off; SAVE INI ALL: on) or the defaults
// file (SAVE DEFAULTS), replacing keys in place. On failure one error line naming the file and
// false; the program goes on.
bool WriteSettings(bool defaultsMode, bool allKeys);
// Stores the number of the next run's log file; the held NextLogNumber stays the one in use.
bool AdvanceLogNumber();
// After UseLogfile changed (LOG ON, LOG OFF): off closes the log; on takes the next log number,
// opens its file when no log is open, and stores the number after it.
void AfterLogSwitch();
// The log goes on under another number (LOG n): while logging, the file of that number is
// started.
void RenumberLog(int number);

// The values of every key of the table, as SaveSettingValues found them.
struct SettingValues {
    std::vector<int> Numbers;  // numbers, switches and flags, in table order
    std::vector<std::string> Texts;
};
// What a run that fixes its own settings (BENCH) puts back afterwards.
SettingValues SaveSettingValues();
void RestoreSettingValues(const SettingValues& values);
// Stores the held NextGameNumber.
bool StoreGameNumber();
// Looks for the largest "*.<extension>" file in the current folder and reports on the GUI
// channel; the file name, or empty when none was found.
std::string FindBookFile(const std::string& extension);
