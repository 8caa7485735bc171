/*
 * Turns the help tables into printed lines and writes them to standard output. ShowHelp gets its
 * lines from HelpLines, which compares the keyword with the table's pages in turn and falls back
 * to the overview when none matches. Table text passes through Expand on the way, apart from the
 * overview's command column. Nothing is kept between calls.
 */
#include "frontend/help.h"

#include <cstdio>

#include "shell/identity.h"
#include "shell/text.h"

// ---- Constants -------------------------------------------------------------------------------

namespace {

constexpr int RuleLength = 79;
constexpr int CommandColumn = 17;

}  // namespace

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// A table line as printed: rules drawn, the program name put in.
std::string Expand(std::string_view line) {
    if (line == "=") return RepeatChar('=', RuleLength);
    if (line == "-") return RepeatChar('-', RuleLength);
    std::string text(line);
    constexpr std::string_view marker = "{name}";
    // The search resumes where the name was just put in, so several markers in one line are
    // handled. The name itself must not contain the marker, or the loop would not end.
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at))
        text.replace(at, marker.size(), ProgramName);
    return text;
}

// The command is padded to its column, never cut.
std::string OverviewLine(const OverviewEntry& entry) {
    // The command is not run through Expand, so the command "-" stays a dash instead of becoming a
    // rule.
    std::string line(entry.Command);
    // "CREATEBOOK [args]" has exactly 17 characters and gets no blanks, HELP gets 13. The
    // comparison also keeps the unsigned subtraction from wrapping.
    if (line.size() < CommandColumn) line.append(CommandColumn - line.size(), ' ');
    line += "- ";
    if (entry.OwnPage) line += "(*) ";
    return line + Expand(entry.Description);
}

std::vector<std::string> OverviewLines() {
    std::vector<std::string> lines = {Expand("="), Expand("Winboard commands in {name}"),
                                      Expand("-")};
    for (const OverviewEntry& entry : WinboardCommands) lines.push_back(OverviewLine(entry));
    lines.push_back(Expand("-"));
    lines.push_back(Expand("further commands in {name}"));
    lines.push_back(Expand("-"));
    for (const OverviewEntry& entry : FurtherCommands) lines.push_back(OverviewLine(entry));
    lines.push_back(Expand("="));
    lines.push_back("type \"HELP command\" to get help for a command that is marked with (*)");
    return lines;
}

}  // namespace

// ---- Public routines -------------------------------------------------------------------------

std::vector<std::string> HelpLines(const std::string& keyword) {
    for (const HelpPage& page : KeywordPages) {
        if (page.Keyword != keyword) continue;
        std::vector<std::string> lines;
        for (std::string_view line : page.Lines) lines.push_back(Expand(line));
        return lines;
    }
    return OverviewLines();
}

void ShowHelp(const std::string& keyword) {
    // Straight to standard output: a GUI's user asked for it, and the log would only repeat it.
    auto write = [](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    write("");
    for (const std::string& line : HelpLines(keyword)) write(line);
    write("");
}

void ShowEditHelp() { ShowHelp("EDIT"); }

void CmdHelp(const CommandLine& line) { ShowHelp(Word(line.Upper, 2)); }
