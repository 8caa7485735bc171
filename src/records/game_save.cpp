#include "records/game_save.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "board/board_editor.h"
#include "board/fen.h"
#include "board/game_end.h"
#include "board/move_gen.h"
#include "board/position.h"
#include "board/score.h"
#include "driver/game_control.h"
#include "driver/thinking.h"
#include "driver/time_control.h"
#include "params/parameters.h"
#include "records/position_file.h"
#include "records/record_file.h"
#include "search/search.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/settings.h"
#include "shell/text.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr const char* GamesFolder = "games";
constexpr const char* NoMovesText = "No moves were playd at this time!";
constexpr std::size_t PgnLineLength = 75;
// Room for the players in an autosaved list's file name, so the name stays below the 255
// bytes a file name may have.
constexpr std::size_t MaxPlayersInFileName = 200;

}  // namespace

// ---- Types -----------------------------------------------------------------------------------

namespace {

// White's and Black's names: the engine on the colour it played its last move with, the
// opponent on the other; when the engine played neither, the opponent and the second player.
struct Players {
    std::string White, Black;
    bool EngineWhite, EngineBlack;
};

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

std::string SecondPlayerName = "opponent 2";

// ---- Private helpers: texts ------------------------------------------------------------------

namespace {

// Appends blanks while the text is shorter than `width`; never shortens it.
std::string PadRight(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

std::string PadLeft(const std::string& text, std::size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// Today's local date with the given separator: 2024-05-01 (lists) or 2024.05.01 (PGN).
std::string Today(char separator) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_year + 1900) + separator + IntToStrZero(2, local.tm_mon + 1) +
           separator + IntToStrZero(2, local.tm_mday);
}

std::string EngineName() { return std::string(ProgramName) + " " + VersionText; }

// A PGN tag value: a double quote or a backslash inside it is escaped with a backslash.
std::string TagValue(const std::string& value) {
    std::string escaped;
    for (char c : value) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string TagLine(const std::string& name, const std::string& value) {
    return "[" + name + " \"" + TagValue(value) + "\"]\n";
}

Players GamePlayers() {
    Players p{Name, Name, SideMovedLast == White, SideMovedLast == Black};
    if (p.EngineWhite)
        p.White = EngineName();
    else if (p.EngineBlack)
        p.Black = EngineName();
    else
        p.Black = SecondPlayerName;
    return p;
}

// The side that made the first move to be written. The colours alternate from there back to
// the side to move, which holds also when a set-up's move counters do not match its side.
int FirstMover() { return (HistoryLength - HistoryStart) % 2 == 0 ? SideToMove : -SideToMove; }

// The move's text in the notation of the settings.
std::string NotationText(int d) {
    const GameMove& record = GameRecord[d];
    if (Notation == "SAN") return record.San;
    if (Notation == "LAN") return record.Lan;
    return record.Coordinate;
}

bool HasMoves() { return HistoryStart < HistoryLength; }

// The move table of the list file and of LIST (`prefix` "L: "): a line a move number, White's
// move and its score, then Black's. The widths count from the start of the line.
std::vector<std::string> MoveTableLines(const std::string& prefix) {
    std::vector<std::string> lines;
    int number = HistoryStart / 2 + 1;
    int mover = FirstMover();
    std::string line;
    auto lineStart = [&] { return PadLeft(prefix + std::to_string(number) + ". ", 5); };
    if (mover == Black) line = PadRight(lineStart(), 27);
    for (int d = HistoryStart + 1; d <= HistoryLength; ++d, mover = -mover) {
        const std::string score = "{" + MoveScoreText(d, mover) + "}";
        if (mover == White) {
            line = PadRight(PadRight(lineStart() + NotationText(d), 14) + score, 27);
            continue;
        }
        lines.push_back(PadRight(line + NotationText(d), 36) + score);
        line.clear();
        ++number;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The PGN move text, in lines of at most 75 characters (a longer token stands alone).
std::string PgnMoveText() {
    std::string text, line;
    auto add = [&](const std::string& token) {
        const std::string longer = TrimText(line + " " + token);
        if (longer.size() > PgnLineLength && !line.empty()) {
            text += line + "\n";
            line = token;
        } else {
            line = longer;
        }
    };
    int number = HistoryStart / 2 + 1;
    int mover = FirstMover();
    if (mover == Black) line = std::to_string(number) + ". .. ";
    for (int d = HistoryStart + 1; d <= HistoryLength; ++d, mover = -mover) {
        if (mover == White) add(std::to_string(number) + ".");
        add(GameRecord[d].San);
        if (WithEval) add("{" + MoveScoreText(d, mover) + "}");
        if (mover == Black) ++number;
    }
    if (!TrimText(line).empty()) text += line + "\n";
    return text;
}

std::string TimeControlText() {
    const Level& level = TimeControl;
    switch (level.Type) {
        case LevelDepth:
            return std::to_string(level.SearchDepth) + " plys";
        case LevelTimePerMove:
            return std::to_string(level.BaseTime / 100) + "s per move";
        case LevelMovesPerTime:
            return std::to_string(level.MovesPerPeriod) + "/" +
                   std::to_string(level.BaseTime / 100);
        default:
            return std::to_string(level.BaseTime / 100) +
                   (level.Increment > 0 ? "+" + std::to_string(level.Increment / 100) : "");
    }
}

// The verdict of the game-end test on the game position (mate, stalemate, a rule draw), taken
// without a word and without touching the game's own result state; empty while the game goes
// on. `phrase` receives the test's result text.
std::string GameEndVerdict(std::string& phrase) {
    phrase.clear();
    if (IllegalPositionFlag || Ply != 0) return "";
    const bool gameOver = GameOverFlag;
    const std::string resultText = ResultText;
    const bool output = OutputEnabled;
    OutputEnabled = false;
    GameEndTest();
    OutputEnabled = output;
    std::string verdict;
    if (GameOverFlag) {
        const bool mated = ListStart[1] == ListStart[0] && InCheck(SideToMove);
        verdict = !mated ? "1/2-1/2" : (SideToMove == Black ? "1-0" : "0-1");
        phrase = ResultText;
    }
    GameOverFlag = gameOver;
    ResultText = resultText;
    return verdict;
}

// "1-0", "0-1", "1/2-1/2" or "*" at the start of a result text ("1/2" counts as a draw); empty
// for anything else.
std::string ResultTokenOf(const std::string& text) {
    const std::string t = TrimText(text);
    for (const char* token : {"1-0", "0-1", "1/2", "*"})
        if (t.rfind(token, 0) == 0) return std::string(token) == "1/2" ? "1/2-1/2" : token;
    return "";
}

// The text in the braces before the result: the RESULT command's comment, or the game-end
// test's, or a word for the result.
std::string ResultLine(const std::string& result) {
    std::string comment = ResultComment, phrase;
    if (comment.empty() && !GameEndVerdict(phrase).empty()) comment = phrase;
    if (comment.empty()) {
        if (result == "1/2-1/2") comment = "Draw";
        if (result == "1-0") comment = "White mates";
        if (result == "0-1") comment = "Black mates";
    }
    return comment.empty() ? result : "{" + comment + "} " + result;
}

}  // namespace

// ---- Private helpers: files ------------------------------------------------------------------

namespace {

// Where a game file goes: games/ + the name, or an absolute name as it is.
std::string GameFilePath(const std::string& name) {
    if (!name.empty() && name[0] == '/') return name;
    return std::string(GamesFolder) + "/" + name;
}

// Appends to the file and reports a failure: one line naming the file.
bool WriteGameFile(const std::string& path, const std::string& text, int folderError = 0) {
    const AppendOutcome outcome = AppendToFile(ProgramPath(path), text);
    if (outcome.Ok) return true;
    if (outcome.OpenError != 0) {
        const int error = folderError != 0 ? folderError : outcome.OpenError;
        ConsoleLine("ERROR " + std::to_string(error) + " (Can't open \"" + path + "\"");
    } else {
        GuiLine("Error (the file \"" + path +
                "\" was not written: " + std::strerror(outcome.WriteError) + ")");
    }
    return false;
}

// Creates games/ when a game file goes there; the errno of a failure, else 0.
int PrepareGamesFolder(const std::string& path) {
    if (path.rfind(std::string(GamesFolder) + "/", 0) != 0) return 0;
    return MakeFolder(ProgramPath(GamesFolder)) ? 0 : errno;
}

// The file name between the first pair of double quotes of a SAVE argument, with its default
// extension; empty when there is none.
std::string QuotedSaveName(const std::string& argument, const std::string& extension) {
    const std::size_t open = argument.find('"');
    if (open == std::string::npos) return "";
    const std::size_t close = argument.find('"', open + 1);
    const std::string name = TrimText(argument.substr(
        open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
    return name.empty() ? "" : WithDefaultExtension(name, extension);
}

void MissingFileName() {
    WarningBeep();
    ConsoleLine("ERROR (missing filename)");
    ConsoleLine("Try: SAVE type \"filename\"");
    ConsoleLine("");
}

// A file-name part made of outside text (player names): no folder separators, no control
// characters, and short enough for a file name.
std::string FileNamePart(const std::string& text) {
    std::string part;
    for (char c : text) part += c == '/' || static_cast<unsigned char>(c) < 32 ? '_' : c;
    if (part.size() > MaxPlayersInFileName) part.resize(MaxPlayersInFileName);
    return part;
}

std::string AutosaveListName() {
    const Players p = GamePlayers();
    const std::string players = p.EngineWhite   ? EngineName() + "-" + Name
                                : p.EngineBlack ? Name + "-" + EngineName()
                                                : Name + "-" + Name;
    return IntToStrZero(5, NextGameNumber) + " " + FileNamePart(players) + ".txt";
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

void ResetRecords() {
    SecondPlayerName = "opponent 2";
    ResetLoadedFile();
    BestMoveList.clear();
    AvoidMoveList.clear();
}

std::string MoveScoreText(int halfMove, int side) {
    int s = ScoreHistory[halfMove];
    if (side == Black) s = -s;
    // A mate whose distance is known shows it; one found without a known distance does not.
    if (s > KnownMateThreshold) return "mate " + std::to_string(MateInMoves(s));
    if (s >= MateThreshold) return "mate ?";
    if (s == -MateScore) return "fail low";
    if (s < -KnownMateThreshold) return "-mate " + std::to_string(MateInMoves(s));
    if (s <= -MateThreshold) return "-mate ?";
    const int a = s < 0 ? -s : s;
    return std::string(s < 0 ? "-" : "+") + std::to_string(a / 100) + "," +
           IntToStrZero(2, a % 100);
}

std::string GameResultToken(const std::string& given) {
    std::string result = ResultTokenOf(given), phrase;
    if (result.empty()) result = GameEndVerdict(phrase);
    if (result.empty()) result = ResultTokenOf(LoadedGameResult);
    return result.empty() ? "*" : result;
}

std::string PgnGameText(const std::string& given) {
    const std::string result = GameResultToken(given);
    const Players p = GamePlayers();
    std::string text =
        TagLine("Event", Event) + TagLine("Site", Site) + TagLine("Date", Today('.')) +
        TagLine("Round", std::to_string(NextGameNumber)) + TagLine("White", p.White) +
        TagLine("Black", p.Black) + TagLine("Result", result);
    if (!OwnRating.empty() || !OpponentRating.empty()) {
        text += TagLine("WhiteElo", p.EngineWhite ? OwnRating : OpponentRating);
        text += TagLine("BlackElo", p.EngineBlack ? OwnRating : OpponentRating);
    }
    text += TagLine("TimeControl", TimeControlText());
    // Readers set up the FEN position only when SetUp says so.
    if (!StartFen.empty()) text += TagLine("SetUp", "1") + TagLine("FEN", StartFen);
    return text + "\n" + PgnMoveText() + ResultLine(result) + "\n\n";
}

std::string MoveListText(const std::string& given) {
    const Players p = GamePlayers();
    const std::string own = OwnRating.empty() ? "" : " (" + OwnRating + ")";
    const std::string opp = OpponentRating.empty() ? "" : " (" + OpponentRating + ")";
    std::string text = "Date: " + Today('-') + "\n\n";
    text += "[White \"" + p.White + (p.EngineWhite ? own : opp) + "\"]\n";
    text += "[Black \"" + p.Black + (p.EngineBlack ? own : opp) + "\"]\n";
    if (!StartFen.empty()) text += "Start position: " + StartFen + "\n";
    text += "\n";
    if (!HasMoves()) {
        text += std::string(NoMovesText) + "\n";
    } else {
        for (const std::string& line : MoveTableLines("")) text += line + "\n";
        text += "\n";
    }
    return text + "Result: " + GameResultToken(given) + "\n";
}

void SaveCommand(const std::string& text) {
    // The file LOAD read stays known: LOAD NEXT after a save goes on in it.
    if (text.find('"') == std::string::npos) {
        MissingFileName();
        return;
    }
    const std::string upper = UpperCase(text);
    std::string name;
    if (upper.rfind("FEN ", 0) == 0) {
        if (!(name = QuotedSaveName(text, "fen")).empty()) SaveFen(name);
    } else if (upper.rfind("LIST ", 0) == 0) {
        if (!(name = QuotedSaveName(text, "txt")).empty()) SaveList(name, "");
    } else if (upper.rfind("PGN ", 0) == 0) {
        if (!(name = QuotedSaveName(text, "pgn")).empty()) SavePgn(name, "");
    } else {
        WarningBeep();
        ConsoleLine("Error (unknown command)");
        ConsoleLine("Try: SAVE type \"filename\"");
        ConsoleLine("where type can be: FEN,PGN or LIST");
        ConsoleLine("");
        return;
    }
    // Two quotes with nothing between them name no file either.
    if (name.empty()) MissingFileName();
}

bool SaveFen(const std::string& name) {
    if (!WriteGameFile(name, PositionToFen() + "\n")) return false;
    ConsoleLine("... FEN string saved!");
    return true;
}

bool SaveList(const std::string& name, const std::string& result) {
    const std::string path = GameFilePath(name);
    if (!HasMoves()) WarningBeep();
    if (!WriteGameFile(path, MoveListText(result), PrepareGamesFolder(path))) return false;
    ConsoleLine("... move list saved!");
    return true;
}

bool SavePgn(const std::string& name, const std::string& result) {
    const std::string path = GameFilePath(name);
    if (!HasMoves()) {
        WarningBeep();
        GuiLine(NoMovesText);
    }
    if (!WriteGameFile(path, PgnGameText(result), PrepareGamesFolder(path))) return false;
    ConsoleLine("... PGN saved!");
    return true;
}

void ShowMoveList() {
    if (!HasMoves()) {
        WarningBeep();
        ConsoleLine(NoMovesText);
        return;
    }
    for (const std::string& line : MoveTableLines("L: ")) ConsoleLine(line);
    ConsoleLine("");
}

void Autosave(const std::string& result) {
    if (GameAlreadySaved || !HasMoves() || (!AutoSavePGN && !AutoSaveList)) return;
    if (AutoSavePGN) SavePgn("games.pgn", result);
    if (AutoSaveList) {
        SaveList(AutosaveListName(), result);
        ++NextGameNumber;
        StoreGameNumber();
    }
    GameAlreadySaved = true;
}
