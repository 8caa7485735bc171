#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "support/dialogue.h"

namespace fs = std::filesystem;

namespace {

// ---- Helpers ---------------------------------------------------------------------------------

// A file the build puts beside the engine.
fs::path BesideEngine(const std::string& name) {
    return fs::path(RAVENMOOR_BINARY).parent_path() / name;
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// INFO's line of the piece values that the profile text gives (the built-in value of a key the
// text leaves out).
std::string PieceValuesLine(const std::string& profile) {
    auto value = [&](const char* key, int builtIn) {
        std::smatch found;
        const std::regex line(std::string("\n") + key + "=(-?[0-9]+)");
        return std::regex_search(profile, found, line) ? found[1].str() : std::to_string(builtIn);
    };
    return "> piece values  : P=" + value("PawnValue", 100) + " N=" + value("KnightValue", 320) +
           " B=" + value("BishopValue", 325) + " R=" + value("RookValue", 500) +
           " Q=" + value("QueenValue", 955);
}

const std::string BuiltInPieceValues = PieceValuesLine("");

// The lines a command writes: everything up to a ping after it, what came before taken first.
std::vector<std::string> Answer(Dialogue& engine, const std::string& line) {
    static int ping = 0;
    const std::string before = "pong " + std::to_string(++ping);
    engine.Send("ping " + std::to_string(ping));
    EXPECT_TRUE(engine.WaitForLine(before));
    const std::string after = "pong " + std::to_string(++ping);
    engine.Send(line);
    engine.Send("ping " + std::to_string(ping));
    std::vector<std::string> seen;
    EXPECT_TRUE(engine.WaitForLine(after, &seen));
    seen.pop_back();
    return seen;
}

// The piece values INFO shows now.
std::string PieceValuesInForce(Dialogue& engine) {
    engine.Send("info");
    return engine.WaitForLineContaining("> piece values  : ");
}

TEST(SettingsDialogue, SavedSettingsComeBackOnTheNextStart) {
    std::string saved;
    {
        Dialogue engine({.Files = {{"ravenmoor.ini",
                                    "; kept\n[VARIOUS]\nFiftyMovesRule=40\nHash=16\n"
                                    "[OUTPUT]\nSet=USER\nNotation=lan\n"}}});
        engine.Send("xboard");
        engine.Send("save ini all");
        engine.Send("ping 1");
        EXPECT_TRUE(engine.WaitForLine("pong 1"));
        engine.Send("quit");
        EXPECT_EQ(engine.WaitForExit(), 0);
        saved = engine.ReadHomeFile("ravenmoor.ini");
    }
    EXPECT_EQ(saved.rfind("; kept\n[VARIOUS]\n", 0), 0u) << saved;
    // The newlines on both sides pin a whole line, so Hash=16 cannot be met by PawnHash=16. The
    // planted values come back, with lan written as LAN; xboard=1 comes from the command, and keys
    // that were not planted, such as MinMem, are added by the full save.
    for (const char* line :
         {"\nFiftyMovesRule=40\n", "\nHash=16\n", "\nxboard=1\n", "\nNotation=LAN\n",
          "\nSet=USER\n", "\nMinMem=2\n", "\nNextLogNumber=2\n", "\nResignValue=7\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;

    // The saved xboard switch starts the next run in xboard mode.
    Dialogue again({.Files = {{"ravenmoor.ini", saved}}});
    again.Send("ping 2");
    EXPECT_TRUE(again.WaitForLine("pong 2"));
    again.Send("quit");
    EXPECT_EQ(again.WaitForExit(), 0);
    EXPECT_EQ(again.Output().find("white(1)"), std::string::npos);
    // The first run stored 2 as the next log number, so this run writes log00002.txt.
    EXPECT_EQ(again.ReadHomeFile("log/log00002.txt").rfind("xboard-Mode\n", 0), 0u);
}

TEST(SettingsDialogue, LoadAndSaveConfirmOnTheConsole) {
    Dialogue engine;
    engine.Send("load ini");
    EXPECT_TRUE(engine.WaitForLine("configuration from ini file reloaded"));
    engine.Send("save ini");
    EXPECT_TRUE(engine.WaitForLine("configuration saved to the ini file"));
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
    std::string ini = engine.ReadHomeFile("ravenmoor.ini");
    EXPECT_EQ(ini.find("MinMem"), std::string::npos);  // SAVE INI writes the common keys only
    EXPECT_NE(ini.find("\nHash=8\n"), std::string::npos);
}

TEST(SettingsDialogue, ReadOnlySettingsFileIsStillSaved) {
    Dialogue engine({.Files = {{"ravenmoor.ini", "[VARIOUS]\nHash=32\n"}}});
    chmod(engine.HomeFile("ravenmoor.ini").c_str(), 0444);
    engine.Send("save ini");
    EXPECT_TRUE(engine.WaitForLine("configuration saved to the ini file"));
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
    // PawnHash was not in the planted file, so finding it proves that the read-only file was
    // really rewritten.
    EXPECT_NE(engine.ReadHomeFile("ravenmoor.ini").find("\nPawnHash=2\n"), std::string::npos);
}

TEST(SettingsDialogue, DamagedSettingsFileKeepsBuiltInValues) {
    std::string junk;
    // Since 131 is odd, 256 steps pass through every byte value once (7, 138, 13, ...), so the
    // junk holds zero bytes and line breaks too and is the same in each run.
    for (int i = 0; i < 3000; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
    Dialogue engine({.Files = {{"ravenmoor.ini", junk + "\n[VARIOUS\nHash=\n"}}});
    engine.Send("ping 1");
    EXPECT_TRUE(engine.WaitForLine("pong 1"));
    engine.Send("save ini");
    EXPECT_TRUE(engine.WaitForLine("configuration saved to the ini file"));
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
    EXPECT_NE(engine.ReadHomeFile("ravenmoor.ini").find("\nHash=8\n"), std::string::npos);
}

TEST(SettingsDialogue, UnusableSettingsFileIsReportedAndTheDialogueGoesOn) {
    // A folder in the settings file's place can be neither read nor written (even by root).
    Dialogue engine({.Files = {{"ravenmoor.ini/placeholder", ""}}});
    const std::string path = engine.HomeFile("ravenmoor.ini");
    EXPECT_NE(engine.WaitForLineContaining("Error (settings file not read): " + path), "");
    // At start-up the log number cannot be stored either: one line, and the start goes on.
    EXPECT_NE(engine.WaitForLineContaining("Error (settings file not written): " + path), "");
    engine.Send("save ini all");
    EXPECT_NE(engine.WaitForLineContaining("Error (settings file not written): " + path), "");
    engine.Send("ping 5");
    // Lines before the pong are collected because a failed save must not also report success.
    std::vector<std::string> seen;
    EXPECT_TRUE(engine.WaitForLine("pong 5", &seen));
    for (const std::string& line : seen)
        EXPECT_EQ(line.find("configuration saved"), std::string::npos);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
    EXPECT_TRUE(fs::is_directory(path));
}

// ---- The start-up profile beside the engine -------------------------------------------------

// The engine as built plays with the tuned profile: a program folder without a profile of its
// own reads the start-up profile the build put beside the executable. The tests' own program
// folders hold an empty one, the built-in values.
TEST(ProfileDialogue, TheEngineAsBuiltPlaysWithTheProfileBesideIt) {
    const std::string installed = FileText(BesideEngine("Ravenmoor.cfg"));
    ASSERT_EQ(installed, FileText(fs::path(RAVENMOOR_DATA) / "profiles" / "tuned.cfg"));
    ASSERT_NE(PieceValuesLine(installed), BuiltInPieceValues) << "a profile that shows no change";
    {
        Dialogue engine({.InstalledProfile = true});
        EXPECT_EQ(PieceValuesInForce(engine), PieceValuesLine(installed));
        engine.Send("quit");
        EXPECT_EQ(engine.WaitForExit(), 0);
    }
    Dialogue engine;
    EXPECT_EQ(PieceValuesInForce(engine), BuiltInPieceValues);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
}

// LOAD PROFILE looks beside the executable too, as for the book and the suites, and says one
// thing: loaded, or not found (and the values reset).
TEST(ProfileDialogue, LoadProfileFindsTheProfilesBesideTheEngine) {
    const std::string tunedBefore = FileText(BesideEngine("tuned.cfg"));
    Dialogue engine({.Files = {{"mine.cfg", "[PIECE VALUES]\nQueenValue=999\n"}}});
    struct Case {
        const char* Name;
        std::string PieceValues;
    };
    const Case cases[] = {
        {"tuned.cfg", PieceValuesLine(tunedBefore)},
        {"builtin.cfg", BuiltInPieceValues},
        {"mine.cfg", "> piece values  : P=100 N=320 B=325 R=500 Q=999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Answer(engine, std::string("load profile ") + c.Name),
                  std::vector<std::string>{std::string("profile load from ") + c.Name});
        EXPECT_EQ(PieceValuesInForce(engine), c.PieceValues) << c.Name;
    }
    // Found nowhere: the values are reset, and nothing claims the file was loaded.
    EXPECT_EQ(
        Answer(engine, "load profile missing.cfg"),
        (std::vector<std::string>{
            "> Engine profile \"missing.cfg\" not found! Set all values to default values.", " "}));
    EXPECT_EQ(PieceValuesInForce(engine), BuiltInPieceValues);

    // A profile of the program folder comes first, and a save goes there: the file beside the
    // engine is never written.
    engine.Send("load profile tuned.cfg");
    engine.Send("save profile");
    EXPECT_TRUE(engine.WaitForLine("profile saved to tuned.cfg"));
    engine.Send("value pawn 90");
    engine.Send("save profile");
    EXPECT_TRUE(engine.WaitForLine("profile saved to tuned.cfg"));
    engine.Send("load profile tuned.cfg");
    EXPECT_TRUE(engine.WaitForLine("profile load from tuned.cfg"));
    EXPECT_NE(PieceValuesInForce(engine).find(": P=90 "), std::string::npos);
    engine.Send("quit");
    EXPECT_EQ(engine.WaitForExit(), 0);
    EXPECT_NE(engine.ReadHomeFile("tuned.cfg").find("\nPawnValue=90\n"), std::string::npos);
    EXPECT_EQ(FileText(BesideEngine("tuned.cfg")), tunedBefore);
}

}  // namespace
