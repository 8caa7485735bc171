/*
 * Checks how a material name becomes piece counters and how a path becomes a usable set of table
 * files. FindTableFiles returns one result holding the folder and scheme taken, the materials
 * found there and a list of problems, and the tests read these together: a folder may yield
 * tables, problems, both or neither. The tests share no state. Files are damaged or mixed in a
 * scratch folder, while the installed tables are just read, and tests that need those are skipped
 * where they are absent.
 */
#include "tablebase/table_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <vector>

#include "tablebase/tablebase_test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(TableFiles, MaterialNamesGiveTheCountersOfBothSides) {
    struct Case {
        const char* Name;
        bool Valid;
        std::int32_t Counters[10];
    };
    // Five counters for each side, in the order pawn, knight, bishop, rook, queen, with kings left
    // out: "krkp" sets index 3 for the first side's rook and index 5 for the second side's pawn.
    // Five men still pass, as in "kppkp"; bare kings do not.
    const Case cases[] = {
        {"kqk", true, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"krkp", true, {0, 0, 0, 1, 0, 1, 0, 0, 0, 0}},
        {"kbnk", true, {0, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"kkp", true, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"kppkp", true, {2, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"kk", false, {}},
        {"kqq", false, {}},     // one king
        {"kqkqk", false, {}},   // three kings
        {"qkk", false, {}},     // not led by a king
        {"kxk", false, {}},     // no such man
        {"kqqqqk", false, {}},  // six men
        {"KQK", false, {}},     // the library's names are lower case
    };
    for (const Case& c : cases) {
        std::int32_t counters[10];
        EXPECT_EQ(MaterialOfName(c.Name, counters), c.Valid) << c.Name;
        // The array starts uninitialised, and nothing is expected of its contents after a refused
        // name.
        if (!c.Valid) continue;
        for (int i = 0; i < 10; ++i) EXPECT_EQ(counters[i], c.Counters[i]) << c.Name << i;
    }
}

TEST(TableFiles, TheDebianFoldersAreFoundDirectlyAndThroughTheirParent) {
    REQUIRE_DEBIAN_TABLES();
    // Compared element by element, so the materials must come back in alphabetical order, whatever
    // order the directory is read in.
    const std::vector<std::string> all = {"kbk", "knk", "kpk", "kqk", "krk"};
    const TableFolder direct = FindTableFiles(DebianTablesCp4);
    EXPECT_TRUE(direct.Problems.empty());
    EXPECT_EQ(direct.Folder, DebianTablesCp4);
    EXPECT_EQ(direct.Scheme, 4);
    EXPECT_EQ(direct.Materials, all);
    // The parent holds four folders of five tables each: the highest scheme is taken.
    const TableFolder parent = FindTableFiles(DebianTables);
    EXPECT_TRUE(parent.Problems.empty());
    EXPECT_EQ(parent.Folder, DebianTablesCp4);
    EXPECT_EQ(parent.Scheme, 4);
    EXPECT_EQ(parent.Materials, all);
    // A scheme folder named directly is used as it is, although its neighbour gtb4 has a higher
    // scheme.
    const TableFolder scheme1 = FindTableFiles(std::string(DebianTables) + "/gtb1");
    EXPECT_EQ(scheme1.Scheme, 1);
    EXPECT_EQ(scheme1.Materials, all);
}

TEST(TableFiles, FoldersWithoutTablesAndBadPathsAreToldApart) {
    ScratchFolder scratch;
    fs::create_directories(scratch / "empty");
    WriteFile(scratch / "empty/readme.txt", "no tables here");
    WriteFile(scratch / "plain file", "x");
    const TableFolder empty = FindTableFiles(scratch / "empty");
    // Finding no tables is not a problem in itself; callers recognise it by the empty material
    // list.
    EXPECT_TRUE(empty.Problems.empty());
    EXPECT_TRUE(empty.Materials.empty());

    struct Case {
        // Owning strings, because the scratch paths are temporaries that a plain pointer would
        // outlive.
        std::string Path;
        std::string Problem;
    };
    // The last two paths are refused for their text, so those checks must come before the one for
    // a missing folder.
    const Case cases[] = {
        {scratch / "missing", "Error (table base folder not found): " + (scratch / "missing")},
        {scratch / "plain file",
         "Error (table base path is not a folder): " + (scratch / "plain file")},
        {"/tmp/a;b", "Error (a table base path may not hold \";\"): /tmp/a;b"},
        {"/" + std::string(1000, 'x'),
         "Error (table base path too long): /" + std::string(1000, 'x')},
    };
    for (const Case& c : cases) {
        const TableFolder found = FindTableFiles(c.Path);
        // Stops here on a wrong count, since the next line reads the first element.
        ASSERT_EQ(found.Problems.size(), 1u) << c.Path;
        EXPECT_EQ(found.Problems[0], c.Problem);
        EXPECT_TRUE(found.Materials.empty());
    }
}

TEST(TableFiles, AnUnreadableFolderIsReported) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
    ScratchFolder scratch;
    fs::create_directories(scratch / "locked");
    ASSERT_EQ(chmod((scratch / "locked").c_str(), 0), 0);
    const TableFolder found = FindTableFiles(scratch / "locked");
    // Restored before the assertions: a failing ASSERT returns at once, and the scratch folder's
    // clean-up may need to open this folder.
    chmod((scratch / "locked").c_str(), 0700);
    ASSERT_EQ(found.Problems.size(), 1u);
    EXPECT_EQ(found.Problems[0], "Error (table base folder not readable): " + (scratch / "locked"));
}

// Damaged files as a failed copy or a mix-up leaves them: cut short, empty, random bytes, and
// bytes added behind the table. Each one is named; the sound file is still listed.
TEST(TableFiles, DamagedFilesAreNamed) {
    REQUIRE_DEBIAN_TABLES();
    ScratchFolder scratch;
    const std::string folder = scratch.CopyOfTables("tables");
    const std::string kqk = folder + "/kqk.gtb.cp4";
    const std::string original = ReadFile(kqk);
    // The remaining half is genuine table data, so looking at the opening bytes alone would not
    // reveal the cut.
    WriteFile(kqk, original.substr(0, original.size() / 2));
    WriteFile(folder + "/kbk.gtb.cp4", "");
    // The fixed seed gives the same bytes in every run.
    std::mt19937 random(13);
    std::string garbage(20000, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    WriteFile(folder + "/krk.gtb.cp4", garbage);
    // The old contents are read in full before WriteFile truncates the file.
    WriteFile(folder + "/knk.gtb.cp4", ReadFile(folder + "/knk.gtb.cp4") + "more");

    const TableFolder found = FindTableFiles(folder);
    EXPECT_EQ(found.Materials, std::vector<std::string>{"kpk"});
    std::vector<std::string> problems = found.Problems;
    // The order of the problems is left open, so a copy is sorted to match the list below.
    std::sort(problems.begin(), problems.end());
    const std::vector<std::string> expected = {
        "Error (damaged table base file): " + folder + "/kbk.gtb.cp4",
        "Error (damaged table base file): " + folder + "/knk.gtb.cp4",
        "Error (damaged table base file): " + folder + "/kqk.gtb.cp4",
        "Error (damaged table base file): " + folder + "/krk.gtb.cp4",
    };
    EXPECT_EQ(problems, expected);
    for (const char* name : {"kbk", "knk", "kpk", "kqk", "krk"})
        EXPECT_TRUE(TableFileIsSound(std::string(DebianTablesCp4) + "/" + name + ".gtb.cp4"));
}

TEST(TableFiles, TheSchemeWithTheMostFilesIsTaken) {
    REQUIRE_DEBIAN_TABLES();
    ScratchFolder scratch;
    const std::string folder = scratch.CopyOfTables("mixed");
    fs::copy_file(std::string(DebianTables) + "/gtb1/kqk.gtb.cp1", folder + "/kqk.gtb.cp1");
    // A damaged file of a scheme not used does not matter.
    WriteFile(folder + "/krk.gtb.cp2", "garbage");
    const TableFolder found = FindTableFiles(folder);
    EXPECT_EQ(found.Scheme, 4);
    // kqk is there in schemes 4 and 1 but counts once.
    EXPECT_EQ(found.Materials.size(), 5u);
    EXPECT_TRUE(found.Problems.empty());
}

}  // namespace
