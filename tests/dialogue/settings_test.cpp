/*
 * Runs the real engine through scripted dialogues to check how it reads, writes and survives its
 * settings file, ravenmoor.ini. The tests start with a planted file or with none, send commands
 * and wait for a reply, which shows that the engine has worked through the input up to there. The
 * saved file is read back after the exit, when the engine can no longer change it. The first test
 * feeds that text to a second engine, so settings and log number carry over between runs.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/dialogue.h"

namespace fs = std::filesystem;

namespace {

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

}  // namespace
