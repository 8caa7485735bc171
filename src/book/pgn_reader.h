#pragma once
// Reading PGN files game by game.
//
// A PgnReader walks a PGN file from the start (or from the byte offset of a game it reported
// earlier) and hands out one game per call: its tags, its move texts as written (SAN such as
// "Nf3", "exd5", "O-O", "e8=Q+"; move numbers, comments, variations, NAGs and the result token
// taken out), the result token that ended it and where in the file it began. It knows nothing of
// the board: playing the moves is the caller's business (see book/pgn_replay.h).
//
// What counts as a game:
//   - A game starts at a tag line: a line whose first non-blank character is "[". Anything
//     before it that is not a tag line (text, broken games, binary junk) is skipped; the number
//     of such non-blank lines is reported with the next game.
//   - The tag section runs until a line that is no tag line. Blank lines then lead to the move
//     text, which ends at its result token ("1-0", "0-1", "1/2-1/2", "1/2" or "*"; the rest of
//     that line is ignored), at a blank line, at a line that starts with "[" outside a comment
//     (the next game's tags: the game lacked its result), or at the end of the file.
//   - A game that ends without a result token has an empty Result.
//   - "{...}" and ";..." comments, "(...)" variations (nested), "$n" NAGs, "!"/"?" annotations,
//     "e.p." marks and lines starting with "%" are dropped. A "{...}" comment may hold blank
//     lines. A comment still open at a tag line after a blank line (the next game) or at the
//     end of the file, and a variation still open at a blank line or at the end of the file,
//     end the game there, and the game says so in Notes.
//   - A UTF-8 byte-order mark at the start of the file is skipped.
//
// Memory stays bounded whatever the file holds: the file is read through one fixed buffer, and a
// game keeps at most MaxTags tags (values up to MaxTagValueLength characters), MaxMoves move texts
// (each up to MaxMoveTextLength characters) and MaxNotes notes; lines of any length are fine.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct PgnTag {
    std::string Name;
    std::string Value;
};

struct PgnGame {
    std::uint64_t Offset = 0;  // byte offset of the game's first tag line in the file
    std::uint64_t Line = 0;    // its line number, counting from 1
    std::vector<PgnTag> Tags;  // in file order
    // Move texts in game order as written (a glued move number such as "12.e4" is taken off).
    std::vector<std::string> Moves;
    // "1-0", "0-1", "1/2-1/2", "1/2" or "*" as written, or "" when no result token ended it.
    std::string Result;
    // Non-blank lines that were no part of any game, skipped just before this game.
    std::uint64_t SkippedLines = 0;
    // What was wrong with the game's text and mended or dropped, one short phrase each
    // ("unterminated comment", "move text cut after 2048 moves", ...).
    std::vector<std::string> Notes;

    // The value of the first tag with this name (exact case), "" when there is none.
    const std::string& Tag(const std::string& name) const;
    void Clear();
};

class PgnReader {
public:
    static constexpr std::size_t MaxTags = 64;
    static constexpr std::size_t MaxTagValueLength = 1024;
    static constexpr std::size_t MaxMoves = 2048;
    static constexpr std::size_t MaxMoveTextLength = 32;
    static constexpr std::size_t MaxNotes = 8;

    PgnReader() = default;
    ~PgnReader();
    PgnReader(const PgnReader&) = delete;
    PgnReader& operator=(const PgnReader&) = delete;

    // Opens the file for reading from its start; false (with errno kept) when it cannot be.
    bool Open(const std::string& fileName);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    // Continues reading at a byte offset that Next reported as a game's Offset (and at the line
    // number reported with it, for the line numbers of later games); false when it cannot seek.
    bool Seek(std::uint64_t offset, std::uint64_t line = 1);

    // Reads the next game into `game`; false at the end of the file (or on a read error, see
    // ReadError) when no further game starts.
    bool Next(PgnGame& game);
    // Skips the next game without keeping its tags or moves; false when there is none.
    bool Skip();

    // Bytes read so far (the position in the file).
    std::uint64_t Position() const { return offset_; }
    // Set when reading the file failed (as opposed to reaching its end).
    bool ReadError() const { return readError_; }

private:
    int Peek();
    int Get();
    void SkipRestOfLine();
    void SkipBlanks();
    bool ReadGame(PgnGame* game);
    bool FindGameStart(PgnGame* game);
    void ReadTagLine(PgnGame* game);
    void ReadMoveText(PgnGame* game);
    void AddToken(PgnGame* game, std::string& token, bool& ended);
    static void AddNote(PgnGame* game, const std::string& note);
    bool Fill();

    std::FILE* file_ = nullptr;
    // Left uninitialised: fread fills what is read, and opening a small file should not clear
    // a megabyte first.
    std::unique_ptr<char[]> buffer_;
    std::size_t bufferPos_ = 0;
    std::size_t bufferEnd_ = 0;
    std::uint64_t offset_ = 0;  // file offset of buffer_[bufferPos_]
    std::uint64_t line_ = 1;    // line number at offset_
    bool atLineStart_ = true;
    bool readError_ = false;
    bool eof_ = false;
};
