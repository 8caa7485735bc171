#include "book/pgn_reader.h"

#include <sys/types.h>

#include <cerrno>
#include <cstring>

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr std::size_t BufferSize = 1 << 20;

// Tag returns a reference, so the answer for a missing tag must be an object that outlives the
// call.
const std::string NoTag;

// ---- Private helpers -------------------------------------------------------------------------

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(int c) { return c >= '0' && c <= '9'; }

bool IsResultToken(const std::string& token) {
    return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "1/2" || token == "*";
}

}  // namespace

// ---- Public routines: PgnGame ----------------------------------------------------------------

const std::string& PgnGame::Tag(const std::string& name) const {
    for (const PgnTag& tag : Tags)
        if (tag.Name == name) return tag.Value;
    return NoTag;
}

void PgnGame::Clear() {
    Offset = Line = SkippedLines = 0;
    Tags.clear();
    Moves.clear();
    Result.clear();
    Notes.clear();
}

// ---- Public routines: PgnReader --------------------------------------------------------------

PgnReader::~PgnReader() { Close(); }

bool PgnReader::Open(const std::string& fileName) {
    Close();
    file_ = std::fopen(fileName.c_str(), "rb");
    if (file_ == nullptr) return false;
    // The buffer survives Close and is reused by the next Open. Seek then resets the position,
    // line and end-of-file state that Close leaves as it was.
    if (!buffer_) buffer_.reset(new char[BufferSize]);
    return Seek(0, 1);
}

void PgnReader::Close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    bufferPos_ = bufferEnd_ = 0;
}

bool PgnReader::Seek(std::uint64_t offset, std::uint64_t line) {
    if (file_ == nullptr) return false;
    if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    // Dropping the buffered bytes makes the next Peek read from the new place.
    bufferPos_ = bufferEnd_ = 0;
    offset_ = offset;
    line_ = line;
    // Taken for granted, not checked: the offset must be the start of a line, as a reported game
    // Offset is.
    atLineStart_ = true;
    readError_ = eof_ = false;
    return true;
}

bool PgnReader::Next(PgnGame& game) {
    // Cleared first, so a failed call leaves an empty game and not the previous one.
    game.Clear();
    return ReadGame(&game);
}

// The same parse as Next, so both agree on where each game ends.
bool PgnReader::Skip() { return ReadGame(nullptr); }

// ---- Public routines: PgnReader's private steps ----------------------------------------------

inline int PgnReader::Peek() {
    if (bufferPos_ == bufferEnd_ && !Fill()) return EOF;
    // The cast keeps a 0xFF byte from being mistaken for EOF, which is negative.
    return static_cast<unsigned char>(buffer_[bufferPos_]);
}

inline int PgnReader::Get() {
    int c = Peek();
    if (c == EOF) return EOF;
    ++bufferPos_;
    ++offset_;
    // True only directly after a line feed; skipping even one blank clears it.
    atLineStart_ = c == '\n';
    if (atLineStart_) ++line_;
    return c;
}

void PgnReader::SkipRestOfLine() {
    for (;;) {
        // Whole stretches of the buffer at once: junk lines can be very long.
        if (bufferPos_ == bufferEnd_ && !Fill()) return;
        const char* start = buffer_.get() + bufferPos_;
        const void* newline = std::memchr(start, '\n', bufferEnd_ - bufferPos_);
        if (newline == nullptr) {
            offset_ += bufferEnd_ - bufferPos_;
            bufferPos_ = bufferEnd_;
            atLineStart_ = false;
            continue;
        }
        const std::size_t length = static_cast<const char*>(newline) - start;
        bufferPos_ += length;
        offset_ += length;
        // Taken through Get so that the line number and atLineStart_ are updated; the jump above
        // moved only the offsets.
        Get();  // the line feed
        return;
    }
}

void PgnReader::SkipBlanks() {
    while (IsBlank(Peek())) Get();
}

bool PgnReader::ReadGame(PgnGame* game) {
    // The only way to return false: once a tag line is found the call succeeds, even for a game
    // without moves.
    if (file_ == nullptr || !FindGameStart(game)) return false;
    // The tag section.
    for (;;) {
        ReadTagLine(game);
        SkipBlanks();
        const int c = Peek();
        if (c == '[') continue;
        if (c == '%') {
            SkipRestOfLine();
            continue;
        }
        break;
    }
    // Blank lines between the tags and the move text; a tag line next means a game without
    // moves.
    for (;;) {
        const int c = Peek();
        if (c == EOF || c == '[') return true;
        if (c != '\n') break;
        Get();
        SkipBlanks();
    }
    ReadMoveText(game);
    return true;
}

// Skips everything up to the next tag line; the reader then stands on its "[".
bool PgnReader::FindGameStart(PgnGame* game) {
    std::uint64_t skipped = 0;
    for (;;) {
        if (!atLineStart_) SkipRestOfLine();
        const std::uint64_t lineOffset = offset_, lineNumber = line_;
        SkipBlanks();
        // A UTF-8 byte-order mark (editors on some systems write one at the start of a file, and
        // joined files keep theirs) is no part of the line: left there, it hides a tag line.
        if (Peek() == 0xEF) {
            Get();
            if (Peek() != 0xBB || (Get(), Peek() != 0xBF)) {
                ++skipped;  // a line that only starts like one
                SkipRestOfLine();
                continue;
            }
            Get();
            SkipBlanks();
        }
        const int c = Peek();
        if (c == EOF) return false;
        if (c == '\n') {
            Get();
            continue;
        }
        if (c == '[') {
            if (game != nullptr) {
                game->Offset = lineOffset;
                game->Line = lineNumber;
                game->SkippedLines = skipped;
            }
            return true;
        }
        if (c != '%') ++skipped;  // "%" lines are the format's own escape, not junk
        SkipRestOfLine();
    }
}

// Reads one tag line from its "[" to the end of the line: [Name "value"], with the escapes
// backslash-quote and backslash-backslash in the value. Anything else on the line is ignored.
void PgnReader::ReadTagLine(PgnGame* game) {
    Get();  // "["
    std::string name, value;
    SkipBlanks();
    for (int c = Peek(); c != EOF && c != '\n' && !IsBlank(c) && c != '"' && c != ']'; c = Peek()) {
        Get();
        // Characters past the limit are still consumed, so the parser stays in step with the line.
        if (name.size() < 64) name += static_cast<char>(c);
    }
    SkipBlanks();
    // Stays true until the closing quote is found; if it is still true after the loop, the line
    // ended inside the value.
    bool quoted = Peek() == '"';
    if (quoted) {
        Get();
        for (int c = Peek(); c != EOF && c != '\n'; c = Peek()) {
            Get();
            if (c == '"') {
                quoted = false;
                break;
            }
            // Only a quote or a second backslash is unescaped: a\"b becomes a"b, while a backslash
            // before another character stays as it is.
            if (c == '\\' && (Peek() == '"' || Peek() == '\\')) c = Get();
            if (value.size() < MaxTagValueLength) value += static_cast<char>(c);
        }
        if (quoted) AddNote(game, "unterminated tag value");
    }
    if (!atLineStart_) SkipRestOfLine();
    if (game == nullptr || name.empty()) return;
    // An unterminated value runs to the line feed and picks up the carriage return of a CR LF
    // ending.
    if (!value.empty() && value.back() == '\r') value.pop_back();
    if (game->Tags.size() < MaxTags)
        game->Tags.push_back({name, value});
    else
        AddNote(game, "tags after the " + std::to_string(MaxTags) + "th ignored");
}

// Reads the move text up to its end (see the header for what ends it).
void PgnReader::ReadMoveText(PgnGame* game) {
    std::string token;
    int depth = 0;  // open variations
    bool inComment = false, ended = false;
    // A comment may hold blank lines; one still open at a tag line after such a blank line was
    // never closed, and that line starts the next game.
    bool blankInComment = false;
    while (!ended) {
        if (atLineStart_) {
            AddToken(game, token, ended);
            if (ended) break;
            SkipBlanks();
            const int first = Peek();
            if (first == '\n' && inComment) {
                Get();
                blankInComment = true;
                continue;
            }
            if (first == EOF || first == '\n' || (inComment && blankInComment && first == '[')) {
                if (inComment) AddNote(game, "unterminated comment");
                if (depth > 0) AddNote(game, "unterminated variation");
                if (first == '\n') Get();
                break;
            }
            if (!inComment && first == '[') {
                AddNote(game, "no result before the next game");
                break;  // the next game's tags: left for the next call
            }
            if (first == '%') {
                SkipRestOfLine();
                continue;
            }
        }
        const int c = Get();
        if (c == EOF) {
            AddToken(game, token, ended);
            if (inComment) AddNote(game, "unterminated comment");
            if (depth > 0) AddNote(game, "unterminated variation");
            break;
        }
        if (inComment) {
            if (c == '}') inComment = blankInComment = false;
            continue;
        }
        const bool delimiter = c == '\n' || IsBlank(c) || c == '{' || c == '}' || c == ';' ||
                               c == '(' || c == ')' || c == '$' || c == '[' || c == ']';
        if (!delimiter) {
            if (token.size() <= MaxMoveTextLength) token += static_cast<char>(c);
            continue;
        }
        if (depth == 0)
            AddToken(game, token, ended);
        else
            token.clear();
        if (ended) break;
        switch (c) {
            case '{':
                inComment = true;
                break;
            case ';':
                if (!atLineStart_) SkipRestOfLine();
                break;
            case '(':
                ++depth;
                break;
            case ')':
                if (depth > 0) --depth;
                break;
            case '$':
                while (IsDigit(Peek())) Get();
                break;
            default:
                break;
        }
    }
    // Whatever follows the result on its line belongs to no game.
    if (ended && !atLineStart_) SkipRestOfLine();
}

void PgnReader::AddToken(PgnGame* game, std::string& token, bool& ended) {
    if (token.empty()) return;
    // Tested before the number is stripped, because "1-0" and "1/2" begin with digits too.
    if (IsResultToken(token)) {
        if (game != nullptr) game->Result = token;
        ended = true;
        token.clear();
        return;
    }
    // A move number glued to the move ("12.e4", "12...e5") or standing alone ("12.", "12",
    // "...").
    std::size_t start = 0;
    while (start < token.size() && IsDigit(token[start])) ++start;
    if (start < token.size() && token[start] != '.') start = 0;  // "0-0" and the like stay
    while (start < token.size() && token[start] == '.') ++start;
    // For "12...e5!?" the start is now 5, and dropping the marks leaves "e5". For "12." or "12"
    // start equals the end and nothing is stored.
    std::size_t end = token.size();
    while (end > start && (token[end - 1] == '!' || token[end - 1] == '?')) --end;
    if (game != nullptr && end > start) {
        std::string move = token.substr(start, end - start);
        if (move == "e.p.") {
            // the en-passant mark of some writers
        } else if (game->Moves.size() >= MaxMoves) {
            // Parsing goes on without storing, so the reader still finds the true end of the game.
            AddNote(game, "move text cut after " + std::to_string(MaxMoves) + " moves");
        } else {
            if (move.size() > MaxMoveTextLength) {
                move.resize(MaxMoveTextLength);
                AddNote(game, "overlong move text cut");
            }
            game->Moves.push_back(move);
        }
    }
    token.clear();
}

void PgnReader::AddNote(PgnGame* game, const std::string& note) {
    // Ignoring a null game here spares the callers the test. Repeated notes are dropped, so a
    // fault that recurs on every move takes a single slot.
    if (game == nullptr || game->Notes.size() >= MaxNotes) return;
    for (const std::string& known : game->Notes)
        if (known == note) return;
    game->Notes.push_back(note);
}

bool PgnReader::Fill() {
    if (eof_ || file_ == nullptr) return false;
    bufferEnd_ = std::fread(buffer_.get(), 1, BufferSize, file_);
    bufferPos_ = 0;
    // A short read is not taken as the end, only an empty one. An error is therefore reported
    // after the bytes read before it have been used up, and eof_ then blocks further reads until a
    // Seek.
    if (bufferEnd_ == 0) {
        eof_ = true;
        if (std::ferror(file_)) readError_ = true;
        return false;
    }
    return true;
}
