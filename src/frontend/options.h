#pragma once
// The option commands: the commands that change a setting, an engine value or a thinking-line
// selection (ACCEPTDRAW, AUTOKIBITZ, AUTOSAVE, BEEP, BOOK, LOG, MOVEOVERHEAD, MULTIPV, NULL,
// OFFERDRAW, OUTPUT, PGN, PONDER, RESIGN, STRENGTH, TB, VALUE, SAVE PROFILE, LOAD PROFILE, SAVE
// DEFAULTS, DEFAULT).
// They share two rules, one for on/off switches and one for numbers with bounds, and answer on
// the console channel. None of them writes the program's settings file: SAVE INI does that
// (SAVE DEFAULTS writes the protected defaults files).

#include <string>

#include "frontend/command_line.h"

// The switch rule. A value word other than "", "ON" and "OFF" gets
// "Error (unknown command): " + commandText and changes nothing (false). An empty word toggles
// the switch; afterwards the message for its new state is written.
bool ApplySwitch(const std::string& commandText, const std::string& valueWord,
                 const std::string& onMessage, bool& flag, const std::string& offMessage);
// The number rule. A value text that is no whole number or lies outside lowest..highest gets
// "Error (unknown command or wrong value): " + commandText and changes nothing (false).
// Otherwise `message` with every "Xold" and "Xnew" replaced by the old and new value is
// written and the number stored.
bool ApplyNumber(const std::string& commandText, const std::string& valueText,
                 const std::string& message, int& variable, int lowest, int highest);

// The handlers of the command rows, in the order of the command table.
void CmdAcceptDraw(const CommandLine& line);
void CmdAutoKibitz(const CommandLine& line);
void CmdAutoSave(const CommandLine& line);
void CmdBeep(const CommandLine& line);
void CmdBook(const CommandLine& line);
void CmdLoadProfile(const CommandLine& line);
void CmdLog(const CommandLine& line);
// MOVEOVERHEAD ms: the move overhead of the clock (the settings key MoveOverhead, the UCI option
// Move Overhead), 0 to 5000 milliseconds.
void CmdMoveOverhead(const CommandLine& line);
// MULTIPV n: how many best lines the search reports (the settings key and UCI option MultiPV),
// 1 to 64.
void CmdMultiPv(const CommandLine& line);
void CmdNull(const CommandLine& line);
// STRENGTH [ON|OFF] and STRENGTH ELO n: the strength limit (the settings keys LimitStrength and
// StrengthElo, the UCI options UCI_LimitStrength and UCI_Elo).
void CmdStrength(const CommandLine& line);
void CmdOfferDraw(const CommandLine& line);
void CmdOutput(const CommandLine& line);
void CmdPgn(const CommandLine& line);
void CmdPonder(const CommandLine& line);
void CmdResign(const CommandLine& line);
void CmdSaveProfile(const CommandLine& line);
// SAVE DEFAULTS: the defaults settings file and profile, confirmed only when both were written.
void CmdSaveDefaults(const CommandLine& line);
// DEFAULT: the defaults settings file, then the defaults profile.
void CmdDefault(const CommandLine& line);
void CmdValue(const CommandLine& line);
void CmdTablebase(const CommandLine& line);

// LOG and BOOK for a line given in upper case ("LOG ON", "BOOK OFF"); the UCI options
// LogFile and OwnBook use them.
void LogCommand(const std::string& upperLine);
void BookCommand(const std::string& upperLine);
// BOOK NAME for a whole file name, blanks and case kept (the xboard option "Book file").
void BookFileCommand(const std::string& name);
