/*
 * Checks the parameter table ProfileKeys and the profile files that are written from it and read
 * back into it. The plain tests work on the global parameters directly. The ProfileTest cases run
 * in a folder of their own, drive the profile commands or call WriteProfile and ReadProfile, and
 * compare console lines, file lines and snapshots of the table. The parameters, ProfileFileName
 * and VersionText are globals shared by the tests, so a test has to start from a reset before it
 * can rely on built-in values.
 */
#include "params/parameters.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "frontend/commands.h"
#include "shell/settings.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

// Every parameter value in table order, booleans as 0 or 1.
std::vector<int> Snapshot() {
    std::vector<int> values;
    // Relies on exactly one of the two pointers being set in a row: a row with neither would
    // dereference null. TableHoldsEveryKeyOnceInFileOrder checks that rule.
    for (const ProfileKey& row : ProfileKeys)
        values.push_back(row.IntValue ? *row.IntValue : (*row.BoolValue ? 1 : 0));
    return values;
}

// A file that can't be opened gives an empty list and no error, so the tests that index the result
// check its size first.
std::vector<std::string> FileLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A newline at the end adds no extra entry, while an empty line inside the text becomes "". Empty
// text gives an empty list, which is how a silent command is recognised.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each test runs in a fresh program folder with the built-in parameters.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep test programs that run at the same time out of
        // each other's folders.
        home = fs::temp_directory_path() /
               ("rm_profile_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by a run that was cut short may already
        // have this name.
        fs::remove_all(home);
        fs::create_directories(home);
        // A failure here ends the test before its body runs; otherwise profiles would be written
        // to whatever folder was set before.
        ASSERT_TRUE(SetProgramFolder(home.string()));
        // The tests count on what these resets leave: the profile name Ravenmoor.cfg, the version
        // text 1.0 and the built-in parameter values.
        ResetSettings();
        ResetParameters();
        ResetVersionText();
    }
    void TearDown() override {
        // The program folder is pointed elsewhere first, so that it never names a folder that has
        // just been deleted.
        SetProgramFolder(fs::temp_directory_path().string());
        fs::remove_all(home);
        ResetSettings();
        ResetParameters();
        ResetVersionText();
    }
    // Runs a command and returns the console lines it wrote.
    template <typename Command>
    std::vector<std::string> Console(Command command) {
        ::testing::internal::CaptureStdout();
        // Only one capture of the standard output can be active at a time, so a command passed in
        // here must not call Console itself.
        command();
        return SplitLines(::testing::internal::GetCapturedStdout());
    }
    // The program folder of the running test; the profile names given in commands are looked up
    // here.
    fs::path home;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(Parameters, TableHoldsEveryKeyOnceInFileOrder) {
    const std::vector<std::string> sectionOrder = {
        "BOOK",           "CREATE BOOK",  "PIECE VALUES", "MIDDLEGAME EVAL", "ENDGAME EVAL",
        "VARIOUS VALUES", "MOVEORDERING", "SEARCH",       "PRUNING",         "EXTENSIONS",
        "SEARCH ADDITIONS", "EVAL ADDITIONS"};
    std::vector<std::string> sections;
    std::set<std::pair<std::string, std::string>> keys;
    std::set<const void*> targets;
    for (const ProfileKey& row : ProfileKeys) {
        // A section is noted only when it differs from the one before. If the rows of a section
        // were not together, its name would appear twice: BOOK, SEARCH, BOOK gives three entries
        // and fails the comparison at the end.
        if (sections.empty() || sections.back() != row.Section) sections.push_back(row.Section);
        // Section and key are compared as a pair because a key name alone is not unique: Isolani
        // stands under both MIDDLEGAME EVAL and ENDGAME EVAL.
        EXPECT_TRUE(keys.insert({row.Section, row.Key}).second) << row.Key;
        // Exactly one pointer must be set, neither both nor none. It is an assertion that stops
        // the test because the next statement picks its address by this rule.
        ASSERT_TRUE((row.IntValue == nullptr) != (row.BoolValue == nullptr)) << row.Key;
        // Converted to a plain address so that int and bool variables fit into one set.
        const void* target = row.IntValue ? static_cast<const void*>(row.IntValue)
                                          : static_cast<const void*>(row.BoolValue);
        EXPECT_TRUE(targets.insert(target).second) << row.Key << " shares its variable";
        // A saved profile must read back: the built-in value lies in the key's range.
        EXPECT_LE(row.Range.Lowest, row.Default) << row.Key;
        EXPECT_GE(row.Range.Highest, row.Default) << row.Key;
    }
    EXPECT_EQ(sections, sectionOrder);
}

TEST(Parameters, ResetGivesBuiltInDefaults) {
    // Disturbed first, two numbers and two switches, so that the reset has to write them;
    // untouched variables could pass by still holding their defaults.
    PawnValue = 1;
    Mg.Isolani = 2;
    UseNullmove = false;
    PonderingDisabled = true;
    ResetParameters();
    // The pairs copy the parameters at this point, so the list has to be built after the reset.
    // Switches turn into 1 or 0 and can share the table with the numbers.
    const std::vector<std::pair<int, int>> cases = {{PawnValue, 100},
                                                    {QueenValue, 955},
                                                    {BookDepth, 60},
                                                    {Mg.PassedPawnFactor, 6},
                                                    {Eg.PassedPawnFactor, 15},
                                                    {Mg.PassedPawnBlockedFactor, 3},
                                                    {Eg.PassedPawnBlockedFactor, 8},
                                                    {CloseOpposition, 10},
                                                    {LostCastelingRight, 35},
                                                    {BonusHash, 200000},
                                                    {PollFrequency, 10000},
                                                    {Futil_Margin, 350},
                                                    {Extd_Futil_Margin, 600},
                                                    {SingleMoveExtension, 4},
                                                    {UseNullmove, 1},
                                                    {PonderingDisabled, 0}};
    // The index is printed because the expression text of a failure would be the same for each
    // pair.
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].first, cases[i].second) << i;
}

TEST(Parameters, ValueDefaultSetsItsOwnPartialSet) {
    Mg.Isolani = 99;
    Futil_Margin = 1;
    MgPosFactor = 77;
    // This set differs from the built-in one: QueenValue becomes 900 here, while ResetParameters
    // gives 955.
    ValueDefaultReset();
    EXPECT_EQ(KnightValue, 300);
    EXPECT_EQ(QueenValue, 900);
    EXPECT_EQ(Futil_Margin, 600);
    EXPECT_EQ(Extd_Futil_Margin, 350);
    EXPECT_EQ(PlysAfterMate, 3);
    EXPECT_EQ(LazyEvalEG, 350);
    EXPECT_EQ(MgPosFactor, 50);
    EXPECT_EQ(EgPosFactor, 50);
    EXPECT_EQ(Mg.Isolani, 99);  // not part of the set
    // A plain TEST has no TearDown, so the partial set would otherwise still be in force for the
    // next test in the same process.
    ResetParameters();
}

TEST_F(ProfileTest, SaveThenLoadChangesNothing) {
    // A negative number, a three-digit number and both directions of a switch are changed, so the
    // file has to carry more than the defaults.
    Mg.Isolani = -7;
    Eg.RookOnOpenLine = 567;
    UseNullmove = false;
    PonderingDisabled = true;
    VersionText = "1.0";
    // The doubled space before the name and the space after it must not become part of the file
    // name.
    EXPECT_EQ(Console([] { HandleCommand("SAVE PROFILE  test.cfg "); }),
              Lines{"profile saved to test.cfg"});
    // A successful save makes its file the current profile; the commands without a name further
    // down depend on it.
    EXPECT_EQ(ProfileFileName, "test.cfg");

    const Lines file = FileLines(home / "test.cfg");
    ASSERT_GE(file.size(), 4u);
    EXPECT_EQ(Lines(file.begin(), file.begin() + 4),
              (Lines{"[VERSION]", "Version=1.0", "[BOOK]", "BookDepth=60"}));
    // Two lines for the version section and its key, twelve section headings and one line for each
    // table row. An empty line or a key written twice would break the sum.
    EXPECT_EQ(file.size(), 2u + 12u + ProfileKeyCount);

    // Taken after the save and before the values are changed, so it holds exactly what the file
    // should contain.
    const std::vector<int> saved = Snapshot();
    for (const ProfileKey& row : ProfileKeys) {  // every value differs before the load
        if (row.IntValue)
            *row.IntValue += 1;
        else
            *row.BoolValue = !*row.BoolValue;
    }
    EXPECT_EQ(Console([] { HandleCommand("LOAD PROFILE test.cfg"); }),
              Lines{"profile load from test.cfg"});
    EXPECT_EQ(Snapshot(), saved);

    // Without a name both commands use the profile now in force.
    Mg.Isolani = 5;
    EXPECT_EQ(Console([] { HandleCommand("SAVE PROFILE"); }), Lines{"profile saved to test.cfg"});
    // Changed between the save and the load, so the 5 expected below can come only from the file.
    Mg.Isolani = 0;
    EXPECT_EQ(Console([] { HandleCommand("LOAD PROFILE "); }), Lines{"profile load from test.cfg"});
    EXPECT_EQ(Mg.Isolani, 5);
}

// Each key edited in the file to its own value must come back in its own variable, so a
// middlegame weight can never land in its endgame twin or the other way round.
// A value for key i that no other key is given, where its range allows, and never its default.
std::int32_t EditedValue(int i) {
    const ProfileKey& row = ProfileKeys[i];
    // A switch has no room for a value of its own, so each one is written as 1 and the test
    // expects it to be on.
    if (row.BoolValue) return 1;
    // Worked out in 64 bits, because the number of values in a range as wide as a 32-bit integer
    // does not fit into 32 bits.
    const long long span = static_cast<long long>(row.Range.Highest) - row.Range.Lowest + 1;
    long long value = 1000 + i;
    // Ranges that don't reach 1000 + i wrap the index into themselves. With a range of 1 to 500
    // and i = 7 the span is 500 and the value 1 + 7 % 500 = 8.
    if (value > row.Range.Highest || value < row.Range.Lowest) value = row.Range.Lowest + i % span;
    // Moves one step off the default, downwards unless the value is already the lowest. With
    // lowest 1, default 100 and i = 99 the value 100 becomes 99. It stays inside the range as long
    // as the range has at least two values.
    if (value == row.Default) value = value == row.Range.Lowest ? value + 1 : value - 1;
    return static_cast<std::int32_t>(value);
}

TEST_F(ProfileTest, EveryEditedKeyComesBackInItsOwnParameter) {
    // The written profile serves as the template: it supplies the headings and key lines that are
    // edited below.
    ASSERT_TRUE(WriteProfile(ProfileKind::Normal));
    std::string text;
    std::string section;
    for (const std::string& line : FileLines(home / ProfileFileName)) {
        // Cuts off both brackets: "[BOOK]" has 6 characters, and the 4 from index 1 on are "BOOK".
        // The name holds for the lines that follow until the next heading.
        if (!line.empty() && line[0] == '[') section = line.substr(1, line.size() - 2);
        size_t eq = line.find('=');
        // Lines that match no table row, such as headings and the version line, go back into the
        // file unchanged.
        std::string edited = line;
        // Headings have no equals sign and skip the search. The section has to match too, or an
        // endgame line would get the value meant for its middlegame twin.
        for (int i = 0; i < ProfileKeyCount && eq != std::string::npos; ++i)
            if (section == ProfileKeys[i].Section && line.substr(0, eq) == ProfileKeys[i].Key)
                edited = line.substr(0, eq) + "=" + std::to_string(EditedValue(i));
        text += edited + "\n";
    }
    WriteFile(home / ProfileFileName, text);
    // Back to the defaults, so that the edited values can arrive only through the read.
    ResetParameters();
    ASSERT_TRUE(ReadProfile(ProfileKind::Normal));
    for (int i = 0; i < ProfileKeyCount; ++i) {
        const ProfileKey& row = ProfileKeys[i];
        if (row.IntValue)
            EXPECT_EQ(*row.IntValue, EditedValue(i)) << row.Section << " " << row.Key;
        else
            EXPECT_TRUE(*row.BoolValue) << row.Key;
    }
}

TEST_F(ProfileTest, ValueTexts) {
    struct Case {
        const char* Line;
        int Expected;
    };
    // An expected 100 on a text that is no valid number in range means that the line was refused
    // and the default stayed. A value may have spaces around it, a plus sign or a 0x prefix (0X1f
    // is 16 + 15 = 31), but the whole text must be a number, so 12abc does not count as 12. At the
    // limits, 500 is taken while 0 and 501 are not.
    const Case cases[] = {
        {"PawnValue=0x64", 100},       {"PawnValue=0X1f", 31}, {"PawnValue= 42 ", 42},
        {"PawnValue=-20", 100},  // outside the range of a piece value: missing
        {"PawnValue=+7", 7},           {"PawnValue=abc", 100}, {"PawnValue=", 100},
        {"PawnValue=12abc", 100},      {"PawnValue=0x", 100},  {"PawnValue=0xG1", 100},
        {"PawnValue=0x-5", 100},       {"PawnValue=1.5", 100}, {"PawnValue=99999999999", 100},
        {"PawnValue=0x80000000", 100}, {"pawnvalue=55", 55},   {"PawnValue=2147483647", 100},
        {"PawnValue=0", 100},          {"PawnValue=500", 500}, {"PawnValue=501", 100},
    };
    for (const Case& c : cases) {
        // Needed before each case, since a refused line would otherwise show the value of the case
        // before it.
        ResetParameters();
        // The heading is in small letters on purpose: section names are matched without regard to
        // case, as the pawnvalue case shows for keys.
        WriteFile(home / ProfileFileName, std::string("[piece values]\n") + c.Line + "\n");
        ASSERT_TRUE(ReadProfile(ProfileKind::Normal));
        EXPECT_EQ(PawnValue, c.Expected) << c.Line;
    }
    // A number other than zero switches on, even a negative one, and zero in either notation
    // switches off. A text that is no number leaves the switch as it was.
    const std::pair<const char*, bool> switches[] = {{"UseNullmove=5", true},
                                                     {"UseNullmove=0", false},
                                                     {"UseNullmove=-1", true},
                                                     {"UseNullmove=0x0", false},
                                                     {"UseNullmove=on", true /* kept */}};
    for (const auto& [line, expected] : switches) {
        ResetParameters();
        // Sets a known state, so that "on" is seen to keep the value and "0" has something to
        // change.
        UseNullmove = true;
        WriteFile(home / ProfileFileName, std::string("[PRUNING]\n") + line + "\n");
        ASSERT_TRUE(ReadProfile(ProfileKind::Normal));
        EXPECT_EQ(UseNullmove, expected) << line;
    }
}

TEST_F(ProfileTest, MissingKeysKeepTheirValues) {
    // Values other than the defaults, so that a load which first reset the parameters would be
    // noticed.
    BookDepth = 33;
    Eg.Isolani = 44;
    const std::vector<int> before = Snapshot();
    // The version section is there but has no key, which must leave the version text alone.
    WriteFile(home / "search.cfg", "[SEARCH]\nPlysAfterMate=6\n[VERSION]\n");
    EXPECT_EQ(Console([] { HandleCommand("LOAD PROFILE search.cfg"); }),
              Lines{"profile load from search.cfg"});
    EXPECT_EQ(PlysAfterMate, 6);
    // Puts back the one value the file changed; the snapshot then matches only if no other
    // parameter moved.
    PlysAfterMate = 4;
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(VersionText, "1.0");
}

// A missing file is treated differently from a missing key: the read succeeds and the parameters
// go back to their built-in values.
TEST_F(ProfileTest, MissingProfileResetsEverything) {
    PawnValue = 1;
    EXPECT_EQ(Console([] { ASSERT_TRUE(ReadProfile(ProfileKind::Normal)); }),
              (Lines{"> Engine profile \"Ravenmoor.cfg\" not found! Set all values to default "
                     "values.",
                     " "}));
    EXPECT_EQ(PawnValue, 100);
    PawnValue = 1;
    // The defaults profile may be absent without a word; the empty list means that nothing was
    // printed.
    EXPECT_EQ(Console([] { ASSERT_TRUE(ReadProfile(ProfileKind::Defaults)); }), Lines{});
    EXPECT_EQ(PawnValue, 100);
}

TEST_F(ProfileTest, DamagedOrUnreadableProfileChangesNothing) {
    Mg.Isolani = 3;
    // Holds a heading that is never closed, a key parted from its equals sign by a line break, an
    // empty heading, a bare "==", a hexadecimal prefix without digits and a last line that breaks
    // off after the key.
    const char garbage[] =
        "\x01\xff\x00[MIDDLEGAME EVAL\nIsolani\n=5\n[]\n==\n"
        "[MIDDLEGAME EVAL]\nIsolani=0x\n[ENDGAME EVAL]\nIsolani";
    // The length is given because the text contains a zero byte; taken as a C string it would end
    // after two bytes. The 1 removes the terminator.
    WriteFile(home / "garbage.cfg", std::string(garbage, sizeof(garbage) - 1));
    const std::vector<int> before = Snapshot();
    // Lines that make no sense are passed over one by one, so the load still counts as done and
    // its file becomes the current profile.
    EXPECT_EQ(Console([] { HandleCommand("LOAD PROFILE garbage.cfg"); }),
              Lines{"profile load from garbage.cfg"});
    EXPECT_EQ(Snapshot(), before);

    fs::create_directory(home / "folder.cfg");  // exists but is no file
    EXPECT_EQ(Console([] { HandleCommand("LOAD PROFILE folder.cfg"); }),
              Lines{"Error (can't read engine profile): " + (home / "folder.cfg").string()});
    // A failed load does not take over the name: the last profile that loaded stays current.
    EXPECT_EQ(ProfileFileName, "garbage.cfg");
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(ProfileTest, FailedSaveReportsAndKeepsTheName) {
    // A folder in the place of the file makes opening it for writing fail whatever rights the user
    // has.
    fs::create_directory(home / "folder.cfg");
    EXPECT_EQ(Console([] { HandleCommand("SAVE PROFILE folder.cfg"); }),
              Lines{"Error (can't write engine profile): " + (home / "folder.cfg").string()});
    // The name is taken over only once the file is written, so a later SAVE PROFILE without a name
    // does not aim at the folder.
    EXPECT_EQ(ProfileFileName, "Ravenmoor.cfg");

    // SAVE DEFAULTS still writes the settings defaults but does not claim success.
    fs::create_directory(home / "defaults.cfg");
    EXPECT_EQ(Console([] { HandleCommand("SAVE DEFAULTS"); }),
              Lines{"Error (can't write engine profile): " + (home / "defaults.cfg").string()});
    EXPECT_TRUE(fs::exists(home / "defaults.ini"));
}

TEST_F(ProfileTest, NamesOutsideTheProgramFolderAreRefused) {
    // A step upwards, an absolute path, a subfolder and the bare parent folder: a profile name
    // must be a plain file name.
    for (const char* name : {"../x.cfg", "/tmp/x.cfg", "sub/x.cfg", ".."}) {
        EXPECT_EQ(Console([&] { HandleCommand(std::string("SAVE PROFILE ") + name); }),
                  Lines{std::string("Error (invalid profile file name): ") + name});
        EXPECT_EQ(Console([&] { HandleCommand(std::string("LOAD PROFILE ") + name); }),
                  Lines{std::string("Error (invalid profile file name): ") + name});
    }
    EXPECT_EQ(ProfileFileName, "Ravenmoor.cfg");
    // Set directly, past the commands, to show that ReadProfile and WriteProfile check the name
    // themselves. Both return false here, while a merely missing file lets ReadProfile return
    // true.
    ProfileFileName = "../escape.cfg";  // as a damaged settings file could give it
    const Lines refused{"Error (invalid profile file name): ../escape.cfg"};
    EXPECT_EQ(Console([] { EXPECT_FALSE(ReadProfile(ProfileKind::Normal)); }), refused);
    EXPECT_EQ(Console([] { EXPECT_FALSE(WriteProfile(ProfileKind::Normal)); }), refused);
}

// builtin.cfg, which the build writes beside the engine, brings back every built-in value: each
// key is in it with its default.
TEST_F(ProfileTest, BuiltInProfileBesideTheEngineHoldsEveryDefault) {
    const fs::path shipped = fs::path(RAVENMOOR_BINARY).parent_path() / "builtin.cfg";
    // Copied because LOAD PROFILE accepts only names inside the program folder, which is the test
    // folder here.
    fs::copy_file(shipped, home / "builtin.cfg");
    std::ifstream in(shipped);
    std::stringstream text;
    text << in.rdbuf();
    // The newline in front ties the match to the start of a line, so a key can't be found as the
    // tail of a longer one. The section is not looked at; the load below covers that.
    for (const ProfileKey& row : ProfileKeys)
        EXPECT_NE(text.str().find(std::string("\n") + row.Key + "="), std::string::npos) << row.Key;
    // SetUp has just reset the parameters, so this snapshot is the built-in set.
    const std::vector<int> defaults = Snapshot();
    for (const ProfileKey& row : ProfileKeys) {  // every value differs before the load
        if (row.IntValue)
            *row.IntValue += 1;
        else
            *row.BoolValue = !*row.BoolValue;
    }
    EXPECT_EQ(Console([] { HandleCommand("LOAD PROFILE builtin.cfg"); }),
              Lines{"profile load from builtin.cfg"});
    EXPECT_EQ(Snapshot(), defaults);
}

TEST_F(ProfileTest, ExistingFileIsUpdatedInPlace) {
    // The comment line, the unknown key and the version below the parameters are there to show
    // what a save leaves alone.
    WriteFile(home / ProfileFileName,
              "; my tuning\n[SEARCH]\nPlysAfterMate=9\nMyNote=keep me\n\n[VERSION]\nVersion=2.0\n");
    fs::permissions(home / ProfileFileName, fs::perms::owner_read | fs::perms::group_read);
    // Read before the save, so that VersionText becomes 2.0 and the save writes that version back.
    ASSERT_TRUE(ReadProfile(ProfileKind::Normal));
    EXPECT_EQ(VersionText, "2.0");
    EXPECT_EQ(PlysAfterMate, 9);
    PlysAfterMate = 5;
    ASSERT_TRUE(WriteProfile(ProfileKind::Normal));

    const Lines file = FileLines(home / ProfileFileName);
    ASSERT_GE(file.size(), 4u);
    EXPECT_EQ(file[0], "; my tuning");
    EXPECT_EQ(file[1], "[SEARCH]");
    EXPECT_EQ(file[2], "PlysAfterMate=5");
    EXPECT_EQ(file[3], "MyNote=keep me");
    // Searched for instead of expected at a fixed line, since the save adds the keys the file
    // lacked and the version may move down.
    EXPECT_NE(std::find(file.begin(), file.end(), "Version=2.0"), file.end());
    // The read-only mark was taken off so the file could be written.
    EXPECT_NE(fs::status(home / ProfileFileName).permissions() & fs::perms::owner_write,
              fs::perms::none);

    const std::vector<int> saved = Snapshot();
    ResetParameters();
    ASSERT_TRUE(ReadProfile(ProfileKind::Normal));
    EXPECT_EQ(Snapshot(), saved);
}

// Unlike the normal profile, the defaults profile starts with a remark section, and reading it
// restores the parameters but not the version text.
TEST_F(ProfileTest, DefaultsProfileKeepsTheVersionText) {
    VersionText = "1.0";
    RookValue = 512;
    ASSERT_TRUE(WriteProfile(ProfileKind::Defaults));
    const Lines file = FileLines(home / "defaults.cfg");
    ASSERT_GE(file.size(), 6u);
    EXPECT_EQ(Lines(file.begin(), file.begin() + 6),
              (Lines{"[REMARK]", "ATTENTION=Please don't change this file!!!", "[VERSION]",
                     "Version=1.0", "[BOOK]", "BookDepth=60"}));

    RookValue = 1;
    // Changed after the save: had the read taken the version from the file, it would be 1.0 again.
    VersionText = "3.1";
    ASSERT_TRUE(ReadProfile(ProfileKind::Defaults));
    EXPECT_EQ(RookValue, 512);
    EXPECT_EQ(VersionText, "3.1");
}

TEST_F(ProfileTest, SaveDefaultsThenDefaultRestoresBoth) {
    Eg.BishopPairFactor = 9;
    Hash = 8;
    EXPECT_EQ(Console([] { HandleCommand("SAVE DEFAULTS"); }), Lines{"default values saved"});
    EXPECT_TRUE(fs::exists(home / "defaults.ini"));
    // Both twins are changed after the save. DEFAULT must bring back the saved 9 for the endgame
    // and 4, the value at the time of the save, for the middlegame.
    Eg.BishopPairFactor = 1;
    Mg.BishopPairFactor = 2;
    EXPECT_EQ(Console([] { HandleCommand("DEFAULT"); }),
              Lines{"all values set to default values (exceptions: tb,hash and book name)"});
    EXPECT_EQ(Eg.BishopPairFactor, 9);
    EXPECT_EQ(Mg.BishopPairFactor, 4);
}
