/*
 * Turns the words of an option command into a changed global setting and a console reply. Most
 * handlers pick their words out of the line and pass them to ApplySwitch or ApplyNumber, which
 * check the word, store the result and confirm it; a refused word leaves the setting as it was.
 * VALUE and OUTPUT look their word up in tables, while BOOK and LOG share their routines with
 * callers that hold just a line of text. Where something depends on a setting, such as the open
 * book, the log file, the lazy margins or the tablebases, the follow-up call comes after the new
 * value is stored, and that order has to stay.
 */
#include "frontend/options.h"

#include <climits>
#include <cstdint>

#include "board/position.h"
#include "book/book_file.h"
#include "book/book_learning.h"
#include "book/book_probe.h"
#include "params/parameters.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "shell/text.h"
#include "tablebase/tablebases.h"

// ---- Types -----------------------------------------------------------------------------------

namespace {

// One engine value of VALUE: the word that names it, the value, its bounds, the confirmation
// (Xold and Xnew are filled in) and whether the lazy-evaluation margins depend on it.
struct ValueRow {
    // Compared with the upper-case second word of the line, so it must be written in upper case.
    const char* Word;
    // Points at the live engine variable, so an accepted number takes effect there without a
    // further copy.
    std::int32_t* Value;
    // Both bounds are themselves allowed values.
    int Lowest;
    int Highest;
    const char* Message;
    bool LazyMargins;
};

// CmdValue takes the first row whose word matches, so words must be unique, and DEFAULT is taken
// before the table is searched. With a pawn value of 100, "VALUE PAWN 120" stores 120 and answers
// "pawn value changed from 100 to 120"; "VALUE PAWN 1001" is refused.
const ValueRow ValueRows[] = {
    {"PAWN", &PawnValue, 1, 1000, "pawn value changed from Xold to Xnew", false},
    {"KNIGHT", &KnightValue, 1, 1000, "knight value changed from Xold to Xnew", false},
    {"BISHOP", &BishopValue, 1, 1000, "bishop value changed from Xold to Xnew", false},
    {"ROOK", &RookValue, 1, 1000, "rook value changed from Xold to Xnew", false},
    {"QUEEN", &QueenValue, 1, 1000, "queen value changed from Xold to Xnew", false},
    {"DRAW", &DrawValue, -255, 255, "draw value changed from Xold to Xnew", false},
    {"ENDGAME", &EndgameValue, 1, 10000, "endgame value changed from Xold to Xnew", false},
    {"EXT", &MaxExtensions, 3, 128, "max. extensions changed from Xold to Xnew", false},
    {"PVBONUS", &BonusPV, 1, 1000, "pv bonus from Xold to Xnew", false},
    {"KILLER1", &BonusKiller1, 1, 1000, "killer1 bonus changed from Xold to Xnew", false},
    {"KILLER2", &BonusKiller2, 1, 1000, "killer2 bonus changed from Xold to Xnew", false},
    {"LAZYEVALMG", &LazyEvalMG, 1, 1000, "lazy eval middlegame changed from Xold to Xnew", true},
    {"LAZYEVALEG", &LazyEvalEG, 1, 1000, "lazy eval endgame changed from Xold to Xnew", true},
    {"EFM", &Extd_Futil_Margin, 1, INT_MAX, "extended futil margin changed from Xold to Xnew",
     false},
    {"FM", &Futil_Margin, 1, INT_MAX, "futil margin changed from Xold to Xnew", false},
    {"RM", &Razor_Margin, 1, INT_MAX, "razor margin changed from Xold to Xnew", false},
    {"AFTERMATE", &PlysAfterMate, 0, INT_MAX, "plys after mate changed from Xold to Xnew", false},
    {"ROOT1", &AbortBy1RootMove, 2, INT_MAX,
     "abort search by one root move changed from Xold to Xnew", false},
};

// One on/off selection of OUTPUT: the word that names it, the selection and its two replies.
struct OutputSwitchRow {
    const char* Word;
    // A pointer to a member names the field without an object; CmdOutput combines it with
    // OutputFlags. It fits bool members alone, which is why LENGTH and PLY are handled outside
    // this table.
    bool OutputSelection::*Selection;
    const char* OnMessage;
    const char* OffMessage;
};

// A word used here must not also be a preset word, because the presets are searched first. For
// WHITE, off does not hide the score but selects the other point of view.
const OutputSwitchRow OutputSwitchRows[] = {
    {"BM", &OutputSelection::BestMove, "show best move enabled", "show best move disabled"},
    {"DEPTH", &OutputSelection::Depth, "show depth enabled", "show depth disabled"},
    {"FAIL", &OutputSelection::FailHL, "show fail high/low enabled", "show fail high/low disabled"},
    {"LM", &OutputSelection::LastMove, "show last move enabled", "show last move disabled"},
    {"MATE", &OutputSelection::Mate, "show mate in x enabled", "show mate in x disabled"},
    {"MNO", &OutputSelection::MoveNr, "show move number enabled", "show move number disabled"},
    {"NODES", &OutputSelection::Nodes, "show nodes enabled", "show nodes disabled"},
    {"NPS", &OutputSelection::kNs, "show kN/s enabled", "show kN/s disabled"},
    {"PMOVE", &OutputSelection::Pondermove, "show ponder move enabled",
     "show ponder move disabled"},
    {"PV", &OutputSelection::PV, "show pricipal variation enabled",
     "show pricipal variation disabled"},
    {"SM", &OutputSelection::SearchMove, "show search move enabled", "show search move disabled"},
    {"TB", &OutputSelection::TBHits, "show table base hits enabled",
     "show table base hits disabled"},
    {"TIME", &OutputSelection::UsedTime, "show search time enabled", "show search time disabled"},
    {"WHITE", &OutputSelection::WhiteScore, "show eval from white side",
     "show eval from the engines side"},
};

// The presets of OUTPUT and their replies.
struct OutputPresetRow {
    const char* Word;
    // The name handed to ApplyOutputPreset. It is kept apart from Word so that two words can lead
    // to one preset.
    const char* Preset;
    const char* Reply;
};

// The row with the empty word makes a bare OUTPUT act like OUTPUT ALL, instead of toggling as the
// on/off commands do.
const OutputPresetRow OutputPresetRows[] = {
    {"", "ALL", "all outputs enabled and notation set to SAN"},
    {"ALL", "ALL", "all outputs enabled and notation set to SAN"},
    {"NONE", "NONE", "all outputs disables"},
    {"DEFAULT", "DEFAULT", "output string set to default for each GUI"},
    {"WINBOARD", "WINBOARD", "output string set to Winboard default"},
};

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// Words count from 1, and word 1 is the command itself, so the first argument is word 2.
std::string UpperWord(const CommandLine& line, int k) { return Word(line.Upper, k); }

// The file name of SAVE PROFILE and LOAD PROFILE: the received line from its 14th character on.
std::string ProfileCommandName(const CommandLine& line) {
    // "SAVE PROFILE " and "LOAD PROFILE " are both 13 characters long, so one offset serves both.
    // Cutting by position keeps blanks inside a name, and the received line keeps its case. The
    // length test is needed because substr throws when the start lies beyond the end.
    return line.Received.size() > 13 ? TrimBlanks(line.Received.substr(13)) : "";
}

// Whether a word is meant as a number (a digit, or a sign and a digit): LOG and AUTOSAVE take
// either a switch word or a number, and a word like "12x" is a bad number, not a bad switch.
bool LooksLikeNumber(const std::string& word) {
    // A sign moves the test to the next character: "-5" counts as a number, while a lone "-" fails
    // the length check below and is treated as a switch word.
    size_t at = (!word.empty() && (word[0] == '-' || word[0] == '+')) ? 1 : 0;
    return at < word.size() && word[at] >= '0' && word[at] <= '9';
}

// The empty word belongs here because it asks for the toggle.
bool IsSwitchWord(const std::string& word) { return word.empty() || word == "ON" || word == "OFF"; }

// The text to be replaced must not be empty, since find would then match at every position.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& by) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text cannot be replaced again without end.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
        text.replace(at, what.size(), by);
    return text;
}

// The number rule on a 32-bit engine value.
bool ApplyNumber32(const std::string& commandText, const std::string& valueText,
                   const std::string& message, std::int32_t& variable, int lowest, int highest) {
    // ApplyNumber needs a reference to int, which std::int32_t need not be, so the value travels
    // through a copy. After a refusal the copy still holds the old value, and writing it back
    // changes nothing.
    int value = variable;
    bool changed = ApplyNumber(commandText, valueText, message, value, lowest, highest);
    variable = value;
    return changed;
}

// After the log switch: a log that is wanted is opened under a fresh number, one that is not
// wanted is closed.
// BOOK ON, OFF or the toggle.
void BookSwitch(const std::string& upperLine, const std::string& valueWord) {
    // Checked before anything is touched: a wrong word neither flips the switch nor closes the
    // book.
    if (!IsSwitchWord(valueWord)) {
        ConsoleLine("Error (unknown command): " + upperLine);
        return;
    }
    UseBook = valueWord.empty() ? !UseBook : valueWord == "ON";
    if (UseBook) {
        // A book that is already open is kept; OpenBook runs just when none is.
        if (BookOpen || OpenBook()) {
            ConsoleLine("opening book is enabled");
            return;
        }
        // The switch is taken back, so UseBook does not stay on without an open book.
        UseBook = false;
        ConsoleLine("can't open book file - opening book disabled");
        return;
    }
    CloseBook();
    ConsoleLine("opening book disabled");
}

// BOOK NAME: the name keeps its case, because file names on this system are case-sensitive.
void BookName(const std::string& name, const std::string& upperLine) {
    if (name.empty()) {
        ConsoleLine("Error (missing book file name): " + upperLine);
        return;
    }
    // The name is stored and the former book closed before OpenBook, which takes no argument.
    // Naming a book also switches its use on, even if it was off. If opening fails, the new name
    // stays and the former book is not opened again.
    BookFileName = name;
    UseBook = true;
    CloseBook();
    if (OpenBook()) {
        ConsoleLine("new opening book loaded");
        return;
    }
    UseBook = false;
    ConsoleLine("can't open book file - opening book disabled");
}

// The line comes in two forms: the upper-case one for finding the subcommand, for numbers and for
// error texts, the received one just for the file name.
void BookLine(const std::string& receivedLine, const std::string& upperLine) {
    const std::string sub = Word(upperLine, 2);
    const std::string value = Word(upperLine, 3);
    if (IsSwitchWord(sub)) {
        BookSwitch(upperLine, sub);
    } else if (sub == "NAME") {
        // Takes the third word of the line; BookFileCommand is the way in for a name that contains
        // blanks.
        BookName(GetWord(receivedLine, ' ', 3), upperLine);
    } else if (sub == "DEPTH") {
        ApplyNumber32(upperLine, value, "look into opening book until half move: Xnew", BookDepth,
                      1, 52);
    } else if (sub == "LEARN") {
        // Learning switched on while the book is open starts with its files at once.
        if (ApplyNumber(upperLine, value, "book learning changed from Xold to Xnew", BookLearning,
                        1, 3) &&
            BookOpen)
            OpenLearningFiles();
    } else if (sub == "VAL") {
        ApplyNumber32(upperLine, value, "book value changed from Xold to Xnew", BookValue, 0, 100);
    } else {
        ConsoleLine("Error (unknown command): " + upperLine);
    }
}

// AUTOSAVE PGN / AUTOSAVE LIST: a bad switch word counts as a wrong value here.
void AutoSaveOne(const std::string& argument, const std::string& valueWord, bool& flag,
                 const std::string& what) {
    // ApplySwitch would refuse the word too, but with its "unknown command" text; testing here
    // first gives the other reply. Past this point ApplySwitch cannot refuse.
    if (!IsSwitchWord(valueWord)) {
        ConsoleLine("Error (unknown command or wrong value): AUTOSAVE " + argument);
        return;
    }
    ApplySwitch("AUTOSAVE " + argument, valueWord, "auto save " + what + " enabled", flag,
                "auto save " + what + " disabled");
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

bool ApplySwitch(const std::string& commandText, const std::string& valueWord,
                 const std::string& onMessage, bool& flag, const std::string& offMessage) {
    if (!IsSwitchWord(valueWord)) {
        ConsoleLine("Error (unknown command): " + commandText);
        return false;
    }
    // True as the result means that the word was accepted, not that the state changed: "ON" for a
    // switch that is already on confirms again and returns true. Callers hang their follow-up work
    // on this.
    flag = valueWord.empty() ? !flag : valueWord == "ON";
    ConsoleLine(flag ? onMessage : offMessage);
    return true;
}

bool ApplyNumber(const std::string& commandText, const std::string& valueText,
                 const std::string& message, int& variable, int lowest, int highest) {
    int value = 0;
    // The conversion must come first, as the bounds are compared with the number it delivers.
    if (!TextToInt(valueText, value) || value < lowest || value > highest) {
        ConsoleLine("Error (unknown command or wrong value): " + commandText);
        return false;
    }
    // The reply is built while the variable still holds the old number; storing first would show
    // the new one twice. For a move overhead of 100 and the text "200" it reads "move overhead
    // changed from 100 to 200 ms".
    std::string reply = ReplaceAll(message, "Xold", std::to_string(variable));
    ConsoleLine(ReplaceAll(reply, "Xnew", std::to_string(value)));
    variable = value;
    return true;
}

// The draw switches the help pages and INFO describe; the draw rules read the settings.
void CmdAcceptDraw(const CommandLine& line) {
    // The error text is rebuilt from the command and this one word, so further words on the line
    // are ignored and not repeated in it.
    const std::string value = UpperWord(line, 2);
    ApplySwitch("ACCEPTDRAW " + value, value, "accept draw enabled", AcceptDraw,
                "accept draw disabled");
}

void CmdAutoKibitz(const CommandLine& line) {
    const std::string value = UpperWord(line, 2);
    ApplySwitch("AUTOKIBITZ " + value, value, "autokibitz enabled", AutoKibitz,
                "autokibitz disabled");
}

void CmdAutoSave(const CommandLine& line) {
    // "AUTOSAVE " takes 9 characters, so the argument begins at the 10th. Words are counted within
    // the argument from here on: PGN is word 1 and its ON or OFF word 2.
    const std::string argument = TrimText(RestFrom(line.Upper, 10));
    const std::string first = Word(argument, 1);
    if (first == "PGN") {
        AutoSaveOne(argument, Word(argument, 2), AutoSavePGN, "PGN");
    } else if (first == "LIST") {
        AutoSaveOne(argument, Word(argument, 2), AutoSaveList, "list");
    } else if (LooksLikeNumber(first)) {
        ApplyNumber("AUTOSAVE " + argument, first, "last game number changed from Xold to Xnew",
                    NextGameNumber, 1, INT_MAX);
    } else if (ApplySwitch("AUTOSAVE " + argument, first, "auto save PGN and list enabled",
                           AutoSavePGN, "auto save PGN and list disabled")) {
        // The switch rule worked on the PGN flag alone; the list flag follows it. With PGN on and
        // the list off, a bare AUTOSAVE therefore turns both off.
        AutoSaveList = AutoSavePGN;
    }
}

void CmdBeep(const CommandLine& line) {
    const std::string value = UpperWord(line, 2);
    ApplySwitch("BEEP " + value, value, "beep enabled", MakeBeep, "beep disabled");
}

void CmdBook(const CommandLine& line) { BookLine(line.Received, line.Upper); }

// A profile found nowhere has said so and reset the values: it was not loaded.
void CmdLoadProfile(const CommandLine& line) {
    bool found = false;
    // The call fills in the flag that the second operand reads, so the order of the two matters.
    if (LoadProfileFrom(ProfileCommandName(line), &found) && found)
        ConsoleLine("profile load from " + ProfileFileName);
}

void CmdLog(const CommandLine& line) { LogCommand(line.Upper); }

void CmdMoveOverhead(const CommandLine& line) {
    ApplyNumber(line.Upper, UpperWord(line, 2), "move overhead changed from Xold to Xnew ms",
                MoveOverhead, 0, HighestMoveOverhead);
}

void CmdMultiPv(const CommandLine& line) {
    ApplyNumber(line.Upper, UpperWord(line, 2), "multipv changed from Xold to Xnew lines", MultiPv,
                1, HighestMultiPv);
}

void CmdNull(const CommandLine& line) {
    const std::string value = UpperWord(line, 2);
    ApplySwitch("NULL " + value, value, "nullmove enabled", UseNullmove, "nullmove disabled");
}

void CmdStrength(const CommandLine& line) {
    const std::string value = UpperWord(line, 2);
    // ELO has to be caught before the switch rule, which knows just ON, OFF and the empty word.
    // Setting the number leaves LimitStrength as it is.
    if (value == "ELO") {
        ApplyNumber(line.Upper, UpperWord(line, 3), "strength limit changed from Xold to Xnew Elo",
                    StrengthElo, LowestStrengthElo, HighestStrengthElo);
        return;
    }
    ApplySwitch("STRENGTH " + value, value,
                "strength limit enabled (about " + std::to_string(StrengthElo) + " Elo)",
                LimitStrength, "strength limit disabled (full strength)");
}

void CmdOfferDraw(const CommandLine& line) {
    const std::string value = UpperWord(line, 2);
    ApplySwitch("OFFERDRAW " + value, value, "offer draw enabled", OfferDraw,
                "offer draw disabled");
}

void CmdOutput(const CommandLine& line) {
    // Marks the selection as the user's own before the word is examined, so that ApplyOutputPreset
    // runs after this assignment and not before it.
    OutputFlags.Set = "USER";
    const std::string word = UpperWord(line, 2);
    const std::string value = UpperWord(line, 3);
    for (const OutputPresetRow& row : OutputPresetRows) {
        if (word != row.Word) continue;
        ApplyOutputPreset(row.Preset);
        ConsoleLine(row.Reply);
        return;
    }
    for (const OutputSwitchRow& row : OutputSwitchRows) {
        if (word != row.Word) continue;
        // The member pointer yields a reference to the flag inside OutputFlags, which ApplySwitch
        // then changes in place.
        ApplySwitch(line.Upper, value, row.OnMessage, OutputFlags.*row.Selection, row.OffMessage);
        return;
    }
    if (word == "LENGTH")
        ApplyNumber(line.Upper, value, "max. pv length changed from Xold to Xnew",
                    OutputFlags.PVMaxLength, 0, 200);
    else if (word == "PLY")
        ApplyNumber(line.Upper, value, "show output from ply Xnew", OutputFlags.OutputFromPly, 0,
                    200);
    else
        ConsoleLine("Error (unknown command): " + line.Upper);
}

void CmdPgn(const CommandLine& line) {
    const std::string sub = UpperWord(line, 2);
    const std::string value = UpperWord(line, 3);
    if (sub == "EVAL") {
        ApplySwitch(line.Upper, value, "save evaluations in PGN enabled", WithEval,
                    "save evaluations in PGN disabled");
    } else if (sub == "EVENT") {
        // A question mark is the PGN convention for an unknown tag value.
        Event = value.empty() ? "?" : value;
        ConsoleLine("event is set to \"" + Event + "\"");
    } else if (sub == "SITE") {
        Site = value.empty() ? "?" : value;
    } else {
        ConsoleLine("Error (unknown command): " + line.Received);
    }
}

void CmdPonder(const CommandLine& line) {
    const std::string value = UpperWord(line, 2);
    // The setting is stored as "disabled" while the switch rule and its messages speak of
    // "enabled", so the rule works on an inverted copy. With PonderingDisabled true the copy is
    // false; a bare PONDER turns it true, and PonderingDisabled becomes false.
    bool pondering = !PonderingDisabled;
    ApplySwitch("PONDER " + value, value, "entering ponder mode enabled", pondering,
                "entering ponder mode disabled");
    // Also runs after a refused word; the copy is then unchanged and the same setting is written
    // back.
    PonderingDisabled = !pondering;
}

void CmdResign(const CommandLine& line) {
    const std::string sub = UpperWord(line, 2);
    const std::string value = UpperWord(line, 3);
    // Unlike the on/off commands, RESIGN has no toggle: a missing subcommand ends in the error
    // branch, and so does ON.
    if (sub == "COUNT") {
        ApplyNumber(line.Upper, value, "resign count changed from Xold to Xnew", ResignCount, 3,
                    INT_MAX);
    } else if (sub == "VALUE") {
        ApplyNumber(line.Upper, value, "resign value changed from Xold to Xnew", ResignValue, 700,
                    INT_MAX);
    } else if (sub == "OFF") {
        // Zero stands for switched off. RESIGN VALUE accepts nothing below 700, so it cannot
        // produce this state by itself, and an accepted value ends it.
        ResignValue = 0;
        ConsoleLine("resign disabled");
    } else {
        ConsoleLine("Error (unknown command): " + line.Upper);
    }
}

void CmdSaveProfile(const CommandLine& line) {
    if (SaveProfileAs(ProfileCommandName(line))) ConsoleLine("profile saved to " + ProfileFileName);
}

void CmdSaveDefaults(const CommandLine&) {
    if (SaveDefaults()) ConsoleLine("default values saved");
}

void CmdDefault(const CommandLine&) {
    if (LoadDefaults())
        ConsoleLine("all values set to default values (exceptions: tb,hash and book name)");
}

void CmdValue(const CommandLine& line) {
    const std::string word = UpperWord(line, 2);
    if (word == "DEFAULT") {
        // The margins are derived from the engine values, so they are set again after the reset,
        // not before.
        ValueDefaultReset();
        SetLazyMargins();
        ConsoleLine("engine values set to default values");
        return;
    }
    for (const ValueRow& row : ValueRows) {
        if (word != row.Word) continue;
        // The margins are recomputed just for an accepted number and a row that asks for it; the
        // && also ensures that the new value is already stored by then.
        if (ApplyNumber32(line.Upper, UpperWord(line, 3), row.Message, *row.Value, row.Lowest,
                          row.Highest) &&
            row.LazyMargins)
            SetLazyMargins();
        // Leaves after the matching row even if the number was refused, as ApplyNumber has already
        // written the error.
        return;
    }
    ConsoleLine("Error (unknown command): " + line.Upper);
}

void CmdTablebase(const CommandLine& line) {
    const std::string sub = UpperWord(line, 2);
    if (sub == "CACHE") {
        ApplyNumber(line.Received, Word(line.Received, 3),
                    "table base cache size changed from Xold to Xnew", TBCacheSize, 1, 64);
        ResizeTablebaseCache();
    } else if (sub == "PATH") {
        // Read from the received line, because a path must keep its case. It is stored before
        // SetupTablebases, which takes no argument.
        TBPath = Word(line.Received, 3);
        ConsoleLine("new table base path: \"" + TBPath + "\"");
        SetupTablebases();
    }
}

void LogCommand(const std::string& upperLine) {
    // "LOG " takes 4 characters, so the argument starts at the 5th; it serves just for the error
    // texts.
    const std::string argument = RestFrom(upperLine, 5);
    const std::string value = Word(upperLine, 2);
    if (value == "MAX") {
        ApplyNumber(upperLine, Word(upperLine, 3), "max. log file number changed from Xold to Xnew",
                    MaxLogNumber, 1, INT_MAX);
    } else if (LooksLikeNumber(value)) {
        // ApplyNumber changes a copy here, and an accepted number is handed to RenumberLog.
        // NextLogNumber itself is not assigned in this routine.
        int number = NextLogNumber;
        if (ApplyNumber("LOG " + argument, value, "last log file number changed from Xold to Xnew",
                        number, 1, INT_MAX))
            RenumberLog(number);
    } else if (ApplySwitch("LOG " + argument, value, "use log file enabled", UseLogfile,
                           "use log file disabled")) {
        // Runs after each accepted switch word, even if the state stayed the same, and is skipped
        // after a refused one.
        AfterLogSwitch();
    }
}

void BookCommand(const std::string& upperLine) { BookLine(upperLine, upperLine); }

void BookFileCommand(const std::string& name) {
    // The name goes to BookName whole instead of being cut out of a line, which keeps blanks
    // inside it. The second argument matters just when the name is empty: the error then ends in
    // "BOOK NAME".
    BookName(TrimBlanks(name), UpperCase(TrimText("BOOK NAME " + name)));
}
