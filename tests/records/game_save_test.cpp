// The game files as the engine writes them: score texts, the move table of lists and LIST, the
// PGN tags, move text and result line, the result a file gets, and the autosave.

#include "records/game_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/game_end.h"
#include "board/position.h"
#include "driver/game_control.h"
#include "driver/thinking.h"
#include "frontend/commands.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "support/engine_folder.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

class GameSave : public EngineInFolder {
protected:
    void SetUp() override {
        EngineInFolder::SetUp();
        // Fixed here because the expected texts depend on the notation, the opponent's name and
        // the site.
        Notation = "SAN";
        Name = "opponent";
        Site = "?";
        // In force mode the engine does not answer, so a test can enter the moves of both sides.
        Run("force");
    }

    // Runs command lines in the text dialogue; what they write to the screen is dropped.
    static void Run(std::initializer_list<std::string> lines) {
        ::testing::internal::CaptureStdout();
        // The lines run in the order given and share the engine's state, so "new" or "force" has
        // to come before the moves it applies to.
        for (const std::string& line : lines) HandleCommand(line);
        ::testing::internal::GetCapturedStdout();
    }
    // The inner braces choose the overload that takes a list; without them the function would call
    // itself without end.
    static void Run(const std::string& line) { Run({line}); }
    // Empty lines are kept as "", so the tests can check where they stand; the newline at the end
    // adds no entry.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::string FileText(const std::string& name) const { return ReadFile(folder / name); }
};

// The text between the move text's first line and the result line.
std::string MoveTextOf(const std::string& pgn) {
    // The first empty line ends the tags. The rest is returned whole, including the result line
    // and the empty line after it, so the text passed in must be a complete game.
    const std::size_t start = pgn.find("\n\n") + 2;
    return pgn.substr(start);
}

}  // namespace

TEST_F(GameSave, ScoreTextsAreFromWhitesViewWithMatesAndFailLows) {
    // Scores are stored from the view of the side that moved, so Black's change sign: 35 for Black
    // reads -0,35. The mate numbers are half the distance to 32000, rounded down: 31995 is 5 away
    // and gives 2, 31001 is 999 away and gives 499. From 31000 down to 30000 the number is
    // unknown, and 29999 is an ordinary score again.
    const struct {
        int Score;
        int Side;
        const char* Text;
    } cases[] = {
        {35, White, "+0,35"},       {-105, White, "-1,05"},      {0, White, "+0,00"},
        {35, Black, "-0,35"},       {-7, Black, "+0,07"},        {31995, White, "mate 2"},
        {31001, White, "mate 499"}, {31000, White, "mate ?"},    {30000, White, "mate ?"},
        {29999, White, "+299,99"},  {-32000, White, "fail low"}, {-31995, White, "-mate 2"},
        {-31000, White, "-mate ?"}, {-30000, White, "-mate ?"},  {-29999, White, "-299,99"},
        {-31995, Black, "mate 2"},
    };
    for (const auto& c : cases) {
        // The half-move number 5 has no meaning of its own; it only has to be the one passed to
        // MoveScoreText below.
        ScoreHistory[5] = c.Score;
        EXPECT_EQ(MoveScoreText(5, c.Side), c.Text) << c.Score << " side " << c.Side;
    }
}

TEST_F(GameSave, MoveTableColumnsInListFilesAndList) {
    Run({"e4", "e5", "Nf3"});
    ScoreHistory[1] = 35;   // White's view of e4
    ScoreHistory[2] = -20;  // Black's view of e5: +0,20 for White
    // White's second move has no answer yet: its row ends after the score column and keeps the
    // trailing spaces. No score was set for it, so it shows +0,00.
    const std::vector<std::string> expected = {
        "  1. e4       {+0,35}      e5       {+0,20}",
        "  2. Nf3      {+0,00}      ",
    };
    const std::vector<std::string> list = Lines(MoveListText(""));
    // Stops here if the text is too short, since the lines are picked by index below.
    ASSERT_GE(list.size(), 9u);
    EXPECT_EQ(list[0].rfind("Date: ", 0), 0u);
    EXPECT_EQ(list[1], "");
    EXPECT_EQ(list[2], "[White \"opponent\"]");
    EXPECT_EQ(list[3], "[Black \"opponent 2\"]");
    EXPECT_EQ(list[4], "");
    EXPECT_EQ(std::vector<std::string>(list.begin() + 5, list.begin() + 7), expected);
    EXPECT_EQ(list[7], "");
    EXPECT_EQ(list[8], "Result: *");

    // LIST: "L: " in front, the widths counted from the start of the line, an empty line after.
    EXPECT_EQ(CommandReply("list"),
              "L: 1. e4      {+0,35}      e5       {+0,20}\n"
              "L: 2. Nf3     {+0,00}      \n\n");
    // The notation setting chooses the move texts.
    Notation = "LAN";
    // The longer move text takes up padding, so the score begins in the same column as with the
    // short notation.
    EXPECT_EQ(Lines(MoveListText(""))[5], "  1. e2-e4    {+0,35}      e7-e5    {+0,20}");
    Notation = "CN";
    // This notation gives just the two squares, without a piece letter or a dash.
    EXPECT_EQ(Lines(MoveListText(""))[6], "  2. g1f3     {+0,00}      ");
}

TEST_F(GameSave, GameFromASetUpPositionWithBlackToMove) {
    const std::string fen = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 3 12";
    // The FEN has Black to move at move 12, so Bc5 still belongs to move 12 and Bc4 opens move 13.
    Run({"setboard " + fen, "Bc5", "Bc4"});
    const std::vector<std::string> list = Lines(MoveListText(""));
    EXPECT_EQ(list[4], "Start position: " + fen);
    // The move number, an empty White column to 27 characters, Black's move.
    EXPECT_EQ(list[6], " 12. " + std::string(22, ' ') + "Bc5" + std::string(6, ' ') + "{+0,00}");
    EXPECT_EQ(list[7], " 13. Bc4      {+0,00}      ");

    const std::string pgn = PgnGameText("");
    // Both tags come last, directly before the empty line that ends the tags.
    EXPECT_NE(pgn.find("[SetUp \"1\"]\n[FEN \"" + fen + "\"]\n\n"), std::string::npos) << pgn;
    // The two dots stand in for White's move, which was not played in this game.
    EXPECT_EQ(MoveTextOf(pgn), "12. ..  Bc5 13. Bc4\n*\n\n");
    // "L: 12. " has 7 characters and 20 spaces follow, so Black's move again starts after 27
    // characters, as in the file.
    EXPECT_EQ(Lines(CommandReply("list"))[0],
              "L: 12. " + std::string(20, ' ') + "Bc5" + std::string(6, ' ') + "{+0,00}");
}

TEST_F(GameSave, PgnTagsInTheirOrder) {
    // Quotes inside a value must be written with a backslash, or they would end the tag early.
    Event = "Club \"Open\"";
    Name = "Fairy-Max 5.0b";
    OwnRating = "2400";
    OpponentRating = "2100";
    NextGameNumber = 7;
    Run({"st 30", "e4", "c5"});
    // Set by hand, because in force mode the engine did not move. It decides which side gets the
    // engine's name and rating: here White is the opponent with 2100.
    SideMovedLast = Black;  // the engine played Black
    const std::vector<std::string> tags = Lines(PgnGameText(""));
    ASSERT_GE(tags.size(), 11u);
    EXPECT_EQ(tags[0], "[Event \"Club \\\"Open\\\"\"]");
    EXPECT_EQ(tags[1], "[Site \"?\"]");
    // The date changes from day to day, so only the length, the beginning and a separator are
    // checked. The first dot is at index 11, after 7 characters of tag and 4 of the year.
    EXPECT_EQ(tags[2].size(), std::string("[Date \"2024.01.31\"]").size());
    EXPECT_EQ(tags[2].substr(0, 7), "[Date \"");
    EXPECT_EQ(tags[2][11], '.');
    EXPECT_EQ(tags[3], "[Round \"7\"]");
    EXPECT_EQ(tags[4], "[White \"Fairy-Max 5.0b\"]");
    EXPECT_EQ(tags[5], "[Black \"Ravenmoor 1.0\"]");
    EXPECT_EQ(tags[6], "[Result \"*\"]");
    EXPECT_EQ(tags[7], "[WhiteElo \"2100\"]");
    EXPECT_EQ(tags[8], "[BlackElo \"2400\"]");
    EXPECT_EQ(tags[9], "[TimeControl \"30s per move\"]");
    EXPECT_EQ(tags[10], "");

    // The time controls of the other levels.
    const struct {
        const char* Command;
        const char* Tag;
    } levels[] = {{"sd 6", "6 plys"},
                  {"level 40 5 0", "40/300"},
                  {"level 0 5 3", "300+3"},
                  {"level 0 2 0", "120"}};
    // The time is given in seconds: 40 moves in 5 minutes become 40/300, 5 minutes with 3 seconds
    // added per move 300+3, and 2 minutes for the whole game 120.
    for (const auto& level : levels) {
        Run(level.Command);
        EXPECT_NE(PgnGameText("").find(std::string("[TimeControl \"") + level.Tag + "\"]"),
                  std::string::npos)
            << level.Command;
    }
}

TEST_F(GameSave, MoveTextLinesStayWithin75CharactersWithEvaluations) {
    WithEval = true;
    // Each round moves the knights out and back in four half-moves. Six rounds make 12 full moves,
    // enough text for several lines, and repeat the position so that the game is a draw.
    for (int i = 0; i < 6; ++i) Run({"Nf3", "Nf6", "Ng1", "Ng8"});
    // Odd half-moves are White's and read "mate 2". Even ones are Black's, where -1234 turns into
    // +12,34 from White's view.
    for (int d = 1; d <= HistoryLength; ++d) ScoreHistory[d] = d % 2 == 1 ? 31995 : -1234;
    const std::string moves = MoveTextOf(PgnGameText(""));
    std::vector<std::string> lines = Lines(moves);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[lines.size() - 2], "{Ravenmoor says draw by repetition} 1/2-1/2");
    // Removes the result line and the empty line at the end, which are checked above and are not
    // part of the wrapped moves.
    lines.resize(lines.size() - 2);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 75u) << line;
        // Joined with single spaces, so the comparison does not depend on where the lines were
        // broken.
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined.rfind("1. Nf3 {mate 2} Nf6 {+12,34} 2. Ng1 {mate 2} Ng8 {+12,34} 3. Nf3", 0),
              0u)
        << joined;
    EXPECT_NE(joined.find("12. Ng1 {mate 2} Ng8 {+12,34}"), std::string::npos) << joined;
}

TEST_F(GameSave, TheResultAFileGets) {
    // With no result given, none loaded and none on the board, the game counts as unfinished.
    EXPECT_EQ(GameResultToken(""), "*");
    EXPECT_EQ(GameResultToken("1/2"), "1/2-1/2");
    EXPECT_EQ(GameResultToken("1-0"), "1-0");
    EXPECT_EQ(GameResultToken("* {"), "*");  // RESULT * {reason}: three characters
    EXPECT_EQ(GameResultToken("xyz"), "*");
    // A loaded result counts only when the caller gives none: "1/2" still wins over it.
    LoadedGameResult = "0-1";
    EXPECT_EQ(GameResultToken(""), "0-1");
    EXPECT_EQ(GameResultToken("1/2"), "1/2-1/2");

    // A game the board ended: its result and its words, without disturbing the game's state.
    Run({"new", "force", "f3", "e5", "g4", "Qh4"});
    // Clears what the mating move had recorded, so that the result has to be found from the board
    // itself.
    GameOverFlag = false;
    ResultText.clear();
    EXPECT_EQ(GameResultToken(""), "0-1");
    // Asking for the result must not end the game as a side effect.
    EXPECT_FALSE(GameOverFlag);
    EXPECT_NE(PgnGameText("").find("\n{Ravenmoor says black mates} 0-1\n\n"), std::string::npos);
    // A RESULT's own words come first; "1/2" gets its word when the RESULT gave none.
    ResultComment = "Black wins on time";
    EXPECT_NE(PgnGameText("0-1").find("\n{Black wins on time} 0-1\n\n"), std::string::npos);
    // The new game has to drop the loaded 0-1 and the words about time, or they would turn up in
    // the texts below.
    Run({"new", "force", "e4"});
    EXPECT_NE(PgnGameText("1/2").find("[Result \"1/2-1/2\"]"), std::string::npos);
    EXPECT_NE(PgnGameText("1/2").find("\n{Draw} 1/2-1/2\n\n"), std::string::npos);
    // The words follow the result that was passed in, not the board, where only e4 has been
    // played.
    EXPECT_NE(PgnGameText("1-0").find("\n{White mates} 1-0\n\n"), std::string::npos);
    EXPECT_NE(PgnGameText("").find("1. e4\n*\n\n"), std::string::npos);
}

TEST_F(GameSave, SaveCommandsAppendToTheirFiles) {
    Run({"e4", "e5"});
    // The extension is added to the bare name. Games and lists go into the games folder, FEN files
    // directly into the program folder.
    EXPECT_EQ(CommandReply("save pgn \"one\""), "... PGN saved!\n");
    EXPECT_EQ(CommandReply("SAVE PGN \"one\""), "... PGN saved!\n");
    EXPECT_EQ(CommandReply("save list \"my game\""), "... move list saved!\n");
    EXPECT_EQ(CommandReply("save fen \"position\""), "... FEN string saved!\n");
    EXPECT_EQ(CommandReply("save fen \"board.epd\""), "... FEN string saved!\n");
    const std::string pgn = FileText("games/one.pgn");
    EXPECT_EQ(pgn.find("[Event"), 0u);
    EXPECT_NE(pgn.find("[Event", 1), std::string::npos);  // appended, not replaced
    EXPECT_EQ(FileText("games/my game.txt").rfind("Date: ", 0), 0u);
    // The en passant field is empty although the last move was a double step: no white pawn could
    // capture on e6.
    const std::string fen = "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2\n";
    EXPECT_EQ(FileText("position.fen"), fen);
    EXPECT_EQ(FileText("board.epd"), fen);

    const std::string missing = "ERROR (missing filename)\nTry: SAVE type \"filename\"\n\n";
    // Only a name in quotes is recognised; a bare word and empty quotes both count as missing.
    EXPECT_EQ(CommandReply("save pgn one"), missing);
    EXPECT_EQ(CommandReply("save pgn \"\""), missing);
    EXPECT_EQ(CommandReply("save board \"x\""),
              "Error (unknown command)\nTry: SAVE type \"filename\"\n"
              "where type can be: FEN,PGN or LIST\n\n");
    // A folder that does not exist inside games/ is not made.
    EXPECT_EQ(CommandReply("save pgn \"no/such\""), "ERROR 2 (Can't open \"games/no/such.pgn\"\n");
}

TEST_F(GameSave, SavingAGameWithoutMoves) {
    const std::string reply = CommandReply("save pgn \"empty\"");
    EXPECT_NE(reply.find("No moves were playd at this time!\n"), std::string::npos);
    // Without moves the result directly follows the empty line after the tags.
    EXPECT_EQ(MoveTextOf(FileText("games/empty.pgn")), "*\n\n");
    Run("save list \"empty\"");
    const std::vector<std::string> list = Lines(FileText("games/empty.txt"));
    // Date, empty line, two players, empty line, the note and the result. The result follows the
    // note without the empty line that a list with moves has there.
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[5], "No moves were playd at this time!");
    EXPECT_EQ(list[6], "Result: *");
    EXPECT_EQ(CommandReply("list"), "No moves were playd at this time!\n");
}

TEST_F(GameSave, AutosaveOncePerGameAsTheSwitchesSay) {
    NextGameNumber = 7;
    Name = "a/b opponent";       // outside text: no folder in the file name
    // "new" leaves the force mode of SetUp, so the engine answers e4 by itself; the small depth
    // limits its search.
    Run({"sd 2", "new", "e4"});  // the engine answers as Black
    // The file name and the players in it depend on the engine having played Black, so the test
    // stops if it did not.
    ASSERT_EQ(SideMovedLast, Black);
    ::testing::internal::CaptureStdout();
    Autosave("1-0");
    ::testing::internal::GetCapturedStdout();
    EXPECT_NE(FileText("games/games.pgn").find("[Result \"1-0\"]"), std::string::npos);
    // The game number is filled up to five digits, the slash becomes an underscore, and White's
    // name comes first.
    EXPECT_NE(FileText("games/00007 a_b opponent-Ravenmoor 1.0.txt").find("Result: 1-0"),
              std::string::npos);
    EXPECT_EQ(NextGameNumber, 8);
    // The raised number is also written to the settings file, so it outlasts the running program.
    EXPECT_NE(FileText(fs::path(SettingsFileName()).filename().string()).find("NextGameNumber=8"),
              std::string::npos);

    // Saved once: a QUIT after the RESULT writes nothing more.
    Autosave("");
    EXPECT_EQ(NextGameNumber, 8);
    // Nothing for a game without moves, nor with both switches off; a new game saves again.
    Run("new");
    Autosave("");
    EXPECT_EQ(NextGameNumber, 8);
    Run({"force", "d4"});
    // With both switches off nothing is written and the game is not marked as saved, so the same
    // game can still be saved once a switch is on again.
    AutoSavePGN = AutoSaveList = false;
    Autosave("");
    EXPECT_FALSE(GameAlreadySaved);
    AutoSaveList = true;
    ::testing::internal::CaptureStdout();
    Autosave("");
    ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(GameAlreadySaved);
    // Number 8 was not used up by the calls that wrote nothing. In force mode the engine played
    // neither side, so the opponent's name stands for both.
    EXPECT_TRUE(fs::exists(folder / "games/00008 a_b opponent-a_b opponent.txt"));
    // The PGN switch stayed off for the second game, so the file still holds only the first one.
    EXPECT_EQ(FileText("games/games.pgn").find("[Event", 1), std::string::npos);
    // A set-up starts a game of its own: nothing of the last game's end reaches it.
    ResultComment = "White resigns";
    LoadedGameResult = "0-1";
    Run("setboard 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    EXPECT_FALSE(GameAlreadySaved);
    EXPECT_EQ(ResultComment, "");
    EXPECT_EQ(LoadedGameResult, "");
}
