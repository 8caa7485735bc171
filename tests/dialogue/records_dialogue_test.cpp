// Game records through the engine itself, checked by a real PGN tool: games the engine saves
// (played by itself, from a set-up position, with promotions, castling and en passant, ended by
// resignation and by a rule draw) are replayed by pgn-extract to the engine's own moves and
// position and load back into the engine; real engine games load; bad files and folders get
// one clear line; QUIT and the end of the input print the game statistics before the autosave.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/dialogue.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The FEN of the engine's position (SHOW writes the board and then the FEN).
std::string EngineFen(Dialogue& engine) {
    for (const std::string& line : Exchange(engine, {"show"}))
        if (std::count(line.begin(), line.end(), '/') == 7) return line;
    return "";
}

// The engine's moves of the game in coordinates (LIST in coordinate notation), lower case.
std::vector<std::string> EngineMoves(Dialogue& engine) {
    std::vector<std::string> moves;
    for (const std::string& line : Exchange(engine, {"cn", "list"})) {
        if (line.rfind("L: ", 0) != 0) continue;
        for (const std::string& word : Words(line.substr(3)))
            if (word[0] != '{' && word.back() != '.') moves.push_back(Lower(word));
    }
    return moves;
}

// One game as pgn-extract replays it.
struct ToolGame {
    std::vector<std::string> Moves;  // UCI texts
    std::string Fen;                 // of the final position
    std::string Result;              // the Result tag
};

struct ToolRun {
    std::string Complaints;  // everything pgn-extract wrote besides the games
    std::vector<ToolGame> Games;
};

std::string PgnExtract() {
    for (const char* path : {"/usr/games/pgn-extract", "/usr/bin/pgn-extract"})
        if (access(path, X_OK) == 0) return path;
    return "";
}

// Runs pgn-extract over a PGN file: silent, UCI moves on one line, the final FEN as a comment.
ToolRun RunPgnExtract(const fs::path& pgn) {
    ToolRun run;
    const std::string tool = PgnExtract();
    if (tool.empty()) {
        ADD_FAILURE() << "pgn-extract is not installed (scripts/install-deps.sh installs it)";
        return run;
    }
    const fs::path out = pgn.string() + ".out", err = pgn.string() + ".err";
    const std::string command = tool + " -s -Wuci -F -w100000 -o'" + out.string() + "' '" +
                                pgn.string() + "' 2>'" + err.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    run.Complaints = ReadFile(err);
    std::istringstream in(ReadFile(out));
    ToolGame game;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("[Result \"", 0) == 0) game.Result = line.substr(9, line.size() - 11);
        if (line.empty() || line[0] == '[') continue;
        const std::size_t open = line.find("{ \"");
        // The moves without the comments the file carried (the scores of PGN EVAL ON).
        int depth = 0;
        for (const std::string& word : Words(line.substr(0, open))) {
            if (word[0] == '{') ++depth;
            if (depth == 0) game.Moves.push_back(Lower(word));  // it writes promotions "g7h8Q"
            if (word.back() == '}') --depth;
        }
        if (open != std::string::npos)
            game.Fen = line.substr(open + 3, line.find("\" }") - open - 3);
        else if (!game.Moves.empty())
            game.Moves.pop_back();  // no FEN comment: the last word is the result
        if (open != std::string::npos || !game.Moves.empty()) {
            run.Games.push_back(game);
            game = ToolGame{};
        }
    }
    return run;
}

// The engine shows an en-passant target only when a pawn can take there; the tool after every
// double step. Otherwise the two FENs agree field by field.
void ExpectSameFen(const std::string& engine, const std::string& tool, const std::string& what) {
    std::vector<std::string> e = Words(engine), t = Words(tool);
    ASSERT_EQ(e.size(), 6u) << what << ": " << engine;
    ASSERT_EQ(t.size(), 6u) << what << ": " << tool;
    if (e[3] == "-") t[3] = "-";
    EXPECT_EQ(e, t) << what;
}

// A game as the engine holds it before it is saved.
struct PlayedGame {
    std::string Name;
    std::vector<std::string> Moves;
    std::string Fen;
};

PlayedGame Remember(Dialogue& engine, const std::string& name) {
    PlayedGame game{name, EngineMoves(engine), EngineFen(engine)};
    Exchange(engine, {"san"});
    return game;
}

// The n-th game (from 1) of a PGN file: its text from its first tag to the next game.
std::string NthGameText(const std::string& pgn, int n) {
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) at = pgn.find("[Event ", i == 0 ? 0 : at + 1);
    return pgn.substr(at, pgn.find("[Event ", at + 1) - at);
}

}  // namespace

TEST(RecordsDialogue, SavedGamesReplayInPgnExtractAndLoadBack) {
    std::vector<PlayedGame> played;
    std::string home, output;
    std::map<std::string, std::string> saved;
    {
        Dialogue engine;
        home = engine.Home();
        Exchange(engine, {"hash 1", "book off", "sd 2", "new", "force"});

        // A normal game: the engine plays both sides and searches every move (scores in the
        // PGN); a RESULT ends it and autosaves it.
        Exchange(engine, {"pgn eval on"});
        for (int i = 0; i < 12; ++i) Exchange(engine, {"go"});
        played.push_back(Remember(engine, "games/games.pgn 1"));
        Exchange(engine, {"result 1/2-1/2 {Draw agreed}"});

        // From a set-up position with Black to move at move 12, saved by SAVE PGN.
        Exchange(engine, {"pgn eval off", "new", "force",
                          "setboard r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 3 "
                          "12",
                          "Bc5", "Bc4", "Nf6", "d3", "O-O", "O-O"});
        played.push_back(Remember(engine, "games/setup.pgn"));
        Exchange(engine, {"save pgn \"setup\""});

        // Promotions (one to a knight), castling both ways, an en-passant capture.
        Exchange(engine, {"new", "force"});
        Exchange(engine, Words("e4 d5 e5 f5 exf6 Qd6 fxg7 Bd7 gxh8=Q Nc6 d4 O-O-O Nf3 e5 Be2 "
                               "exd4 O-O d3 Nc3 dxc2 Bg5 cxd1=N Raxd1"));
        played.push_back(Remember(engine, "games/special.pgn"));
        Exchange(engine, {"save pgn \"special\""});

        // Ended by resignation: what the RESULT says.
        Exchange(engine, {"new", "force", "e4", "e5", "Qh5", "Nc6"});
        played.push_back(Remember(engine, "games/games.pgn 2"));
        Exchange(engine, {"result 0-1 {White resigns}"});

        // A rule draw (threefold repetition); the end of the input saves it.
        Exchange(engine, {"new", "force"});
        Exchange(engine, Words("Nf3 Nf6 Ng1 Ng8 Nf3 Nf6 Ng1 Ng8"));
        played.push_back(Remember(engine, "games/games.pgn 3"));
        engine.CloseInput();
        EXPECT_EQ(engine.WaitForExit(), 0);
        output = engine.Output();
        for (const char* name : {"games/games.pgn", "games/setup.pgn", "games/special.pgn"})
            saved[name] = engine.ReadHomeFile(name);
        // One numbered move list for each autosaved game.
        int lists = 0;
        for (const auto& entry : fs::directory_iterator(fs::path(home) / "games"))
            if (entry.path().extension() == ".txt") ++lists;
        EXPECT_EQ(lists, 3);
        // The tool's replay, inside the program folder before the dialogue removes it.
        for (PlayedGame& game : played) {
            const std::string file = Words(game.Name)[0];
            const int n = Words(game.Name).size() > 1 ? std::stoi(Words(game.Name)[1]) : 1;
            const ToolRun run = RunPgnExtract(fs::path(home) / file);
            EXPECT_EQ(run.Complaints, "") << file;
            ASSERT_GE(run.Games.size(), static_cast<std::size_t>(n)) << file;
            const ToolGame& tool = run.Games[static_cast<std::size_t>(n - 1)];
            EXPECT_EQ(tool.Moves, game.Moves) << game.Name;
            ExpectSameFen(game.Fen, tool.Fen, game.Name);
        }
    }
    // The statistics come before the autosave at the end of the input.
    const std::size_t report = output.rfind("total game statistic:");
    ASSERT_NE(report, std::string::npos);
    EXPECT_LT(report, output.rfind("... PGN saved!"));

    const std::string& games = saved["games/games.pgn"];
    EXPECT_NE(NthGameText(games, 1).find("[Result \"1/2-1/2\"]"), std::string::npos);
    EXPECT_NE(NthGameText(games, 1).find("{Draw agreed} 1/2-1/2\n"), std::string::npos);
    EXPECT_NE(NthGameText(games, 1).find("{+"), std::string::npos);  // scores with PGN EVAL ON
    EXPECT_NE(NthGameText(games, 2).find("{White resigns} 0-1\n"), std::string::npos);
    EXPECT_NE(NthGameText(games, 3).find("[Result \"1/2-1/2\"]"), std::string::npos);
    EXPECT_NE(NthGameText(games, 3).find("{Ravenmoor says draw by repetition} 1/2-1/2\n"),
              std::string::npos);
    EXPECT_NE(saved["games/setup.pgn"].find("12. ..  Bc5 13. Bc4"), std::string::npos);

    // What the engine wrote loads back to the same positions.
    Dialogue again({.Files = saved});
    Exchange(again, {"hash 1"});
    for (const PlayedGame& game : played) {
        const std::vector<std::string> words = Words(game.Name);
        const std::string file = words[0].substr(0, words[0].size() - 4);  // no ".pgn"
        const std::vector<std::string> reply =
            Exchange(again, {"load pgn " + file + " " + (words.size() > 1 ? words[1] : "1")});
        EXPECT_FALSE(Contains(reply, "end of file or game not found")) << game.Name;
        EXPECT_EQ(EngineFen(again), game.Fen) << game.Name;
        EXPECT_EQ(EngineMoves(again), game.Moves) << game.Name;
    }
}

TEST(RecordsDialogue, RealEngineGamesLoadGameByGame) {
    Dialogue engine;
    const fs::path pgn = fs::path(engine.Home()) / "tcec.pgn";
    // The first 3000 games of the collection.
    const std::string unpack = "xz -dc '" + std::string(RAVENMOOR_DATA) +
                               "/games/tcec_engine_games.pgn.xz' | awk '/^\\[Event /{n++} "
                               "n>3000{exit} {print}' > '" +
                               pgn.string() + "'";
    ASSERT_EQ(std::system(unpack.c_str()), 0);
    const ToolRun tool = RunPgnExtract(pgn);
    ASSERT_EQ(tool.Games.size(), 3000u);

    Exchange(engine, {"hash 1"});
    auto expectGame = [&](const std::vector<std::string>& reply, int n) {
        const ToolGame& game = tool.Games[static_cast<std::size_t>(n - 1)];
        EXPECT_TRUE(Contains(reply, "result: " + game.Result)) << "game " << n;
        ExpectSameFen(EngineFen(engine), game.Fen, "game " + std::to_string(n));
    };
    expectGame(Exchange(engine, {"load pgn tcec"}), 1);
    for (int n = 2; n <= 60; ++n) expectGame(Exchange(engine, {"load next"}), n);
    EXPECT_EQ(EngineMoves(engine), tool.Games[59].Moves);
    for (int n : {2999, 1234, 3000}) {
        expectGame(Exchange(engine, {"load pgn \"tcec.pgn\" " + std::to_string(n)}), n);
        EXPECT_EQ(EngineMoves(engine), tool.Games[static_cast<std::size_t>(n - 1)].Moves);
    }
    EXPECT_TRUE(Contains(Exchange(engine, {"load next"}), "end of file or game not found"));
    EXPECT_TRUE(Contains(Exchange(engine, {"load next"}), "end of file"));
    expectGame(Exchange(engine, {"load prev"}), 3000);
}

TEST(RecordsDialogue, FileNamesFoldersAndAGamesFolderThatCannotBeWritten) {
    const std::string outside =
        (fs::temp_directory_path() / ("rm_records_abs_" + std::to_string(getpid()))).string();
    fs::remove_all(outside);
    fs::create_directories(outside);
    {
        // "games" is a file here: no game file can be made in it.
        Dialogue engine({.Files = {{"games", "not a folder\n"}}});
        Exchange(engine, {"new", "force", "e4", "e5", "Nf3"});
        EXPECT_EQ(Exchange(engine, {"save pgn \"lost\""}),
                  std::vector<std::string>{"ERROR 20 (Can't open \"games/lost.pgn\""});
        // Nothing of the game is lost: it is still there, and saves where it can.
        EXPECT_EQ(EngineMoves(engine), (std::vector<std::string>{"e2e4", "e7e5", "g1f3"}));
        EXPECT_EQ(Exchange(engine, {"save pgn \"" + outside + "/my game\""}),
                  std::vector<std::string>{"... PGN saved!"});
        EXPECT_EQ(Exchange(engine, {"save fen \"folder/with blank/pos\""}),
                  std::vector<std::string>{"ERROR 2 (Can't open \"folder/with blank/pos.fen\""});
        fs::create_directories(fs::path(engine.Home()) / "folder/with blank");
        EXPECT_EQ(Exchange(engine, {"save fen \"folder/with blank/pos\""}),
                  std::vector<std::string>{"... FEN string saved!"});
        // The autosave at QUIT reports its two files and ends normally.
        engine.Send("quit");
        EXPECT_EQ(engine.WaitForExit(), 0);
        EXPECT_NE(engine.Output().find("ERROR 20 (Can't open \"games/games.pgn\""),
                  std::string::npos);
        EXPECT_EQ(engine.ReadHomeFile("folder/with blank/pos.fen"),
                  "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2\n");
    }
    {
        // Names with blanks, folders inside games/, absolute paths: each loads what was saved.
        Dialogue engine;
        Exchange(engine, {"new", "force", "d4", "d5"});
        fs::create_directories(fs::path(engine.Home()) / "games/club");
        EXPECT_EQ(Exchange(engine, {"save pgn \"club/round one\""}),
                  std::vector<std::string>{"... PGN saved!"});
        Exchange(engine, {"new"});
        const std::vector<std::string> relative =
            Exchange(engine, {"load pgn \"games/club/round one\""});
        EXPECT_TRUE(Contains(relative, "result: *"));
        EXPECT_EQ(EngineMoves(engine), (std::vector<std::string>{"d2d4", "d7d5"}));
        const std::vector<std::string> absolute =
            Exchange(engine, {"load pgn \"" + outside + "/my game\" 1"});
        EXPECT_TRUE(Contains(absolute, "result: *"));
        EXPECT_EQ(EngineMoves(engine), (std::vector<std::string>{"e2e4", "e7e5", "g1f3"}));
        engine.Send("quit");
        EXPECT_EQ(engine.WaitForExit(), 0);
    }
    fs::remove_all(outside);
}

TEST(RecordsDialogue, QuitAndTheEndOfInputPrintTheGameStatistics) {
    for (bool quit : {true, false}) {
        Dialogue engine;
        engine.Send("new");
        if (quit) engine.Send("quit");
        engine.CloseInput();
        EXPECT_EQ(engine.WaitForExit(), 0);
        EXPECT_NE(engine.Output().find("total game statistic:\n=====================\n"),
                  std::string::npos)
            << (quit ? "quit" : "end of input");
        // A game without moves is not saved.
        EXPECT_FALSE(fs::exists(fs::path(engine.Home()) / "games"));
    }
}

TEST(RecordsDialogue, XboardGameAutosavedOnceOnResult) {
    Dialogue engine({.Arguments = {"xboard"}});
    const std::vector<std::string> reply =
        Exchange(engine, {"protover 2", "new", "name Fairy-Max 5.0b", "sd 1", "book off", "e2e4"});
    ASSERT_TRUE(std::any_of(reply.begin(), reply.end(),
                            [](const std::string& line) { return line.rfind("move ", 0) == 0; }));
    Exchange(engine, {"result 1-0 {Black resigns}", "result 1-0 {again}"});
    const std::string list = engine.ReadHomeFile("games/00001 Fairy-Max 5.0b-Ravenmoor 1.0.txt");
    EXPECT_NE(list.find("Result: 1-0"), std::string::npos) << list;
    const std::string pgn = engine.ReadHomeFile("games/games.pgn");
    EXPECT_NE(pgn.find("[White \"Fairy-Max 5.0b\"]\n[Black \"Ravenmoor 1.0\"]\n"),
              std::string::npos);
    EXPECT_EQ(pgn.find("[Event", 1), std::string::npos);  // saved once
    EXPECT_NE(engine.ReadHomeFile("ravenmoor.ini").find("NextGameNumber=2"), std::string::npos);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

// A PGN file as editors and collections write them: a byte-order mark before the first tag, a
// comment with a blank line in it. SAVE and the autosave keep the file LOAD read, so LOAD NEXT
// goes on through it.
TEST(RecordsDialogue, LoadNextGoesOnThroughAFileAfterSavesAndResults) {
    Dialogue engine(
        {.Files = {{"t.pgn",
                    "\xEF\xBB\xBF[Event \"first\"]\n[White \"Alice\"]\n[Black \"Bob\"]\n\n"
                    "1. e4 e5 1-0\n\n"
                    "[Event \"second\"]\n[White \"Carol\"]\n\n"
                    "1. d4 {a comment\n\nwith a blank line} d5 2. c4 0-1\n\n"
                    "[Event \"third\"]\n[White \"Dan\"]\n\n1. c4 c5 1/2-1/2\n"}}});
    engine.Send("load pgn t");
    EXPECT_FALSE(engine.WaitForLineContaining("result: 1-0").empty());
    engine.Send("save pgn \"first\"");
    EXPECT_FALSE(engine.WaitForLineContaining("... PGN saved!").empty());
    engine.Send("load next");
    EXPECT_FALSE(engine.WaitForLineContaining("result: 0-1").empty());
    engine.Send("save pgn \"second\"");
    EXPECT_FALSE(engine.WaitForLineContaining("... PGN saved!").empty());
    engine.Send("result 0-1");  // the game's end: the autosave
    engine.Send("load next");
    EXPECT_FALSE(engine.WaitForLineContaining("result: 1/2-1/2").empty());
    engine.Send("quit");
    ASSERT_EQ(engine.WaitForExit(), 0);
    EXPECT_EQ(engine.Output().find("Try first to load"), std::string::npos) << engine.Output();
    EXPECT_EQ(engine.Output().find("WARNING: unterminated comment"), std::string::npos);

    const std::string first = engine.ReadHomeFile("games/first.pgn");
    EXPECT_NE(first.find("[White \"Alice\"]"), std::string::npos) << first;
    EXPECT_NE(first.find("[Black \"Bob\"]"), std::string::npos) << first;
    const std::string second = engine.ReadHomeFile("games/second.pgn");
    EXPECT_NE(second.find("[White \"Carol\"]"), std::string::npos) << second;
    EXPECT_NE(second.find("\n1. d4 d5 2. c4\n"), std::string::npos) << second;
}
