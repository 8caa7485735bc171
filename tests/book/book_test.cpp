// The book file, the probe, book learning and CREATEBOOK, on small books and PGN fixtures.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "board/fen.h"
#include "board/notation.h"
#include "board/position.h"
#include "book/book_create.h"
#include "book/book_file.h"
#include "book/book_learning.h"
#include "book/book_probe.h"
#include "book/book_test_support.h"
#include "driver/game.h"
#include "frontend/commands.h"
#include "params/parameters.h"
#include "shell/channels.h"
#include "shell/settings.h"
#include "support/engine.h"

namespace {

std::string Bytes(const std::vector<BookRecord>& records) {
    std::string bytes;
    for (const BookRecord& r : records) {
        unsigned char b[BookRecordSize];
        EncodeBookRecord(r, b);
        bytes.append(reinterpret_cast<const char*>(b), BookRecordSize);
    }
    return bytes;
}

BookRecord Record(HashKey key, const std::string& move, int points, int games,
                  int learnedPoints = 2, int learnedGames = 1) {
    BookRecord r;
    r.Key = key;
    r.Move = EncodeBookMove(move);
    r.Points = static_cast<std::uint16_t>(points);
    r.Games = static_cast<std::uint16_t>(games);
    r.LearnedPoints = static_cast<std::uint16_t>(learnedPoints);
    r.LearnedGames = static_cast<std::uint16_t>(learnedGames);
    return r;
}

// The key of the position after these moves from the initial position.
HashKey KeyAfter(std::initializer_list<const char*> moves) {
    const bool output = OutputEnabled;
    OutputEnabled = false;
    NewGamePosition();
    ComputeKeys(0);
    for (const char* move : moves) EXPECT_TRUE(PlayUserMove(move)) << move;
    const HashKey key = Key[0];
    NewGamePosition();
    ComputeKeys(0);
    OutputEnabled = output;
    return key;
}

class BookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.Path().empty());
        ASSERT_TRUE(SetProgramFolder(folder.Path()));
        ResetEngine();
        BookFileName = folder.File("test.hbk");
        SeedBookChoice(12345);
    }
    void TearDown() override {
        CloseBook();
        ResetBookLearning();
        ResetEngine();
    }

    // Writes the records (sorted by key, the given order kept within a key) as the book and opens
    // it; the open's output is returned.
    std::string UseBookWith(std::vector<BookRecord> records) {
        std::stable_sort(records.begin(), records.end(),
                         [](const BookRecord& a, const BookRecord& b) { return a.Key < b.Key; });
        WriteFile(BookFileName, Bytes(records));
        return Output([] { OpenBook(); });
    }

    template <typename F>
    static std::string Output(F f) {
        ::testing::internal::CaptureStdout();
        f();
        return ::testing::internal::GetCapturedStdout();
    }

    static std::string Probe(ProbeMode mode, std::string* text = nullptr) {
        std::string candidates;
        std::string move = ProbeBook(mode, candidates);
        if (text != nullptr) *text = candidates;
        return move;
    }

    static void Play(const char* move) {
        const bool output = OutputEnabled;
        OutputEnabled = false;
        EXPECT_TRUE(PlayUserMove(move)) << move;
        OutputEnabled = output;
    }

    TempFolder folder;
    const HashKey start = KeyAfter({});
};

}  // namespace

// ---- The record format -----------------------------------------------------------------------

TEST(BookRecordTest, NineteenLittleEndianBytes) {
    BookRecord r = Record(0x0123456789ABCDEFull, "e2e4", 0x0102, 0x0304, 0x0506, 0x0708);
    unsigned char b[BookRecordSize];
    EncodeBookRecord(r, b);
    const unsigned char expected[BookRecordSize] = {0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23,
                                                    0x01, 2,    76,   92,   0x02, 0x01, 0x04,
                                                    0x03, 0x06, 0x05, 0x08, 0x07};
    EXPECT_TRUE(std::equal(b, b + BookRecordSize, expected));
    const BookRecord back = DecodeBookRecord(b);
    EXPECT_EQ(back.Key, r.Key);
    EXPECT_EQ(back.Move, r.Move);
    EXPECT_EQ(back.Points, 0x0102);
    EXPECT_EQ(back.LearnedGames, 0x0708);
}

TEST(BookRecordTest, MoveCodes) {
    EXPECT_EQ(EncodeBookMove("a1h8"), (BookMove{2, 64, 127}));
    EXPECT_EQ(EncodeBookMove("H1a2"), (BookMove{2, 71, 72}));
    EXPECT_EQ(EncodeBookMove("e7e8q"), EncodeBookMove("E7E8"));  // no promotion piece
    EXPECT_EQ(DecodeBookMove(BookMove{2, 76, 92}), "E2E4");
    EXPECT_EQ(DecodeBookMove(BookMove{2, 76 + 128, 92 + 64}), "E2E4");  // low six bits only
    EXPECT_FALSE(IsValidBookMove(EncodeBookMove("x")));
}

// ---- Opening the book file ---------------------------------------------------------------------

TEST_F(BookTest, OpeningReportsTheRecordsAndRefusesDamagedFiles) {
    EXPECT_EQ(UseBookWith({Record(start, "e2e4", 4, 2), Record(start, "d2d4", 2, 2)}),
              "2 different moves in bookfile found\n");
    EXPECT_TRUE(BookOpen);
    EXPECT_EQ(BookRecords, 2);

    // Empty: open, and no position is found.
    WriteFile(BookFileName, "");
    EXPECT_EQ(Output([] { OpenBook(); }), "0 different moves in bookfile found\n");
    EXPECT_EQ(Probe(ProbeMode::Best), "");

    // A partial last record is left out with a warning.
    WriteFile(BookFileName, Bytes({Record(start, "e2e4", 4, 2)}) + "abc");
    std::string out = Output([] { OpenBook(); });
    EXPECT_NE(out.find("no multiple of 19 bytes; the last 3 bytes are ignored"), std::string::npos);
    EXPECT_NE(out.find("1 different moves in bookfile found"), std::string::npos);
    EXPECT_EQ(Probe(ProbeMode::Best), "E2E4");

    // Unsorted: refused, so no probe can go wrong.
    WriteFile(BookFileName, Bytes({Record(start + 1, "e2e4", 4, 2), Record(start, "d2d4", 4, 2)}));
    out = Output([] { OpenBook(); });
    EXPECT_NE(out.find("is not sorted by position key at record 1"), std::string::npos);
    EXPECT_FALSE(BookOpen);

    // Missing.
    BookFileName = folder.File("none.hbk");
    EXPECT_EQ(Output([] { OpenBook(); }), "ERROR 2 (Can't open the book file)\n");
    EXPECT_FALSE(BookOpen);

    // Switched off: nothing happens.
    UseBook = false;
    EXPECT_EQ(Output([] { OpenBook(); }), "");
}

TEST_F(BookTest, ARelativeNameIsFoundInTheProgramFolder) {
    WriteFile(folder.File("rel.hbk"), Bytes({Record(start, "e2e4", 4, 2)}));
    EXPECT_EQ(BookFilePath("rel.hbk"), folder.File("rel.hbk"));
    EXPECT_EQ(BookFilePath("/abs/x.hbk"), "/abs/x.hbk");
}

// ---- The probe ----------------------------------------------------------------------------------

TEST_F(BookTest, CandidateTextAndTheModes) {
    // E2E4 weight 150 (10 x 14 + 10), D2D4 weight 100 with 2 learned games at 75%.
    UseBookWith({Record(start, "d2d4", 9, 10, 3, 2), Record(start, "e2e4", 14, 10)});
    std::string text;
    EXPECT_EQ(Probe(ProbeMode::List, &text), "E2E4");
    EXPECT_EQ(text, "(E2E4 150=60% | D2D4 100=40%[75])");
    EXPECT_EQ(Probe(ProbeMode::Best, &text), "E2E4");
    // List mode writes no result row; the others do.
    EXPECT_EQ(BookResults[1].Record, 1);
    EXPECT_EQ(BookResults[1].Candidates, 2);
    EXPECT_EQ(BookResults[1].Key, static_cast<std::int64_t>(start));
    EXPECT_EQ(LastChoiceRow, 1);

    // BookValue 100: the weighted draw always takes the best weight.
    BookValue = 100;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Probe(ProbeMode::Weighted), "E2E4");

    // BKs list.
    ListBookMoves();
    EXPECT_EQ(Output([] { ShowBookMoves(); }), " e2e4 150=60%\n d2d4 100=40%[75]\n\n");
}

TEST_F(BookTest, WeightedDrawFollowsTheWeights) {
    // Weights 80 and 20: with BookValue 0 the first comes about four times in five.
    UseBookWith({Record(start, "d2d4", 1, 10), Record(start, "e2e4", 7, 10)});
    BookValue = 0;
    int first = 0;
    for (int i = 0; i < 2000; ++i) first += Probe(ProbeMode::Weighted) == "E2E4";
    EXPECT_GT(first, 1450);
    EXPECT_LT(first, 1750);
}

// The seed of the book's choice differs between engines started at the same moment: a clock
// in whole seconds gave them all the same book lines.
TEST_F(BookTest, TheChoiceIsSeededFromMoreThanTheSecond) {
    std::vector<std::uint64_t> seeds;
    for (int i = 0; i < 8; ++i) seeds.push_back(FreshBookSeed());
    std::sort(seeds.begin(), seeds.end());
    EXPECT_EQ(std::unique(seeds.begin(), seeds.end()), seeds.end());

    // The same seed, the same choices; another seed, other choices.
    UseBookWith({Record(start, "d2d4", 5, 10), Record(start, "e2e4", 5, 10),
                 Record(start, "c2c4", 5, 10), Record(start, "g1f3", 5, 10)});
    BookValue = 0;
    auto choices = [](std::uint64_t seed) {
        SeedBookChoice(seed);
        std::string moves;
        for (int i = 0; i < 24; ++i) moves += Probe(ProbeMode::Weighted);
        return moves;
    };
    EXPECT_EQ(choices(7), choices(7));
    EXPECT_NE(choices(FreshBookSeed()), choices(FreshBookSeed()));
}

TEST_F(BookTest, SingleCandidateEdgesAndWhenTheBookIsNotAsked) {
    // The position's records are the very first and the very last of the file.
    const HashKey afterE4 = KeyAfter({"e4"});
    UseBookWith({Record(start, "e2e4", 3, 2), Record(afterE4, "c7c5", 2, 1),
                 Record(afterE4, "e7e5", 2, 1)});
    std::string text;
    EXPECT_EQ(Probe(ProbeMode::Weighted, &text), "E2E4");
    EXPECT_EQ(text, "(E2E4 32=100%)");
    Play("e4");
    EXPECT_EQ(Probe(ProbeMode::List, &text), "C7C5");
    EXPECT_EQ(text, "(C7C5 21=50% | E7E5 21=50%)");  // equal weights keep file order

    BookDepth = 1;  // HalfMoveCount 1 is not below it
    EXPECT_EQ(Probe(ProbeMode::Best), "");
    BookDepth = 60;
    BookUsable = false;
    EXPECT_EQ(Probe(ProbeMode::Best), "");
    BookUsable = true;
    UseBook = false;
    EXPECT_EQ(Probe(ProbeMode::Best), "");
    UseBook = true;
    Play("c5");
    EXPECT_EQ(Probe(ProbeMode::List, &text), "");
    EXPECT_EQ(text, "");
}

TEST_F(BookTest, FixedFirstMoves) {
    UseBookWith({Record(start, "e2e4", 3, 2)});
    WhiteBookMove = "d2d4";
    std::string text;
    EXPECT_EQ(Probe(ProbeMode::Weighted, &text), "d2d4");
    EXPECT_EQ(text, "(set)");
    ListBookMoves();
    EXPECT_EQ(Output([] { ShowBookMoves(); }), " set\n\n");
    EXPECT_EQ(BookResults[1].Record, -1);  // no learning for a fixed move

    BlackBookMoveOn[18] = "Nf6";  // the reply to 1. Nf3
    Play("Nf3");
    EXPECT_EQ(Probe(ProbeMode::Best, &text), "Nf6");
    NewGamePosition();
    ComputeKeys(0);
    Play("e4");
    EXPECT_EQ(Probe(ProbeMode::Best, &text), "");  // no reply set for 1. e4, not in the book
}

TEST_F(BookTest, BkShowsTheFirstTenAndTheLast) {
    const char* moves[] = {"a2a3", "b2b3", "c2c3", "d2d3", "e2e3", "f2f3", "g2g3", "h2h3",
                           "a2a4", "b2b4", "c2c4", "d2d4", "e2e4", "f2f4", "g2g4"};
    std::vector<BookRecord> records;
    for (int i = 0; i < 15; ++i) records.push_back(Record(start, moves[i], 0, 15 - i));
    UseBookWith(records);
    ListBookMoves();
    EXPECT_EQ(BookHints.Count, 11);
    EXPECT_EQ(BookHints.Entries[0], "a2a3 15=12%");  // 12.5 rounds to even
    EXPECT_EQ(BookHints.Entries[9], "b2b4 6=5%");
    EXPECT_EQ(BookHints.Entries[10], "g2g4 1=1%");
}

// Every book move of a position can be played, however many there are: a probe read only the
// first 21 records of a key, so in a position with more moves the later ones never came.
TEST_F(BookTest, EveryCandidateOfAPositionCounts) {
    // 31 records of the start position (a probe does not ask whether a move is legal): thirty
    // of little score, and the last in file order the best.
    std::vector<BookRecord> records;
    for (int i = 0; i < 31; ++i) {
        const char file = static_cast<char>('a' + i % 8), rank = static_cast<char>('3' + i / 8);
        records.push_back(Record(start, std::string{file, '2', file, rank}, 0, i == 30 ? 50 : 1));
    }
    UseBookWith(records);
    std::string text;
    EXPECT_EQ(Probe(ProbeMode::Best, &text), "G2G6");
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 30) << text;
    EXPECT_EQ(BookResults[1].Candidates, 31);
    ListBookMoves();
    EXPECT_EQ(BookHints.Entries[0], "g2g6 50=62%");
}

TEST_F(BookTest, AKeyFromAnotherTableFindsNothing) {
    UseBookWith({Record(start ^ 0x5555, "e2e4", 3, 2)});
    EXPECT_EQ(Probe(ProbeMode::List), "");
}

TEST_F(BookTest, ADamagedRecordsExtremeLearnedFiguresSaturate) {
    // Learned points far above two per learned game (only a damaged book has them) made a weight
    // of about 1.2e10, past the int range. They saturate; the other figures stay as they are.
    BookLearning = 2;
    UseBookWith({Record(start, "d2d4", 65535, 65535, 65535, 2), Record(start, "e2e4", 14, 10)});
    std::string text;
    EXPECT_EQ(Probe(ProbeMode::List, &text), "D2D4");
    EXPECT_EQ(text, "(D2D4 2147483647=100%[65535] | E2E4 60=0%)");
    EXPECT_EQ(Probe(ProbeMode::Weighted), "D2D4");
    EXPECT_EQ(Probe(ProbeMode::Best), "D2D4");
}

// ---- Learning -----------------------------------------------------------------------------------

// With learning into the book a move's weight follows what it learned: every learned game pulls
// it toward its own result, so a loss never raises it and a win never lowers it, from a fresh
// record (2 learned points in 1 game, weighing 40% of its book score) as from any other.
TEST_F(BookTest, ALearnedLossNeverRaisesAWeightAndAWinNeverLowersIt) {
    BookLearning = 2;
    // The weight of a single e2e4 record of book score 150 (points 14, games 10).
    auto weight = [&](int learnedPoints, int learnedGames) {
        UseBookWith({Record(start, "e2e4", 14, 10, learnedPoints, learnedGames)});
        std::string text;
        Probe(ProbeMode::List, &text);
        const std::size_t blank = text.find(' '), equals = text.find('=');
        EXPECT_NE(equals, std::string::npos) << text;
        return std::stoi(text.substr(blank + 1, equals - blank - 1));
    };
    EXPECT_EQ(weight(2, 1), 60);  // fresh: 40%

    const struct {
        int LearnedPoints, LearnedGames;
    } records[] = {{2, 1}, {2, 2}, {4, 2}, {3, 2}, {5, 4}, {2, 6}, {12, 6}, {30, 20}};
    for (const auto& r : records) {
        const int before = weight(r.LearnedPoints, r.LearnedGames);
        const int afterLoss = weight(r.LearnedPoints, r.LearnedGames + 1);
        const int afterDraw = weight(r.LearnedPoints + 1, r.LearnedGames + 1);
        const int afterWin = weight(r.LearnedPoints + 2, r.LearnedGames + 1);
        const std::string at =
            std::to_string(r.LearnedPoints) + " in " + std::to_string(r.LearnedGames);
        EXPECT_LE(afterLoss, before) << at;
        if (before > 0) {
            EXPECT_LT(afterLoss, before) << at;
        }
        EXPECT_GE(afterWin, before) << at;
        EXPECT_LE(afterLoss, afterDraw) << at;
        EXPECT_LE(afterDraw, afterWin) << at;
    }

    // Through learning: a lost game lowers the share of the move played (with book val 100,
    // the best weight is played, so it is the move learning reads).
    BookValue = 100;
    UseBookWith({Record(start, "e2e4", 14, 10), Record(start, "d2d4", 12, 10)});
    std::string text;
    EXPECT_EQ(Probe(ProbeMode::Best, &text), "E2E4");
    EXPECT_EQ(text, "(E2E4 60=54% | D2D4 52=46%)");
    Output([] { LearnFromGame("0-1", White, White); });
    EXPECT_EQ(Probe(ProbeMode::List, &text), "E2E4");  // the book's own score is unchanged
    EXPECT_EQ(Probe(ProbeMode::Best, &text), "D2D4");
    EXPECT_EQ(text, "(D2D4 52=63% | E2E4 30=37%[50])");
}

TEST_F(BookTest, AWonGameAddsToTheLearnedFigures) {
    BookLearning = 3;
    const HashKey afterE4E5 = KeyAfter({"e4", "e5"});
    UseBookWith({Record(start, "e2e4", 3, 2), Record(afterE4E5, "g1f3", 4, 2)});
    ASSERT_TRUE(LearnFileOpen);
    EXPECT_EQ(Probe(ProbeMode::Best), "E2E4");
    Play("e4");
    Play("e5");
    EXPECT_EQ(Probe(ProbeMode::Best), "G1F3");
    Play("Nf3");
    Output([] { LearnFromGame("1-0", White, White); });

    BookRecord r;
    ASSERT_TRUE(ReadBookRecord(BookResults[1].Record, r));
    EXPECT_EQ(r.LearnedPoints, 4);
    EXPECT_EQ(r.LearnedGames, 2);
    ASSERT_TRUE(ReadBookRecord(BookResults[2].Record, r));
    EXPECT_EQ(r.LearnedPoints, 4);
    EXPECT_EQ(r.LearnedGames, 2);
    ResetBookLearning();  // closes the log
    const std::string log = ReadFile(folder.File("book.lrn"));
    EXPECT_NE(log.find("\nDate: "), std::string::npos);
    EXPECT_NE(log.find("White: Ravenmoor "), std::string::npos);
    EXPECT_NE(log.find("Result: 1-0\n"), std::string::npos);
    EXPECT_NE(log.find("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 E2E4 games: 2 "
                       "pts:2.0\n"),
              std::string::npos);
    EXPECT_NE(log.find(" G1F3 games: 2 pts:2.0\n"), std::string::npos);

    // A draw, a loss, and a result that is none.
    for (const char* result : {"1/2", "0-1", "*"}) {
        ResetBookForNewGame();
        OpenBook();
        NewGamePosition();
        ComputeKeys(0);
        Probe(ProbeMode::Best);
        Output([result] { LearnFromGame(result, White, White); });
    }
    ASSERT_TRUE(ReadBookRecord(BookResults[1].Record, r));
    EXPECT_EQ(r.LearnedPoints, 5);  // 4, +1 for the draw, +0 for the loss
    EXPECT_EQ(r.LearnedGames, 4);
}

TEST_F(BookTest, ALossExcludesTheLastChoiceOnceItIsPoorEnough) {
    BookLearning = 3;
    // Full moves 1-5: after 1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 the engine (White) had two
    // choices at move 5 (O-O or d3) and lost with O-O three times already.
    const HashKey before5 = KeyAfter({"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6"});
    UseBookWith({Record(before5, "e1g1", 10, 10, 2, 3), Record(before5, "d2d3", 1, 10)});
    for (const char* m : {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6"}) Play(m);
    EXPECT_EQ(Probe(ProbeMode::Best), "E1G1");
    EXPECT_EQ(LastChoiceRow, 5);
    std::string out = Output([] { LearnFromGame("0-1", White, White); });
    // 2 learned points in 4 games: 25%, more than MinBooklearnGames games.
    EXPECT_NE(out.find("learnd bknode: [" +
                       BookNodeLine(before5, EncodeBookMove("e1g1"), 2, BookResults[5].Fen) +
                       "] games:4 (25%)"),
              std::string::npos)
        << out;
    EXPECT_EQ(BookNodeCount(), 1);
    EXPECT_NE(ReadFile(folder.File("bknode.dat")).find("E1G1  2 r1bqkb1r/"), std::string::npos);

    // The next probe skips it.
    std::string text;
    out = Output([&] { EXPECT_EQ(Probe(ProbeMode::Best, &text), "D2D3"); });
    EXPECT_NE(out.find("hit from book learn file: "), std::string::npos);
    EXPECT_EQ(text, "(D2D3 8=100% | E1G1 0=0%[25])");

    // The list is loaded again with the book.
    ResetBookLearning();
    out = Output([] { OpenBook(); });
    EXPECT_NE(out.find("1 entrys from book learning file loaded into memory"), std::string::npos);
    EXPECT_EQ(BookNodeCount(), 1);
}

TEST_F(BookTest, LearningWithStatisticsOnlyExcludesNothing) {
    BookLearning = 2;
    const HashKey before5 = KeyAfter({"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6"});
    UseBookWith({Record(before5, "e1g1", 10, 10, 2, 3), Record(before5, "d2d3", 1, 10)});
    for (const char* m : {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6"}) Play(m);
    EXPECT_EQ(Probe(ProbeMode::Best), "E1G1");
    const std::string out = Output([] { LearnFromGame("0-1", White, White); });
    EXPECT_NE(out.find("NOT learnd bknode: ["), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.File("bknode.dat")));
    BookRecord r;
    ASSERT_TRUE(ReadBookRecord(BookResults[5].Record, r));
    EXPECT_EQ(r.LearnedGames, 4);
}

// Learning writes one whole record at a time in place: a program killed between two writes
// (or during one) leaves every record whole, with its key and move, and the book opens again.
TEST_F(BookTest, AKillDuringLearningLeavesEveryRecordWhole) {
    std::vector<BookRecord> records;
    for (int i = 0; i < 3000; ++i)
        records.push_back(Record(static_cast<HashKey>(1000 + i), "e2e4", 10, 10, 0, 0));
    UseBookWith(records);
    ASSERT_TRUE(BookOpen);
    for (int delayMs : {3, 17, 41}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Pass after pass over the book, every record's learned games counting the passes.
            for (std::uint16_t pass = 1;; ++pass) {
                for (std::int64_t n = 0; n < BookRecords; ++n) {
                    BookRecord r;
                    if (!ReadBookRecord(n, r)) _exit(1);
                    r.LearnedGames = pass;
                    r.LearnedPoints = static_cast<std::uint16_t>(2 * pass);
                    if (!WriteBookRecord(n, r)) _exit(1);
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the learning child stopped by itself";

        CloseBook();
        ASSERT_TRUE(OpenBookFile()) << "killed after " << delayMs << " ms";
        ASSERT_EQ(BookRecords, 3000);
        for (std::int64_t n = 0; n < BookRecords; ++n) {
            BookRecord r;
            ASSERT_TRUE(ReadBookRecord(n, r));
            EXPECT_EQ(r.Key, static_cast<HashKey>(1000 + n));
            EXPECT_EQ(DecodeBookMove(r.Move), "E2E4");
            EXPECT_EQ(r.LearnedPoints, 2 * r.LearnedGames) << "record " << n;
        }
    }
}

TEST_F(BookTest, AReadOnlyBookIsLeftUntouchedAndSaysSoOnce) {
    BookLearning = 3;
    const HashKey afterE4E5 = KeyAfter({"e4", "e5"});
    const std::string bytes = Bytes({Record(start, "e2e4", 3, 2), Record(afterE4E5, "g1f3", 4, 2)});
    WriteFile(BookFileName, bytes);
    chmod(BookFileName.c_str(), 0444);
    // Said when learning meets the book (here, as it opens), and not again.
    std::string out = Output([] { OpenBook(); });
    ASSERT_TRUE(BookOpen);
    EXPECT_TRUE(BookReadOnly);
    Probe(ProbeMode::Best);
    Play("e4");
    Play("e5");
    Probe(ProbeMode::Best);
    out += Output([] { LearnFromGame("1-0", White, White); });
    const std::string notice = "is read-only: book learning leaves it unchanged";
    ASSERT_NE(out.find(notice), std::string::npos) << out;
    EXPECT_EQ(out.find(notice), out.rfind(notice));
    EXPECT_EQ(ReadFile(BookFileName), bytes);
    chmod(BookFileName.c_str(), 0644);
}

// A relative book name found beside the executable (the build's default book, when
// RAVENMOOR_HOME names another folder) is the installation's book, shared by every program
// folder: it is read, and learning never writes into it. Learning switched on says so once.
TEST_F(BookTest, TheBookBesideTheExecutableIsNeverWritten) {
    const std::string besideName =
        "rm_beside_" + std::to_string(getpid()) + "_" + std::to_string(std::rand()) + ".hbk";
    const std::string besidePath = ExecutableFolder() + "/" + besideName;
    ASSERT_NE(ExecutableFolder(), folder.Path());
    struct Remove {
        std::string Path;
        ~Remove() { std::remove(Path.c_str()); }
    } remove{besidePath};
    const HashKey afterE4E5 = KeyAfter({"e4", "e5"});
    const std::string bytes = Bytes({Record(start, "e2e4", 3, 2), Record(afterE4E5, "g1f3", 4, 2)});
    WriteFile(besidePath, bytes);
    BookFileName = besideName;

    BookLearning = 1;
    std::string out = Output([] { OpenBook(); });
    ASSERT_TRUE(BookOpen) << out;
    EXPECT_EQ(BookPath, besidePath);
    EXPECT_TRUE(BookReadOnly);
    EXPECT_TRUE(BookBesideExecutable);
    const std::string notice = " belongs to the installation: book learning leaves it unchanged";
    EXPECT_EQ(out.find(notice), std::string::npos);  // the exclusion list alone is no write
    out = Output([] { HandleCommand("book learn 3"); });
    EXPECT_NE(out.find("book file " + besidePath + notice + " (copy it into " + folder.Path()),
              std::string::npos)
        << out;
    Probe(ProbeMode::Best);
    Play("e4");
    Play("e5");
    Probe(ProbeMode::Best);
    Play("Nf3");
    for (const char* result : {"0-1", "1-0"}) {
        const std::string learned = Output([result] { LearnFromGame(result, White, White); });
        EXPECT_EQ(learned.find(notice), std::string::npos) << learned;
    }
    EXPECT_EQ(ReadFile(besidePath), bytes);

    // The same name in the program folder is the user's own book, and learns.
    WriteFile(folder.File(besideName), bytes);
    Output([] { OpenBook(); });
    EXPECT_EQ(BookPath, folder.File(besideName));
    EXPECT_FALSE(BookReadOnly);
    EXPECT_FALSE(BookBesideExecutable);
}

TEST_F(BookTest, LearningNeedsAnOpenBookAndAComputerSide) {
    BookLearning = 3;
    UseBookWith({Record(start, "e2e4", 3, 2)});
    Probe(ProbeMode::Best);
    EXPECT_EQ(Output([] { LearnFromGame("1-0", 0, 0); }), "");
    CloseBook();
    EXPECT_EQ(Output([] { LearnFromGame("1-0", White, White); }),
              "book learning not possible (opening book not open)\n");
}

// ---- CREATEBOOK ---------------------------------------------------------------------------------

namespace {

// Eight games: e4 is scored 6 of 10 by White, d4 4 of 4; after 1. e4 c5 Black scored 4 of 4,
// after 1. e4 e5 White's Nf3 4 of 4. Game 7 has no result, game 8 an illegal third move.
const char* CleanGames =
    "[Event \"A\"]\n\n1. e4 e5 2. Nf3 Nc6 1-0\n\n"
    "[Event \"B\"]\n\n1. e4 e5 2. Nf3 Nf6 1-0\n\n"
    "garbage between games\n\n"
    "[Event \"C\"]\n\n1. e4 c5 2. Nf3 d6 0-1\n\n"
    "[Event \"D\"]\n\n1. e4 {a comment} c5 (1... e5) 2. Nc3 $2 Nc6 0-1\n\n"
    "[Event \"E\"]\n\n1. d4 d5 2. c4 e6 1-0\n\n"
    "[Event \"F\"]\n\n1. d4 Nf6 2. c4 e6 1-0\n\n"
    "[Event \"G\"]\n\n1. c4 e5 2. Nc3 *\n\n"
    "[Event \"H\"]\n[Site \"Here\"]\n\n1. e4 e5 2. Ke3 Nf6 1-0\n";

class CreateBookTest : public BookTest {
protected:
    std::string Run(const std::string& command) {
        return Output([&] { HandleCommand(command); });
    }
    // The records a book file holds.
    static std::vector<BookRecord> Records(const std::string& path) {
        const std::string bytes = ReadFile(path);
        std::vector<BookRecord> records;
        for (size_t at = 0; at + BookRecordSize <= bytes.size(); at += BookRecordSize)
            records.push_back(
                DecodeBookRecord(reinterpret_cast<const unsigned char*>(bytes.data() + at)));
        return records;
    }
    static std::vector<BookRecord> Sorted(std::vector<BookRecord> records) {
        std::stable_sort(records.begin(), records.end(),
                         [](const BookRecord& a, const BookRecord& b) { return a.Key < b.Key; });
        return records;
    }
};

}  // namespace

TEST_F(CreateBookTest, BookFromAPgnFileWithKnownCounts) {
    // Byte for byte: sorted by key; within a key in move order (d2d4 before e2e4).
    const std::vector<BookRecord> expected = Sorted(
        {Record(start, "d2d4", 4, 2), Record(start, "e2e4", 6, 5),
         Record(KeyAfter({"e4"}), "c7c5", 4, 2), Record(KeyAfter({"e4", "e5"}), "g1f3", 4, 2)});
    WriteFile(folder.File("clean.pgn"), CleanGames);
    const std::string out = Run("createbook clean.pgn 50");
    // The game settings keep the last Event and Site read; the board holds a new game, not the
    // last game read, whose moves have no texts.
    EXPECT_EQ(Event, "H");
    EXPECT_EQ(Site, "Here");
    EXPECT_EQ(HistoryLength, 0);
    EXPECT_EQ(HistoryStart, 0);
    EXPECT_EQ(PositionToFen(), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_NE(out.find("creating a new book started"), std::string::npos);
    EXPECT_NE(out.find("Error (illegal move in game 8) Ke3"), std::string::npos);
    EXPECT_NE(out.find("1 lines that belong to no game skipped"), std::string::npos);
    EXPECT_NE(out.find("new book file \"clean50.hbk\" created successful ("), std::string::npos);
    EXPECT_NE(out.find("\n8 games readed\n"), std::string::npos);
    EXPECT_NE(out.find("\n3 white moves written to new book file\n"), std::string::npos);
    EXPECT_NE(out.find("\n1 black moves written to new book file\n"), std::string::npos);
    EXPECT_NE(out.find("\n4 total moves written to new book file\n"), std::string::npos);
    // A position counts once, for its side, when a move of it was written: 1. d4 and 1. e4 in
    // the start position and 2. Nf3 after 1. e4 e5 for White, 1... c5 for Black.
    EXPECT_NE(out.find("\n2 different white positions written to new book file\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\n1 different black positions written to new book file\n"),
              std::string::npos);
    EXPECT_NE(out.find("\n3 total positions written to new book file\n"), std::string::npos);

    EXPECT_EQ(ReadFile(folder.File("clean50.hbk")), Bytes(expected));

    // The step-1 file: a line per move noted (three per four-move game, the first move of the
    // illegal game), 23 characters, sorted.
    const std::string step1 = ReadFile(folder.File("clean50.s1"));
    ASSERT_EQ(step1.size(), 19u * 24u);
    std::vector<std::string> lines;
    for (size_t at = 0; at < step1.size(); at += 24) {
        EXPECT_EQ(step1[at + 23], '\n');
        lines.push_back(step1.substr(at, 23));
    }
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
    const std::string startText = std::to_string(start);
    const std::string e4Line =
        std::string(19 - startText.size(), ' ') + startText + "L\\" + "2" + "1";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), e4Line), 3);  // won e4 games: A, B, H
}

// The report counts a position once, for its side, when at least one of its moves went into
// the book; one whose moves all fell below the thresholds is no book position.
TEST_F(CreateBookTest, ThePositionCountsFollowTheMovesWritten) {
    const struct {
        const char* Pgn;
        int WhiteMoves, BlackMoves, WhitePositions, BlackPositions;
    } cases[] = {
        // Two games that share no move: nothing is played twice, nothing is written.
        {"[Event \"a\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1-0\n\n"
         "[Event \"b\"]\n\n1. d4 d5 2. c4 e6 0-1\n",
         0, 0, 0, 0},
        // 1. e4 won twice and lost twice (50%): not written, and its position not counted;
        // 1... c5 won twice by Black after 1. e4: one move and one position for Black.
        {"[Event \"a\"]\n\n1. e4 c5 2. Nf3 0-1\n\n[Event \"b\"]\n\n1. e4 c5 2. Nc3 0-1\n\n"
         "[Event \"c\"]\n\n1. e4 e5 2. d4 1-0\n\n[Event \"d\"]\n\n1. e4 e6 2. d4 1-0\n",
         0, 1, 0, 1},
        {CleanGames, 3, 1, 2, 1},
    };
    for (const auto& c : cases) {
        WriteFile(folder.File("counts.pgn"), c.Pgn);
        const std::string out = Run("createbook counts.pgn 10");
        auto count = [&](const std::string& what) {
            const std::size_t at = out.find(" " + what + " written to new book file\n");
            EXPECT_NE(at, std::string::npos) << what << "\n" << out;
            const std::size_t start = out.rfind('\n', at) + 1;
            return std::stoi(out.substr(start, at - start));
        };
        EXPECT_EQ(count("white moves"), c.WhiteMoves) << c.Pgn;
        EXPECT_EQ(count("black moves"), c.BlackMoves) << c.Pgn;
        EXPECT_EQ(count("different white positions"), c.WhitePositions) << c.Pgn;
        EXPECT_EQ(count("different black positions"), c.BlackPositions) << c.Pgn;
    }
}

TEST_F(CreateBookTest, SecondPassRebuildsFromTheStepOneFile) {
    WriteFile(folder.File("clean.pgn"), CleanGames);
    Run("createbook clean.pgn 50");
    std::filesystem::remove(folder.File("clean.pgn"));
    MinGames = 1;
    const std::string out = Run("createbook clean.pgn 50 2");
    EXPECT_NE(out.find("19 moves loaded into memory"), std::string::npos) << out;
    EXPECT_EQ(out.find("games readed"), std::string::npos);
    EXPECT_NE(out.find("\n5 white moves written to new book file\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n1 black moves written to new book file\n"), std::string::npos);
    EXPECT_EQ(Records(folder.File("clean50.hbk")).size(), 6u);

    // A damaged step-1 file: bad lines are skipped and said.
    WriteFile(folder.File("clean50.s1"), ReadFile(folder.File("clean50.s1")) + "not a line\n");
    EXPECT_NE(Run("createbook clean.pgn 50 2").find("1 lines that are no step1 lines skipped"),
              std::string::npos);
    std::filesystem::remove(folder.File("clean50.s1"));
    EXPECT_NE(Run("createbook clean.pgn 50 2").find("Error (can't open step1 file): clean50.s1"),
              std::string::npos);
}

TEST_F(CreateBookTest, HalfMoveLimitAndSortedRunsOnDisk) {
    WriteFile(folder.File("clean.pgn"), CleanGames);
    Step1MemoryLimit = 3;  // every three notes go to a run on disk
    std::string out = Run("createbook clean.pgn 1");
    Step1MemoryLimit = std::size_t{8} << 20;
    EXPECT_EQ(Records(folder.File("clean1.hbk")).size(), 2u);  // 1. d4 and 1. e4 only
    EXPECT_EQ(ReadFile(folder.File("clean1.s1")).size(), 7u * 24u);
    EXPECT_FALSE(std::filesystem::exists(folder.File("clean1.s1.run0")));

    // Sorting through runs gives the same book as sorting in memory.
    Step1MemoryLimit = 4;
    Run("createbook clean.pgn 50");
    Step1MemoryLimit = std::size_t{8} << 20;
    const std::string fromRuns = ReadFile(folder.File("clean50.hbk"));
    Run("createbook clean.pgn 50");
    EXPECT_EQ(fromRuns, ReadFile(folder.File("clean50.hbk")));
}

TEST_F(CreateBookTest, CommandErrorsAndBadFiles) {
    WriteFile(folder.File("clean.pgn"), CleanGames);
    WriteFile(folder.File("empty.pgn"), "");
    const struct {
        const char* Command;
        const char* Reply;
    } cases[] = {
        {"createbook", "Error (pgn file name and half moves missing): createbook"},
        {"createbook nothere.pgn 50", "Error (pgn file doesn't exists): nothere.pgn"},
        {"createbook clean.pgn",
         "Error (wrong number or missing half moves): createbook clean.pgn"},
        {"createbook clean.pgn x",
         "Error (wrong number or missing half moves): createbook clean.pgn x"},
        {"createbook clean.pgn 0",
         "Error (wrong number or missing half moves): createbook clean.pgn 0"},
        {"createbook clean.pgn 81", "Error (max half moves is 80): createbook clean.pgn 81"},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.Command), std::string(c.Reply) + "\n");

    // A 0-byte file makes an empty book.
    const std::string out = Run("createbook empty.pgn 20");
    EXPECT_NE(out.find("0 games readed"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder.File("empty20.hbk")));
    EXPECT_EQ(ReadFile(folder.File("empty20.hbk")), "");

    // A book that cannot be written leaves an existing book as it was.
    Run("createbook clean.pgn 50");
    const std::string before = ReadFile(folder.File("clean50.hbk"));
    std::filesystem::create_directory(folder.File("clean50.hbk.new"));
    EXPECT_NE(Run("createbook clean.pgn 50").find("Error (can't open new book file): clean50.hbk"),
              std::string::npos);
    EXPECT_EQ(ReadFile(folder.File("clean50.hbk")), before);
}

TEST_F(CreateBookTest, TheMadeBookIsProbedAndPlayed) {
    WriteFile(folder.File("clean.pgn"), CleanGames);
    Run("createbook clean.pgn 50");
    BookFileName = "clean50.hbk";
    Output([] { HandleCommand("new"); });
    EXPECT_NE(Output([] { HandleCommand("book on"); }).find("opening book is enabled"),
              std::string::npos);
    std::string text;
    EXPECT_EQ(Probe(ProbeMode::List, &text), "E2E4");
    EXPECT_EQ(text, "(E2E4 65=61% | D2D4 42=39%)");

    // Made again over the open book: the new one is opened in its place.
    MinGames = 1;
    Run("createbook clean.pgn 50");
    EXPECT_TRUE(BookOpen);
    EXPECT_EQ(BookRecords, 6);
}
