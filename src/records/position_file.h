#pragma once
// Position files: the n-th position of a FEN or EPD file, the "bm" and "am" moves of an EPD
// record, and the loaded-file state that LOAD NEXT and LOAD PREV step through (test-suite runs
// and position checks share all of it).
//
// A position file holds one position a line; empty lines and lines starting with ";" are no
// positions. An EPD record is a FEN position (its first four fields) followed by operations;
// only "bm" (best moves) and "am" (avoid moves) are read, every other operation is ignored.

#include <string>

// The kinds of a loaded file.
enum class FileKind { None = 0, Fen = 1, Epd = 2, List = 3, Pgn = 4 };

// The file LOAD read last.
struct LoadedFileState {
    FileKind Kind = FileKind::None;
    std::string Name;          // the file name as the user gave it
    std::string PositionText;  // the last position line read
    int Number = 0;            // number of the current position or game (from 1)
    int LineNumber = 0;        // line of that position, every line counted
    bool EndOfFile = false;    // a LOAD NEXT ran past the last position or game
};
extern LoadedFileState LoadedFile;

// The standard SAN texts of the legal "bm" and "am" moves of the last EPD record read,
// separated by single blanks, in the order of the record.
extern std::string BestMoveList;
extern std::string AvoidMoveList;

// Forgets the loaded file (a new test run or check does this; SAVE and the autosave keep it, so
// LOAD NEXT goes on in the file after a save).
void ResetLoadedFile();

// `name` with "." + `extension` appended when its last path part holds no "."; trimmed.
std::string WithDefaultExtension(const std::string& name, const std::string& extension);
// A relative name is taken from the program's folder; an absolute one as it is.
std::string ProgramPath(const std::string& name);

// Sets up the n-th position (n below 1 counts as 1) of a FEN or EPD file through
// "setboard <line>" and, for EPD, reads its solutions. False when the file cannot be opened
// ("ERROR: " + errno + " (Can't open " + the name in double quotes) or has no n-th position
// ("end of file or position not found"); both on the GUI channel. A position that does not set
// up counts as found: its error stays in the FEN error reason.
bool LoadFilePosition(FileKind kind, const std::string& name, int n);

// The operand of an EPD operation: the text after " " + opcode + " " up to the next ";" (at
// most 255 characters), trimmed, after every double-quoted part of the record was removed.
std::string EpdOperand(const std::string& record, const std::string& opcode);
// Reads the "am" and "bm" moves of the record for the current position into AvoidMoveList and
// BestMoveList; unknown moves and moves not in standard SAN are warned about, a record
// without either operation is an error (FEN warning text and error reason, as the set-up's).
void ParseEpdSolutions(const std::string& record);
