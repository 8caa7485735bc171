// The texts of the help pages. A line "=" is printed as a double rule, a line "-" as a single
// rule, and "{name}" stands for the program name (frontend/help.h).

#include "frontend/help.h"

#include <string_view>

// ---- Constants -------------------------------------------------------------------------------

namespace {

using Line = std::string_view;

// clang-format off

constexpr Line AcceptDrawPage[] = {
    "=",
    "ACCEPTDRAW [OFF|ON]",
    "=",
    "ACCEPTDRAW     - toggles between accepting and refusing draw offers",
    "ACCEPTDRAW OFF - {name} never accepts a draw offer of his opponent",
    "ACCEPTDRAW ON  - {name} can accept a draw offer of his opponent",
    "=",
};

// The middle block lists the commands with a meaning of their own in this mode, the last block
// those that work as usual or are ignored. The page says that any other line is taken for a move,
// so a command left out of both blocks would be described as a move. The line for "." is no rule:
// only a line that is "=" or "-" and nothing else is drawn as one.
constexpr Line AnalyzePage[] = {
    "=",
    "ANALYZE",
    "=",
    "enter ANALYZE to analyze the current position without end: the search shows",
    "its thinking, makes no move and starts again whenever the position changes",
    "-",
    "BK             - shows the book moves of the position",
    "EXIT           - leaves the analyze mode",
    "HINT           - shows the move that is being searched",
    "NEW            - sets up the initial position and analyzes it",
    "REMOVE         - takes back the last two moves and analyzes the position",
    "SETBOARD [fen] - sets up the position of the FEN string and analyzes it",
    "UNDO           - takes back the last move and analyzes the position before it",
    ".              - shows the state of the search",
    "-",
    "POST, NOPOST, TIME, OTIM, HARD, EASY, LEVEL, ST, SD, OPTION, MEMORY, CORES,",
    "EGTPATH and the GUI's answers work as outside the analyze mode; RESULT, FORCE",
    "and ? are ignored; any other line is taken for a move",
    "=",
};

// PGN files and move lists are two separate switches, and ON or OFF without LIST or PGN sets both
// at once: AUTOSAVE ON followed by AUTOSAVE LIST OFF leaves PGN saving on alone. INFO shows the
// two as "autosave PGN" and "autosave list". A bare number is no switch but numbers the next saved
// game.
constexpr Line AutoSavePage[] = {
    "=",
    "AUTOSAVE [LIST|ON|OFF|PGN|n]",
    "=",
    "AUTOSAVE LIST OFF - finished games are not saved as move lists",
    "AUTOSAVE LIST ON  - finished games are saved as move lists",
    "AUTOSAVE OFF      - finished games are neither saved as PGN nor as move lists",
    "AUTOSAVE ON       - finished games are saved as PGN and as move lists",
    "AUTOSAVE PGN OFF  - finished games are not saved as PGN",
    "AUTOSAVE PGN ON   - finished games are saved as PGN",
    "AUTOSAVE n        - sets the number of the next saved game to n",
    "=",
};

// Learning is switched by its level, 1 to 3; only the settings file can set level 0 (off).
constexpr Line BookPage[] = {
    "=",
    "BOOK [DEPTH n|LEARN n|NAME file|OFF|ON|VAL n]",
    "=",
    "BOOK           - toggles the opening book between on and off",
    "BOOK DEPTH n   - the book is used until half move n (1..52)",
    "BOOK LEARN n   - book learning: 1 = in learn file, 2 = direct in book, 3 = both",
    "BOOK NAME file - opens the book file and switches the book on",
    "BOOK OFF       - switches the opening book off",
    "BOOK ON        - switches the opening book on",
    "BOOK VAL n     - sets the book value (0..100), examples:",
    "BOOK VAL 100   - {name} plays only the best opening move",
    "BOOK VAL 20    - {name} plays only good opening moves",
    "BOOK VAL 0     - {name} plays all book moves",
    "=",
};

constexpr Line CheckPage[] = {
    "=",
    "CHECK [type \"filename(.extension\") number]",
    "=",
    "checks the positions of a FEN or EPD file for errors without searching them;",
    "in an EPD file the best moves (bm) and the moves to avoid (am) are checked too",
    "",
    "CHECK EPD \"wac.epd\"",
    "   checks every position of the file wac.epd",
    "CHECK FEN \"my tests\" 12",
    "   checks only the 12th position of the file my tests.fen",
    "-",
    "errors and warnings are written to the file analyze/error_filename.txt (a",
    "file that is no .epd file keeps its extension: analyze/error_my tests.fen.txt);",
    "sound positions go to analyze/io_filename, faulty ones to analyze/nio_filename",
    "=",
};

// The book's name is the PGN name without its ending, then the number of half moves, then .hbk, so
// books of different depth from one PGN file get different names. 50 half moves are 25 moves of
// each side. The limit of 80 concerns building a book; how far a book is used in play is the
// separate BOOK DEPTH, 1 to 52.
constexpr Line CreateBookPage[] = {
    "=",
    "CREATEBOOK pgnfile halfmoves",
    "=",
    "Use this command to create an opening book for {name} from a PGN file.",
    "-",
    "CREATEBOOK cleanbook.pgn 50",
    "   takes the first 50 half moves (at most 80) of every game of cleanbook.pgn",
    "   and writes the book cleanbook50.hbk",
    "=",
};

// The editor's own HELP shows this page too.
constexpr Line EditPage[] = {
    "=",
    "EDIT",
    "=",
    "the edit mode sets up a position piece by piece, starting from the initial",
    "position with white pieces; white has to move afterwards",
    "-",
    "C        - changes the color of the pieces that are placed next",
    "HELP     - shows this help",
    "P[field] - places a piece of that letter (P, N, B, R, Q or K) on the field,",
    "           e.g. PE2 or KG1; a side can have at most 15 men beside its king",
    "X[field] - clears the field, e.g. XD4",
    "#        - clears the whole board",
    ".        - leaves the edit mode; without one king a side no move is played",
    "           and GO is refused until a new game or a legal position is set up",
    "=",
};

// The suffix of the level decides its unit: 10s is ten seconds for each position, a plain 8 is a
// depth of eight plies. At 10s a file of 60 positions takes about ten minutes, whereas a fixed
// depth sets no time. The level stands before the number, so picking a single position needs a
// level as well. An .epd file loses its ending in the result names: wac.epd gives result_wac.txt.
constexpr Line FanalyzePage[] = {
    "=",
    "FANALYZE [type \"filename(.extension\") level number]",
    "=",
    "type     - FEN or EPD",
    "filename - the file with the positions (in double quotes if it holds blanks)",
    "level    - n: search depth of n plies, ns: n seconds per position",
    "number   - only this position of the file (all positions without a number)",
    "",
    "FANALYZE EPD \"wac.epd\" 10s",
    "   analyzes every position of wac.epd for 10 seconds",
    "FANALYZE FEN \"tests\" 8 3",
    "   analyzes the 3rd position of tests.fen to a depth of 8 plies",
    "-",
    "the results are written to the subfolder analyze:",
    "result_filename.txt - the result of the run",
    "error_filename.txt  - errors and warnings of the positions",
    "s_filename.epd      - the solved positions",
    "u_filename.epd      - the unsolved positions",
    "(a file that is no .epd file keeps its extension: result_tests.fen.txt)",
    "=",
};

// An input line keeps its first 65536 characters, and the game history holds half-moves
// 0..1000: both limits are part of what this page promises.
constexpr Line SetboardPage[] = {
    "=",
    "SETBOARD [fen]",
    "=",
    "enter SETBOARD, a blank and the position as a FEN string (the whole line can",
    "hold up to 65536 characters; a move number beyond the 1000 half moves a game",
    "can hold is refused; a refused string leaves the game on the board as it was)",
    "-",
    "example with the initial position:",
    "SETBOARD rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "=",
};

// The three numbers are moves per period, base time in minutes and increment in seconds; a 0 in
// first place means that the time covers all moves. In LEVEL 0 5 2 the base is 30000 centiseconds,
// the unit LevelText in info.cpp divides down, so INFO reads "all moves in 300 seconds + 2 seconds
// per move". The "=" and "-" next to each other print two rules in succession.
constexpr Line LevelPage[] = {
    "=",
    "LEVEL [mps base inc]",
    "=",
    "-",
    "LEVEL 40 20 0 - 40 moves in 20 minutes",
    "LEVEL 0 10 0  - all moves in 10 minutes",
    "LEVEL 0 5 2   - all moves in 5 minutes plus 2 seconds a move",
    "=",
};

// The number picks a position for FEN and EPD but a whole game for PGN, whose moves are then
// played. A missing extension follows from the type, so "games" with PGN means games.pgn. HELP
// looks at its second word alone, so HELP LOAD NEXT or HELP LOAD INI also shows this page; those
// forms are described in the overview table.
constexpr Line LoadPage[] = {
    "=",
    "LOAD [type \"filename(.extension\") number]",
    "=",
    "type can be FEN, EPD (a position of the file) or PGN (a game of the file)",
    "-",
    "LOAD EPD \"wac.epd\" 12  - sets up the 12th position of wac.epd",
    "LOAD PGN \"games\" 3     - plays the moves of the 3rd game of games.pgn",
    "without a number the first position or game of the file is loaded",
    "=",
};

// LOG MAX n and LOG n set two different numbers, the first a limit and the second a position in
// the numbering. INFO shows the switch, the next number and the maximum together on its "use
// logfile" line, so the effect of these commands can be checked there.
constexpr Line LogPage[] = {
    "=",
    "LOG [ON|OFF|Max n|n]",
    "=",
    "LOG ON    - enables log file",
    "LOG OFF   - disables log file",
    "LOG MAX n - set the maximum log file number",
    "LOG n     - set the last log file number",
    "=",
};

// The game history holds half-moves 0..1000; a move beyond them is refused.
constexpr Line MovePage[] = {
    "=",
    "USERMOVE [move] or [move]",
    "=",
    "-",
    "USERMOVE e2e4   or  e2e4   - the pawn moves from e2 to e4",
    "USERMOVE g7g8Q  or  g7g8Q  - the pawn moves from g7 to g8 and becomes a queen",
    "",
    "castling is entered as the move of the king: e1g1, e1c1, e8g8 or e8c8",
    "a game can hold 1000 half moves; a move beyond them is refused",
    "=",
};

// The counterpart of the ACCEPTDRAW page, with the same three forms. The two switches are
// independent: OFFERDRAW OFF with ACCEPTDRAW ON gives a program that never offers a draw but may
// take one. ON only permits, as the word "can" says, so the wording of both pages should stay in
// step.
constexpr Line OfferDrawPage[] = {
    "=",
    "OFFERDRAW [OFF|ON]",
    "=",
    "OFFERDRAW     - toggles between offering and not offering draws",
    "OFFERDRAW OFF - {name} never offers a draw to his opponent",
    "OFFERDRAW ON  - {name} can offer a draw to his opponent",
    "=",
};

// ALL, DEFAULT, NONE and WINBOARD choose the notation along with the parts, so a notation picked
// with CN, LAN or SAN has to be entered after them to hold. PLY 5 hides depths 1 to 4, and LENGTH
// 0 lifts the limit on the moves shown. WHITE changes the point of view: when the engine has black
// and is 50 ahead, the score reads -50 with it and 50 without. The syntax line runs past the rules
// because Expand neither wraps nor cuts.
constexpr Line OutputPage[] = {
    "=",
    "OUTPUT [ALL|BM|DEFAULT|DEPTH|FAIL|LENGTH n|LM|MATE|MNO|NODES|NONE|NPS|PLY n|PMOVE|PV|SM|TB|TIME|WHITE]",
    "=",
    "selects the parts of the thinking output",
    "-",
    "OUTPUT ALL      - shows every part and sets the notation to SAN",
    "OUTPUT DEFAULT  - the default output for each GUI (coordinate notation)",
    "OUTPUT NONE     - shows no part and sets the notation to coordinates",
    "OUTPUT WINBOARD - the Winboard default output (SAN)",
    "OUTPUT LENGTH n - shows at most n moves of the principal variation (0 = all)",
    "OUTPUT PLY n    - shows the thinking from search depth n on",
    "-",
    "OUTPUT [part] ON  - shows the part",
    "OUTPUT [part] OFF - hides the part (without ON or OFF the part is toggled)",
    "-",
    "OUTPUT BM    - shows the best move",
    "OUTPUT DEPTH - shows the search depth",
    "OUTPUT FAIL  - shows \"?\" or \"!\" if {name} fails low or fails high",
    "OUTPUT LM    - shows the last move",
    "OUTPUT MATE  - shows mate in x",
    "OUTPUT MNO   - shows the move number",
    "OUTPUT NODES - shows the searched nodes",
    "OUTPUT NPS   - shows the speed in kN/s",
    "OUTPUT PMOVE - shows the ponder move",
    "OUTPUT PV    - shows the principal variation",
    "OUTPUT SM    - shows the move that is being searched",
    "OUTPUT TB    - shows the table base hits",
    "OUTPUT TIME  - shows the search time",
    "OUTPUT WHITE - shows the score from white's side (else from the engine's side)",
    "=",
};

// These settings shape the content of saved PGN games; whether finished games are saved by
// themselves is the matter of AUTOSAVE. EVENT and SITE take one word, so a longer tag has to be
// joined, as in Club_Open. EVAL concerns the engine's moves, so the opponent's moves carry no
// evaluation even with EVAL ON.
constexpr Line PgnPage[] = {
    "=",
    "PGN [EVAL|EVENT text|SITE text]",
    "=",
    "PGN EVAL ON    - saved PGN games hold the evaluation of every engine move",
    "PGN EVAL OFF   - saved PGN games hold no evaluations",
    "PGN EVENT text - sets the Event tag of saved PGN games (one word)",
    "PGN SITE text  - sets the Site tag of saved PGN games (one word)",
    "=",
};

// RESIGN OFF clears the resign value, not the count: the line says so.
constexpr Line ResignPage[] = {
    "=",
    "RESIGN [COUNT n|OFF|VALUE n]",
    "=",
    "RESIGN COUNT n - {name} resigns after [n] times the value is reached",
    "RESIGN OFF     - disables resign (set resign value to 0)",
    "RESIGN VALUE n - set the resign value (a pawn is 100)",
    "  Excample where {name} resigns if he is a about a queen behind:",
    "    RESIGN VALUE 900",
    "=",
};

// The rating and the switch are separate: STRENGTH ELO 1600 sets the rating, and the example needs
// STRENGTH ON after it to put the limit in force. A bare STRENGTH would do the same only while the
// limit is off, since it toggles. INFO prints its strength line just while the limit is on.
constexpr Line StrengthPage[] = {
    "=",
    "STRENGTH [ON|OFF|ELO n]",
    "=",
    "STRENGTH ON    - {name} plays at about the Elo rating set (fewer nodes, some noise)",
    "STRENGTH OFF   - {name} plays at full strength",
    "STRENGTH ELO n - sets the Elo rating of the limit (725 to 2125)",
    "STRENGTH       - toggles the limit",
    "  Example for a club player:",
    "    STRENGTH ELO 1600",
    "    STRENGTH ON",
    "=",
};

constexpr Line SavePage[] = {
    "=",
    "SAVE [type \"filename(.extension\")]",
    "=",
    "type can be FEN (the position), LIST (the moves) or PGN (the game);",
    "lists and PGN games are appended to files in the subfolder games",
    "-",
    "SAVE FEN \"position.fen\"  - saves the position as a FEN string",
    "SAVE LIST \"game.txt\"     - saves the moves of the game as a list",
    "SAVE PGN \"games.pgn\"     - saves the game in PGN",
    "",
    "without an extension {name} adds the standard one (.fen, .txt or .pgn):",
    "SAVE PGN \"mygames\"       - saves the game to mygames.pgn",
    "SAVE FEN \"start\"         - saves the position to start.fen",
    "=",
};

// INFO reports both values, as "tb cache size" and "tb path", next to a line that says whether
// table bases are enabled. That line reads a flag of its own, so a path being set does not by
// itself mean that table bases are in use. The Winboard command EGTPATH sets the folder too.
constexpr Line TablebasePage[] = {
    "=",
    "TB [CACHE n|PATH path]",
    "=",
    "TB CACHE n   - sets the table base cache to n MB (1..64)",
    "TB PATH path - sets the folder of the table base files",
    "=",
};

// The defaults are the values VALUE DEFAULT sets.
constexpr Line ValuePage[] = {
    "=",
    "VALUE [value n]",
    "=",
    "sets an engine value; piece values are in hundredths of a pawn",
    "-",
    "VALUE AFTERMATE n  - plys searched after a mate was found (default = 3)",
    "VALUE DEFAULT      - sets these values and both position factors to default",
    "VALUE BISHOP n     - value of a bishop (default = 305)",
    "VALUE DRAW n       - value of a draw (-255..255)",
    "VALUE EFM n        - extended futility margin (default = 350)",
    "VALUE ENDGAME n    - material below which the endgame begins (default = 2700)",
    "VALUE EXT n        - maximum of the search extensions (default = 19)",
    "VALUE FM n         - futility margin (default = 600)",
    "VALUE KILLER1 n    - move ordering bonus of killer move 1 (default = 250)",
    "VALUE KILLER2 n    - move ordering bonus of killer move 2 (default = 150)",
    "VALUE KNIGHT n     - value of a knight (default = 300)",
    "VALUE LAZYEVALMG n - lazy evaluation margin in the middlegame (default = 400)",
    "VALUE LAZYEVALEG n - lazy evaluation margin in the endgame (default = 350)",
    "VALUE PAWN n       - value of a pawn (default = 100)",
    "VALUE PVBONUS n    - move ordering bonus of the pv move (default = 500)",
    "VALUE QUEEN n      - value of a queen (default = 900)",
    "VALUE RM n         - razor margin (default = 1000)",
    "VALUE ROOK n       - value of a rook (default = 500)",
    "VALUE ROOT1 n      - depth at which a single legal move is played (default = 7)",
    "=",
};

// MORE is a word for HELP, not a command; the overview points to it in its row "HELP MORE". The
// commands explained here have no row of their own in the two overview tables, so a line dropped
// from this page would take that command out of the help altogether. A command that gains an
// effect or gets implemented has to move from its group here to an overview table.
constexpr Line MorePage[] = {
    "=",
    "the following Winboard commands will be accepted by {name}, but witout reaction",
    "-",
    "ACCEPTED        - protover 2 answer from the GUI to a feature",
    "COMPUTER        - tell the engine that the opponent is a chess program",
    "REJECTED        - protover 2 answer from the GUI to a feature",
    "-",
    "the following Winboard commands are **NOT** implemented yet",
    "-",
    "VARIANT         - {name} plays only normal chess",
    "... and also no Bughouse commands",
    "-",
    "the following commands are for debugging or only in special compilations",
    "-",
    "FRITZ           - special Chessbase command (old chessbase wb adapter)",
    "PONDER [OFF|ON] - enables/disables ponder commands hard and easy",
    "RESET           - special Chessbase command (old chessbase wb adapter)",
    "SHOW DEFINES    - shows the compiler defines",
    "STAT            - print out game statistic values",
    "=",
};

// HelpLines compares exactly and takes the first hit, so a second entry with the same word would
// never be shown. The words must be upper case, because CmdHelp takes its word from the upper-case
// line. Each overview row marked with (*) needs an entry here: without one, HELP falls back to the
// overview, as it does for HELP BK. The row "[move]" is covered by MOVE.
constexpr HelpPage KeywordPageList[] = {
    {"ACCEPTDRAW", AcceptDrawPage},
    {"ANALYZE", AnalyzePage},
    {"AUTOSAVE", AutoSavePage},
    {"BOOK", BookPage},
    {"CHECK", CheckPage},
    {"CREATEBOOK", CreateBookPage},
    {"EDIT", EditPage},
    {"FANALYZE", FanalyzePage},
    {"SETBOARD", SetboardPage},
    {"LEVEL", LevelPage},
    {"LOAD", LoadPage},
    {"LOG", LogPage},
    {"MOVE", MovePage},
    {"USERMOVE", MovePage},
    {"OFFERDRAW", OfferDrawPage},
    {"OUTPUT", OutputPage},
    {"PGN", PgnPage},
    {"RESIGN", ResignPage},
    {"SAVE", SavePage},
    {"STRENGTH", StrengthPage},
    {"TB", TablebasePage},
    {"VALUE", ValuePage},
    {"MORE", MorePage},
};

// Rows are printed in this order. ANALYZE, for example, is followed by 10 blanks, then "- (*) "
// and its description. The mark comes from the flag set by hand here, not from a lookup in
// KeywordPageList, so the two have to agree. {name} is replaced in a description but not in a
// command. After the column and the dash, 60 characters remain for a description before it passes
// the 79-character rule, 56 with the mark.
constexpr OverviewEntry WinboardCommandList[] = {
    {"ANALYZE", true, "enters the analyze mode"},
    {"BK", false, "shows the book moves of the position"},
    {"BLACK", false, "black has to move, the computer plays white"},
    {"CORES [n]", false, "the cores the GUI allows: the search runs on n threads"},
    {"DRAW", false, "the opponent offers a draw"},
    {"EASY", false, "disables pondering"},
    {"EDIT", true, "enters the edit mode to set up a position"},
    {"EGTPATH [args]", false, "sets the table base folder: EGTPATH GAVIOTA folder"},
    {"FORCE", false, "the computer plays neither color, moves are only made"},
    {"GO", false, "set computer color to current and starts compute a move"},
    {"HARD", false, "enables pondering"},
    {"HINT", false, "shows a move for the side to move"},
    {"ICS [name]", false, "informs {name} about the chess server name"},
    {"LEVEL [args]", true, "sets the time control"},
    {"MEMORY [n]", false, "sets both hash tables together to n MB"},
    {"NAME [name]", false, "sets the name of the opponent"},
    {"NEW", false, "starts a new game, the computer plays black"},
    {"NOPOST", false, "hides the thinking output"},
    {"OPTION [args]", false, "changes a setting of the GUI's dialog: OPTION name=value"},
    {"OTIM [n]", false, "sets the clock of the opponent (in 1/100 seconds)"},
    {"PAUSE", false, "pauses the game until RESUME"},
    {"PING", false, "{name} answers on PING n with PONG n (only in xboard mode)"},
    {"PLAYOTHER", false, "let {name} plays the color that has not to move"},
    {"POST", false, "shows the thinking output"},
    {"PROTOVER 2", false, "the GUI speaks version 2 of the Winboard protocol"},
    {"QUIT", false, "exit program {name}"},
    {"RATING", false, "the ratings of both players (only on a chess server)"},
    {"REMOVE", false, "takes back the last move of each side"},
    {"RESULT", false, "send the result to {name} (only in xboard mode)"},
    {"RESUME", false, "continues the game after PAUSE"},
    {"SD", false, "sets a fixed search depth: SD n"},
    {"SETBOARD [fen]", true, "sets up the position of a FEN string"},
    {"ST", false, "sets a fixed time per move in seconds: ST n"},
    {"TIME [n]", false, "sets the clock of the computer (in 1/100 seconds)"},
    {"UNDO", false, "takes back the last move"},
    {"USERMOVE [...]", true, "plays a move"},
    {"WHITE", false, "white has to move, the computer plays black"},
    {"XBOARD", false, "switches to the Winboard (xboard) mode"},
    {"?", false, "move now (if it is computers turn)"},
    {"[move]", true, "plays a move, e.g. e2e4"},
};

// Besides the commands of the classic list: DIVIDE, END, EVAL, PERFT, RANDOM, SAVE DEFAULTS,
// SAVE INI ALL, STOP and UCI, so that every command of the command table is named somewhere.
constexpr OverviewEntry FurtherCommandList[] = {
    {"ACCEPTDRAW [...]", true, "allows or forbids accepting draw offers"},
    {"AUTOKIBITZ", false, "toggles sending the thinking to a chess server"},
    {"AUTOSAVE [...]", true, "saves finished games automatically"},
    {"BATCH \"filename\"", false, "runs the commands of a text file"},
    {"BEEP", false, "toggles the beep after every computer move"},
    {"BEEP [ON|OFF]", false, "enables/disables the beep after every computer move"},
    {"BEGIN", false, "goes back to the start of the game"},
    {"BENCH", false, "runs the benchmark (bench.in to bench.out) and ends"},
    {"BOOK", false, "toggles the opening book"},
    {"BOOK [args]", true, "opening book settings"},
    {"CHECK [args]", true, "checks the positions of a FEN or EPD file"},
    {"CLRHASH", false, "clears the hash tables"},
    {"CN", false, "switches to coordinate notation (g1f3)"},
    {"CREATEBOOK [args]", true, "creates an opening book from a PGN file"},
    {"DEFAULT", false, "set all values to default (exceptions: tb,hash,book name)"},
    {"DIVIDE [depth]", false, "counts the move tree to depth n for every move"},
    {"END", false, "replays all taken back moves"},
    {"EVAL", false, "shows the static evaluation of the position"},
    {"FANALYZE [args]", true, "analyzes the positions of a FEN or EPD file"},
    {"FORWARD", false, "replays one taken back move"},
    {"HASH [n]", false, "sets the hash table size in MB"},
    {"HELP", false, "shows this command list"},
    {"HELP MORE", false, "shows accepted, missing and debugging commands"},
    {"HELP [keyword]", false, "get help for a special command that is marked with (*)"},
    {"INFO", false, "shows the settings"},
    {"LAN", false, "switches to long algebraic notation (Ng1-f3)"},
    {"LIST", false, "shows the moves of the game"},
    {"LOAD [args]", true, "loads a position or a game from a file"},
    {"LOAD INI", false, "reloads the settings from the ini file"},
    {"LOAD NEXT", false, "loads the next position or game of the file"},
    {"LOAD PREV", false, "loads the previous position or game of the file"},
    {"LOAD PROFILE", false, "loads an engine profile (program folder, else beside the engine)"},
    {"LOG [args]", true, "log file settings"},
    {"MOVEOVERHEAD [ms]", false, "time a move costs the GUI beyond the engine's own count"},
    {"MULTIPV [n]", false, "how many best lines the search reports (1 to 64)"},
    {"NULL", false, "toggles the nullmove pruning"},
    {"NULL [ON|OFF]", false, "enables/disables the nullmove pruning"},
    {"OFFERDRAW [...]", true, "allows or forbids offering draws"},
    {"OUTPUT [args]", true, "selects the thinking output"},
    {"PAWNHASH [n]", false, "sets the pawn hash table size in MB (minimum is 1 MB)"},
    {"PERFT [depth]", false, "counts the move tree of the position to depth n"},
    {"PGN", true, "settings of saved PGN games"},
    {"RANDOM", false, "accepted without reaction"},
    {"RESIGN [args]", true, "resign settings"},
    {"ROTATE", false, "turns the board display over"},
    {"SAN", false, "switches to standard algebraic notation (Nf3)"},
    {"SAVE [args]", true, "saves the game or the position to a file"},
    {"SAVE DEFAULTS", false, "saves all settings and values as the defaults"},
    {"SAVE INI", false, "saves the settings to the ini file"},
    {"SAVE INI ALL", false, "saves all settings to the ini file"},
    {"SAVE PROFILE", false, "saves the engine profile (a file in the program folder)"},
    {"SHOW", false, "shows the board and the FEN of the position"},
    {"STOP", false, "accepted without reaction outside a search"},
    {"STRENGTH [args]", true, "limits the playing strength to an Elo rating"},
    {"TB [args]", true, "table base settings"},
    {"TEXTMODE", false, "switches to text mode"},
    {"THREADS [n]", false, "sets the number of threads the search runs on (1..64)"},
    {"UCI", false, "switches to the UCI protocol"},
    {"VALUE [args]", true, "sets engine values"},
    {"VERSION", false, "shows the version"},
    {"-", false, "takes back the last move (as UNDO)"},
    {"--", false, "takes back the last move of each side (as REMOVE)"},
    {"+", false, "replays one taken back move (as FORWARD)"},
    {"++", false, "replays two taken back moves"},
};

// clang-format on

}  // namespace

// ---- Owned state -----------------------------------------------------------------------------

const std::span<const HelpPage> KeywordPages{KeywordPageList};
// A const object at namespace scope is normally private to its source file. The extern
// declarations in help.h, included at the top, give these spans external linkage; without that
// include help.cpp could not link against them.
const std::span<const OverviewEntry> WinboardCommands{WinboardCommandList};
// The length comes from the array's type, so a row added to the list is printed with no count to
// adjust. The span owns nothing and points into the list, which has static storage and so stays
// valid for the whole run.
const std::span<const OverviewEntry> FurtherCommands{FurtherCommandList};
