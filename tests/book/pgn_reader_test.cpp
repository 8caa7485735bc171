// The PGN game reader: games, tags, move texts and offsets, and every kind of damaged text.

#include "book/pgn_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/book_test_support.h"

namespace {

// Puts one space between moves and none at the ends, so an empty move list gives "", which is what
// the case of a game without moves expects.
std::string Joined(const std::vector<std::string>& moves) {
    std::string text;
    for (const std::string& move : moves) text += (text.empty() ? "" : " ") + move;
    return text;
}

// All games of a PGN text.
std::vector<PgnGame> ReadAll(const std::string& pgn) {
    // Declared before the reader, so it is destroyed after it: the folder is removed only once the
    // reader is gone.
    TempFolder folder;
    WriteFile(folder.File("games.pgn"), pgn);
    PgnReader reader;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void and
    // this one returns the games.
    EXPECT_TRUE(reader.Open(folder.File("games.pgn")));
    std::vector<PgnGame> games;
    // One object is filled again for each game, so tags, moves or notes that Next left over from
    // the game before would show up in the later games of a test.
    PgnGame game;
    while (reader.Next(game)) games.push_back(game);
    // Next also ends the loop by returning false, so this tells a normal end of the text from a
    // failed read.
    EXPECT_FALSE(reader.ReadError());
    return games;
}

const char* TwoGames =
    "[Event \"Test \\\"cup\\\"\"]\n"
    "[White \"Alpha\"]\n"
    "[Black \"Beta\"]\n"
    "[Result \"1-0\"]\n"
    "\n"
    "1. e4 e5 2. Nf3 Nc6 3. Bb5 1-0\n"
    "\n"
    "[Event \"Second\"]\n"
    "[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n"
    "\n"
    "1. e4 Kd7 1/2-1/2\n";

}  // namespace

TEST(PgnReaderTest, ReadsTagsMovesResultsAndOffsets) {
    std::vector<PgnGame> games = ReadAll(TwoGames);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].Tag("Event"), "Test \"cup\"");
    EXPECT_EQ(games[0].Tag("White"), "Alpha");
    EXPECT_EQ(games[0].Tag("Black"), "Beta");
    // A tag the game doesn't have reads as an empty text.
    EXPECT_EQ(games[0].Tag("Site"), "");
    EXPECT_EQ(Joined(games[0].Moves), "e4 e5 Nf3 Nc6 Bb5");
    EXPECT_EQ(games[0].Result, "1-0");
    EXPECT_EQ(games[0].Offset, 0u);
    EXPECT_EQ(games[0].Line, 1u);
    EXPECT_TRUE(games[0].Notes.empty());

    EXPECT_EQ(games[1].Tag("FEN"), "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    EXPECT_EQ(Joined(games[1].Moves), "e4 Kd7");
    EXPECT_EQ(games[1].Result, "1/2-1/2");
    // The offset counts bytes from the start of the file to the "[" of the game's first tag. It is
    // looked up in the text here so that an edit of the first game can't make it stale.
    EXPECT_EQ(games[1].Offset, std::string(TwoGames).find("[Event \"Second"));
    EXPECT_EQ(games[1].Line, 8u);
}

TEST(PgnReaderTest, SeekToAGameOffsetAndSkip) {
    TempFolder folder;
    WriteFile(folder.File("g.pgn"), TwoGames);
    PgnReader reader;
    ASSERT_TRUE(reader.Open(folder.File("g.pgn")));
    PgnGame first, second;
    // Passes over the first game without handing out its contents; the next read must then start
    // exactly at the second one.
    ASSERT_TRUE(reader.Skip());
    ASSERT_TRUE(reader.Next(second));
    EXPECT_EQ(second.Tag("Event"), "Second");
    EXPECT_FALSE(reader.Next(first));
    ASSERT_TRUE(reader.Seek(second.Offset, second.Line));
    ASSERT_TRUE(reader.Next(first));
    EXPECT_EQ(first.Tag("Event"), "Second");
    EXPECT_EQ(first.Line, 8u);
}

TEST(PgnReaderTest, DropsCommentsVariationsNagsAndAnnotations) {
    std::vector<PgnGame> games = ReadAll(
        "[Event \"x\"]\n\n"
        "1.e4 {a comment\nover two lines} e5!? 2. Nf3 $1 (2. f4 exf4 (2... d5) 3. Nf3) Nc6 ; rest\n"
        "3.Bb5?! 3...a6 4. Ba4 e.p. 4... Nf6 5. O-O *\n");
    ASSERT_EQ(games.size(), 1u);
    // The inner ")" after "2... d5" must not close the outer variation, or the "Nf3" behind it
    // would appear a second time. "3.Bb5" and "3...a6" show that a move number may stick to its
    // move, and "e.p." is not taken for a move.
    EXPECT_EQ(Joined(games[0].Moves), "e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O");
    EXPECT_EQ(games[0].Result, "*");
    EXPECT_TRUE(games[0].Notes.empty());
}

TEST(PgnReaderTest, DamagedGamesEndCleanlyAndTheRestIsRead) {
    struct Case {
        const char* Name;
        std::string Pgn;
        // One joined text for each game, so the length of this list is also the expected number of
        // games.
        std::vector<std::string> Moves;  // per game
        // Read with the same index as Moves, so both lists need the same length. An empty text
        // stands for a game that ended without a result.
        std::vector<std::string> Results;
        // An empty text means the notes are not checked, not that there must be none.
        std::string Note;  // expected in the first game's notes, or ""
    };
    // Neighbouring cases mark the borders of the recovery. A blank line ends an open variation but
    // not an open comment, and a line starting with "[" inside a comment ends it when it is the
    // next game's tag, but not when it is "[%clk 0:01:00]". A shortened result such as "1/2" is
    // kept as written.
    const std::vector<Case> cases = {
        {"garbage before and between games",
         "junk line\n\x01\x02 binary\n[Event \"a\"]\n\n1. e4 1-0\nmore junk\n\n[Event \"b\"]\n\n"
         "1. d4 0-1\n",
         {"e4", "d4"},
         {"1-0", "0-1"},
         ""},
        {"unterminated comment ends at the next game's tags",
         "[Event \"a\"]\n\n1. e4 {never closed e5 2. Nf3\n\n[Event \"b\"]\n\n1. c4 1-0\n",
         {"e4", "c4"},
         {"", "1-0"},
         "unterminated comment"},
        {"unterminated comment ends at the end of the file",
         "[Event \"a\"]\n\n1. e4 {never closed\n\ne5 2. Nf3\n",
         {"e4"},
         {""},
         "unterminated comment"},
        {"a comment holds blank lines",
         "[Event \"a\"]\n\n1. d4 {a comment\n\nwith blank lines\n\n} d5 2. c4 0-1\n\n"
         "[Event \"b\"]\n\n1. c4 1-0\n",
         {"d4 d5 c4", "c4"},
         {"0-1", "1-0"},
         ""},
        {"a comment line that starts with a bracket",
         "[Event \"a\"]\n\n1. e4 {the clock\n[%clk 0:01:00]} e5 1-0\n",
         {"e4 e5"},
         {"1-0"},
         ""},
        {"unterminated variation ends at the blank line",
         "[Event \"a\"]\n\n1. e4 (1. d4 d5 e5\n\n[Event \"b\"]\n\n1. c4 1-0\n",
         {"e4", "c4"},
         {"", "1-0"},
         "unterminated variation"},
        {"missing result before the next game's tags",
         "[Event \"a\"]\n\n1. e4 e5\n[Event \"b\"]\n\n1. c4 1-0\n",
         {"e4 e5", "c4"},
         {"", "1-0"},
         "no result before the next game"},
        {"missing result at the end of the file", "[Event \"a\"]\n\n1. e4 e5", {"e4 e5"}, {""}, ""},
        {"tags without a blank line before the moves, CR LF lines",
         "[Event \"a\"]\r\n1. e4 e5 1/2\r\n\r\n[Event \"b\"]\r\n\r\n1. c4 1-0\r\n",
         {"e4 e5", "c4"},
         {"1/2", "1-0"},
         ""},
        {"a game without moves",
         "[Event \"a\"]\n\n[Event \"b\"]\n\n1. c4 1-0\n",
         {"", "c4"},
         {"", "1-0"},
         ""},
        {"unterminated tag value",
         "[Event \"a\n\n1. e4 1-0\n",
         {"e4"},
         {"1-0"},
         "unterminated tag value"},
        {"no game at all", "just text\n\nand more\n", {}, {}, ""},
        {"empty file", "", {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<PgnGame> games = ReadAll(c.Pgn);
        // Fatal, because the loop below indexes the expected lists by the number of games that
        // were read.
        ASSERT_EQ(games.size(), c.Moves.size());
        for (size_t i = 0; i < games.size(); ++i) {
            EXPECT_EQ(Joined(games[i].Moves), c.Moves[i]) << "game " << i + 1;
            EXPECT_EQ(games[i].Result, c.Results[i]) << "game " << i + 1;
        }
        if (!c.Note.empty()) {
            ASSERT_FALSE(games[0].Notes.empty());
            EXPECT_EQ(games[0].Notes[0], c.Note);
        }
    }
}

// A file that starts with a UTF-8 byte-order mark keeps its first tag.
TEST(PgnReaderTest, AByteOrderMarkIsSkipped) {
    std::vector<PgnGame> games = ReadAll(
        "\xEF\xBB\xBF[Event \"first\"]\n[White \"Alice\"]\n\n1. e4 e5 1-0\n\n"
        "[Event \"second\"]\n\n1. d4 0-1\n");
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].Tag("Event"), "first");
    EXPECT_EQ(games[0].Tag("White"), "Alice");
    EXPECT_EQ(games[0].SkippedLines, 0u);
    // The game starts at the mark itself, at byte 0, not at byte 3 where its "[" stands.
    EXPECT_EQ(games[0].Offset, 0u);
    EXPECT_EQ(Joined(games[0].Moves), "e4 e5");
    EXPECT_EQ(games[1].Tag("Event"), "second");
    // Files joined together keep their marks; a line that only starts like one is junk.
    games = ReadAll(
        "[Event \"a\"]\n\n1. e4 1-0\n\n\xEF\xBB\xBF[Event \"b\"]\n\n1. d4 0-1\n"
        "\xEF\xBB[Event \"c\"]\n\n1. c4 1-0\n\n[Event \"d\"]\n\n1. b3 1-0\n");
    // The text holds four Event lines, but the one for "c" follows only two of the mark's three
    // bytes, so it starts no game.
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[1].Tag("Event"), "b");
    EXPECT_EQ(Joined(games[1].Moves), "d4");
    EXPECT_EQ(games[2].Tag("Event"), "d");
    EXPECT_EQ(games[2].SkippedLines, 2u);  // the broken line and its moves
}

TEST(PgnReaderTest, GarbageLinesAreCountedWithTheNextGame) {
    std::vector<PgnGame> games = ReadAll(
        "x\ny\n%escape\n\n[Event \"a\"]\n\n1. e4 1-0 trailing words\nz\n[Event \"b\"]\n\n*\n");
    ASSERT_EQ(games.size(), 2u);
    // "x" and "y" count; the line starting with "%" and the blank line do not.
    EXPECT_EQ(games[0].SkippedLines, 2u);
    // Only "z" counts: the words behind the result share a line with the first game's moves.
    EXPECT_EQ(games[1].SkippedLines, 1u);
}

TEST(PgnReaderTest, OverlongLinesAndMoveTextsStayBounded) {
    // A junk line of three million characters comes first, then a tag value of 5000 characters,
    // which is more than the reader keeps.
    std::string pgn =
        std::string(3'000'000, 'x') + "\n[Event \"" + std::string(5000, 'v') + "\"]\n\n";
    for (int i = 0; i < 1500; ++i) pgn += "Nf3 Nf6 Ng1 Ng8 ";  // 6000 moves on one line
    pgn += std::string(100, 'q') + " 1-0\n[Event \"b\"]\n\n1. e4 *\n";
    std::vector<PgnGame> games = ReadAll(pgn);
    ASSERT_EQ(games.size(), 2u);
    // The huge line counts once, whatever its length.
    EXPECT_EQ(games[0].SkippedLines, 1u);
    EXPECT_EQ(games[0].Tag("Event").size(), PgnReader::MaxTagValueLength);
    EXPECT_EQ(games[0].Moves.size(), PgnReader::MaxMoves);
    // The result stands behind thousands of dropped moves and a word of 100 letters, so the reader
    // has to go on looking for it after it stops storing moves.
    EXPECT_EQ(games[0].Result, "1-0");
    ASSERT_FALSE(games[0].Notes.empty());
    // The limit is spelled out in this text, while the check of the move count uses the constant:
    // a new MaxMoves must agree with both.
    EXPECT_EQ(games[0].Notes[0], "move text cut after 2048 moves");
    EXPECT_EQ(Joined(games[1].Moves), "e4");
}

TEST(PgnReaderTest, MissingFileCannotBeOpened) {
    PgnReader reader;
    EXPECT_FALSE(reader.Open("/nonexistent/folder/games.pgn"));
    PgnGame game;
    // Asking for a game after a failed Open gives false, the same answer as at the end of a file.
    EXPECT_FALSE(reader.Next(game));
}
