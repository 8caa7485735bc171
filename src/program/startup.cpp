#include "program/startup.h"

#include <cxxabi.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <memory>
#include <thread>
#include <typeinfo>

#include "board/position.h"
#include "book/book_learning.h"
#include "book/book_probe.h"
#include "driver/game.h"
#include "driver/time_control.h"
#include "frontend/commands.h"
#include "frontend/info.h"
#include "frontend/uci.h"
#include "params/parameters.h"
#include "records/game_save.h"
#include "search/tt.h"
#include "shell/channels.h"
#include "shell/identity.h"
#include "shell/input_class.h"
#include "shell/reader.h"
#include "shell/settings.h"
#include "shell/system_facts.h"
#include "shell/text.h"
#include "tablebase/tablebases.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

// The bishop of the banner; its base line is followed by three blanks and the program name.
// clang-format off
constexpr const char* BannerPicture[] = {
    "                 _+_",
    "                 (/)",
    "                 / \\",
    "                ( o )",
    "                 \\ /",
    "                 ) (",
    "                /   \\",
    "               (_____)",
    "              [_______]",
};
// clang-format on

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The readable name of an exception's type, as the error report shows it.
std::string ErrorKindName(const std::exception& error) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(error).name());
}

void ReportEscapedError(const std::exception& error) {
    Beep(2);
    const std::string stars = RepeatChar('*', 63);
    ConsoleLine("");
    ConsoleLine(stars);
    ConsoleLine(std::string(error.what()) + " (" + ErrorKindName(error) + ") ");
    ConsoleLine(stars);
}

std::string MemoryLine(const char* when) {
    return std::to_string(FreeMemoryMB()) + " of " + std::to_string(TotalMemoryMB()) +
           " MB are free " + when + " allocating hash tables and table bases";
}

// With MinMem above the free memory the engine would start swapping in the middle of a game:
// it refuses to start instead. Unknown memory figures do not stop it.
bool EnoughFreeMemory() {
    if (MinMem <= 0 || TotalMemoryMB() == 0 || FreeMemoryMB() >= MinMem) return true;
    Beep(3);
    ConsoleLine("error (NOT enough free physical memory)");
    if (XboardMode.load()) {
        GuiLine("tellusererror NOT enough free physical memory");
        SleepMs(5000);
    }
    QuitFlag = true;
    return false;
}

// The arguments the option pass consumed ("-H" and its number) are no commands.
std::vector<bool> OptionArguments(const std::vector<std::string>& arguments) {
    std::vector<bool> consumed(arguments.size(), false);
    for (size_t i = 0; i + 1 < arguments.size(); ++i)
        if (UpperCase(arguments[i]) == "-H") consumed[i] = consumed[i + 1] = true;
    return consumed;
}

void RunCommandLineCommands(const std::vector<std::string>& arguments) {
    std::vector<bool> consumed = OptionArguments(arguments);
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (consumed[i]) continue;
        if (IsQuitWord(UpperCase(arguments[i]))) {
            Beep(1);
            QuitFlag = true;
            EndProgram();
        }
        HandleCommand(arguments[i]);
    }
}

// The text of --help.
std::string UsageText() {
    return "Usage: ravenmoor [xboard] [-H <MB>] [command ...]\n"
           "A chess engine for xboard (WinBoard), UCI GUIs and the console.\n"
           "\n"
           "  xboard       start in xboard mode (then also run as the XBOARD command)\n"
           "  -H <MB>      the size of the transposition table, 0 to " +
           std::to_string(MaxTableMegabytes) +
           " MB, before it is made\n"
           "  command      any other argument is run as a command after start-up, in order;\n"
           "               quit (exit, q, x) ends the program right after start-up\n"
           "  --help       show this text and end\n"
           "  --version    show the name, version and build date and end\n"
           "\n"
           "Without arguments the engine starts in the text dialogue (\"help\" lists its\n"
           "commands). A GUI starts it as a child process and switches to its protocol with\n"
           "\"uci\" or \"xboard\". Files are read and written in the program folder:\n"
           "$RAVENMOOR_HOME when it is set, otherwise the folder of the executable.\n";
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

int RunProgram(int argc, char** argv) {
    // A GUI that has gone closes the pipe: a write must fail and the engine end as at the end
    // of its input, not die of the signal.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Asked for its usage or its version, the program says it and ends, before it reads a
    // file, opens a log or shows its banner.
    if (AnswerInformationArguments(arguments)) return 0;
    PrepareStart(arguments);
    StartReader();
    try {
        MainRoutine(arguments);
    } catch (const std::exception& error) {
        ReportEscapedError(error);
    }
    EndProgram();
}

bool AnswerInformationArguments(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        const std::string upper = UpperCase(argument);
        if (upper == "--HELP") {
            std::fputs(UsageText().c_str(), stdout);
        } else if (upper == "--VERSION") {
            BuildDateText = ProgramFileDate();
            std::printf("%s %s (P) %s\n%s\n", ProgramName, VersionText.c_str(),
                        BuildDateText.c_str(), AuthorCreditLine().c_str());
        } else {
            continue;
        }
        std::fflush(stdout);
        return true;
    }
    return false;
}

void PrepareStart(const std::vector<std::string>& arguments) {
    ResolveProgramFolder();
    // The interpreters hand their rules down to the layers that run the engine.
    InstallUciHooks();
    InstallAnalysisCommands();
    // Built-in values: the settings (the profile file name among them) and every engine
    // parameter, so that the files read next can replace them.
    ResetSettings();
    ResetParameters();
    ReadSettings(false);
    // A GUI reads everything written before its first command, and xboard takes any line
    // holding "not found" for an engine that failed to start. So on a pipe the profile's
    // messages are left out until the dialogue is known; a person at a terminal still sees them.
    const bool wasEnabled = OutputEnabled;
    if (!isatty(STDOUT_FILENO)) OutputEnabled = false;
    ReadProfile(ProfileKind::Normal);
    OutputEnabled = wasEnabled;
    ApplyCommandLineOptions(arguments);
}

void ApplyCommandLineOptions(const std::vector<std::string>& arguments) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string upper = UpperCase(arguments[i]);
        if (upper == "XBOARD") {
            XboardMode = true;
            UciMode = false;
        } else if (upper == "-H" && i + 1 < arguments.size()) {
            int megabytes = 0;
            // The number is looked at again as the next argument; it is no option itself.
            if (TextToInt(arguments[i + 1], megabytes) && megabytes >= 0 &&
                megabytes <= MaxTableMegabytes)
                Hash = megabytes;
        }
    }
}

void MainRoutine(const std::vector<std::string>& arguments) {
    // Before anything else, so that an xboard GUI waits for the later "feature done=1".
    GuiLine("feature done=0");
    QuitFlag = false;
    SeedBookChoice(FreshBookSeed());
    BuildDateText = ProgramFileDate();
    ShowBanner();

    // The program starts as after NEW; the hash tables are not there yet to be cleared.
    StartNewGame();
    // The passed-pawn square tables and the pawn-evaluation thresholds are constant tables of
    // the evaluation: they need no filling.
    ApplyDefaultLevel();
    AllocateHashTables();
    // The end of the tablebase set-up completes the start (the ready flag).
    SetupTablebases();

    SetConsoleColour(BrightWhite);
    ConsoleLine("...");
    ConsoleLine(MemoryLine("after"));
    if (!EnoughFreeMemory()) return;
    ConsoleLine(" ");
    if (!UseNullmove) Beep(1);
    // The opening book and its learning files; one BEL when the book is not open afterwards.
    BookOpen = false;
    LearnFileOpen = false;
    if (!OpenBook()) Beep(1);
    AdvanceLogNumber();

    RunCommandLineCommands(arguments);
    // Like the banner, the start-up report stays out of a GUI's dialogue.
    SettingsReport(false, !TextMode());
    ConsoleLine("type \"info\" for a more detailed settings output ....");
    ConsoleLine("");
    if (XboardMode.load())
        GuiLine("type \"textmode\" for a bit more output, if you want to play in console mode");
    ConsoleLine("type \"help\" for a command list ....");
    ConsoleLine("");
    ShowPrompt();
    MainLoop();
}

void MainLoop() {
    while (!QuitFlag.load()) {
        // A GUI sends "time", "otim" and the move as three lines: each is taken as soon as it
        // waits, and the loop only sleeps while there is nothing to do, so a fast game does
        // not lose milliseconds of its increment to the polling.
        const InputClass waiting = WaitingInput();
        if (waiting == InputClass::None) {
            WaitForInput(2);
            continue;
        }
        // Every line read before the end was handled: the input's end means QUIT.
        if (waiting == InputClass::Ended) CmdQuit(CommandLine{"quit", "QUIT"});
        // Here every line is a command for the interpreter of the dialogue, whatever its class.
        const std::string line = TakeCommandToHandle();
        if (UciMode.load()) {
            HandleUciCommand(line);
        } else {
            HandleCommand(line);
            ShowPrompt();
        }
        LineInHand.Present = false;
        CommandHandled();
        // A command that set the quit flag without ending the program leaves the autosave of
        // the game to the loop.
        if (QuitFlag.load()) Autosave("");
    }
    CloseBook();
}

void ShowPrompt() {
    if (!TextMode() || !OutputEnabled) return;
    WritePrompt(std::string(SideToMove == White ? "white" : "black") + "(" +
                std::to_string(HistoryLength / 2 + 1) + "): ");
}

void ShowBanner() {
    SetConsoleColour(BrightWhite);
    if (UciMode.load()) return;
    // An engine started in xboard mode (the argument "xboard", or the setting) talks to a GUI
    // from its first line: the banner goes to the log only, not into the GUI's console.
    const auto show = XboardMode.load() ? ConsoleLine : GuiLine;
    for (int i = 0; i < 3; ++i) show(" ");
    SetConsoleColour(BrightBlue);
    for (size_t i = 0; i + 1 < std::size(BannerPicture); ++i) show(BannerPicture[i]);
    show(std::string(BannerPicture[std::size(BannerPicture) - 1]) + "   " + ProgramName);
    SetConsoleColour(BrightYellow);
    show("");
    show(std::string("Welcome to ... ") + ProgramName + " " + VersionText +
         " (Winboard and UCI chess engine)");
    show("(P) " + BuildDateText);
    show("written " + AuthorCreditLine());
    show("a chess engine for the xboard (Winboard) and UCI protocols and the console");
    show("comments and bug reports are welcome");
    SetConsoleColour(BrightWhite);
    show(" ");
    show(MemoryLine("before"));
    show("...");
}
