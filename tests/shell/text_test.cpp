/*
 * Pins the small text helpers by pairs of input and exact output, with the edge cases next to the
 * plain ones. The functions hold no state between calls, so the cases can stand in any order.
 * Tables are used where many inputs share one check, and the input is printed on failure where it
 * is needed to find the case.
 */
#include "shell/text.h"

#include <gtest/gtest.h>

namespace {

// Shared by the two field tests. Fields count from 1, and a null Word stands for a field that is
// not a number.
struct WordCase {
    const char* Text;
    int N;
    const char* Word;
};

TEST(Text, GetWordSplitsAtBlanks) {
    const WordCase cases[] = {
        {"HASH 64", 2, "64"},  {"HASH  64", 2, ""},  // two separators in a row make an empty field
        {"HASH  64", 3, "64"}, {"HASH 64 ", 2, "64"},  // the last field is trimmed
        {"go", 1, "go"},       {"go", 2, ""},
        {" go", 1, ""},  // a separator at the start makes the first field empty
        {" go", 2, "go"},      {"  go  ", 1, ""},
        {"a b c", 0, ""},      {"a b c", -1, ""},
        {"a b c", 3, "c"},     {"a b c", 4, ""},
        {" solo ", 1, ""},     {"solo ", 1, "solo"},
        {"  solo  ", 1, ""},   {"", 1, ""},
        {"ping 7", 2, "7"},    {"setboard 8/8/8 w - - 0 1", 3, "w"},
    };
    // The input is put in quotes in the message because leading and trailing blanks decide these
    // cases.
    for (const auto& c : cases)
        EXPECT_EQ(GetWord(c.Text, ' ', c.N), c.Word) << '"' << c.Text << "\" field " << c.N;
    EXPECT_EQ(GetWord("  lone  ", ',', 1), "lone");  // no separator at all: trimmed whole text
    EXPECT_EQ(GetWord("a,,b", ',', 2), "");
    EXPECT_EQ(GetWord("a,,b", ',', 3), "b");
}

// -1 is the answer for a missing field, for letters after the digits and for a number too large
// for an int. A sign is accepted once, so +5 gives 5 and ++5 gives -1.
TEST(Text, GetWordAsIntGivesMinusOneForNonNumbers) {
    const WordCase cases[] = {
        {"SD x", 2, nullptr},
        {"SD", 2, nullptr},
        {"HASH 64", 2, "64"},
        {"HASH -5", 2, "-5"},
        {"HASH +5", 2, "5"},
        {"HASH 5x", 2, nullptr},
        {"HASH 99999999999", 2, nullptr},
        {"HASH 0", 2, "0"},
        {"LEVEL 40 5 0 ", 4, "0"},
        {"HASH ++5", 2, nullptr},
    };
    for (const auto& c : cases) {
        int expected = c.Word ? std::stoi(c.Word) : -1;
        EXPECT_EQ(GetWordAsInt(c.Text, ' ', c.N), expected) << c.Text;
    }
}

// "position" has eight letters, so the blank after it is at 9. A character that is not found gives
// -1.
TEST(Text, LastCharPosCountsFromOne) {
    EXPECT_EQ(LastCharPos(' ', "position startpos"), 9);
    EXPECT_EQ(LastCharPos('x', "position startpos"), -1);
    EXPECT_EQ(LastCharPos('a', "a"), 1);
    EXPECT_EQ(LastCharPos('a', ""), -1);
}

// The width is a minimum for the two number functions, so 12345 in width 2 comes out whole.
// FitToWidth keeps to the width exactly and cuts; its last argument puts the text on the left.
TEST(Text, NumberFormatting) {
    EXPECT_EQ(IntToStrRight(5, 42), "   42");
    EXPECT_EQ(IntToStrRight(2, 12345), "12345");
    EXPECT_EQ(IntToStrRight(6, std::int64_t{-7}), "    -7");
    EXPECT_EQ(IntToStrRight(12, std::int64_t{10000000000}), " 10000000000");
    EXPECT_EQ(IntToStrZero(5, 7), "00007");
    EXPECT_EQ(IntToStrZero(5, 123456), "123456");
    EXPECT_EQ(FitToWidth(4, "abcdef", false), "abcd");
    EXPECT_EQ(FitToWidth(6, "ab", true), "ab    ");
    EXPECT_EQ(FitToWidth(6, "ab", false), "    ab");
    EXPECT_EQ(RepeatChar('=', 3), "===");
    EXPECT_EQ(RepeatChar('=', 0), "");
    EXPECT_EQ(RepeatChar('=', -2), "");
}

TEST(Text, PercentAndFixedTexts) {
    // A total of zero gives 0 percent and no division. The number is padded so that the results
    // line up: each is nine characters long.
    EXPECT_EQ(PercentText(3, 0, 0), "   0.000%");
    EXPECT_EQ(PercentText(3, 1, 3), "  33.333%");
    EXPECT_EQ(PercentText(3, 3, 3), " 100.000%");
    EXPECT_EQ(PercentText(3, 2, 3), "  66.667%");
    EXPECT_EQ(FixedText(2, 3.14159), "3.14");
    // A half is rounded away from zero here, where printf with the usual rounding gives 2.
    EXPECT_EQ(FixedText(0, 2.5), "3");
    EXPECT_EQ(FixedText(3, -0.5), "-0.500");
    EXPECT_EQ(FixedText(2, 1234567.891), "1234568.00");  // seven significant digits
    EXPECT_EQ(FixedText(1, 0.0), "0.0");
}

TEST(Text, ClockTexts) {
    struct ClockCase {
        std::int64_t Centiseconds;
        const char* Clock;
        const char* Minutes;
    };
    // 366150 hundredths are 3661.50 seconds: 1 hour, 1 minute and 1.50 seconds, or 61 minutes
    // without the hour field. The leading field grows as needed, and the sign is written once in
    // front of the whole text.
    const ClockCase cases[] = {
        {366150, "1:01:01,50", "61:01,50"}, {4599, "0:00:45,99", "0:45,99"},
        {-150, "-0:00:01,50", "-0:01,50"},  {0, "0:00:00,00", "0:00,00"},
        {30000, "0:05:00,00", "5:00,00"},   {36000000, "100:00:00,00", "6000:00,00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClockText(c.Centiseconds), c.Clock);
        EXPECT_EQ(MinuteText(c.Centiseconds), c.Minutes);
    }
}

TEST(Text, SwitchesAndControlCharacters) {
    EXPECT_EQ(BoolToText(true), "true");
    EXPECT_EQ(BoolToText(false), "false");
    EXPECT_TRUE(TextToBool("true"));
    EXPECT_TRUE(TextToBool("TrUe"));
    // The text is compared as it stands, without trimming, so one blank at the end makes it false.
    EXPECT_FALSE(TextToBool("true "));
    EXPECT_FALSE(TextToBool("1"));
    EXPECT_EQ(StripControlChars("a\tb\r\n"), "ab");
    // The length is given because a string built from the plain literal would end at the zero
    // byte.
    EXPECT_EQ(StripControlChars(std::string("x\0y", 3)), "xy");
    EXPECT_EQ(StripControlChars("\xe9t\xff"), "\xe9t\xff");  // codes 128 to 255 stay
    EXPECT_EQ(SignOf(-9), -1);
    EXPECT_EQ(SignOf(0), 0);
    EXPECT_EQ(SignOf(12), 1);
    EXPECT_EQ(UpperCase("e2e4 n\xe9"), "E2E4 N\xe9");
    EXPECT_EQ(LowerCase("E7E8Q N\xc9"), "e7e8q n\xc9");
    EXPECT_EQ(TrimText(" \t x y \r"), "x y");
    EXPECT_EQ(TrimBlanks(" \t x y \r"), "x y");
    EXPECT_EQ(TrimBlanks(" \r\t "), "");
    EXPECT_EQ(TrimBlanks("\fx\n"), "\fx\n");  // only blanks, tabs and carriage returns go
}

// The extension is added only to a name without a dot, so my.games stays as it is. A missing
// closing quote takes the rest of the line, and a text without quotes gives no name.
TEST(Text, FileNamesFromArguments) {
    EXPECT_EQ(QuotedFileName("LOAD \"games\"", "pgn"), "games.pgn");
    EXPECT_EQ(QuotedFileName("LOAD \"my.games\"", "pgn"), "my.games");
    EXPECT_EQ(QuotedFileName("LOAD \" spaced \"", ""), "spaced");
    EXPECT_EQ(QuotedFileName("LOAD \"open", "fen"), "open.fen");
    EXPECT_EQ(QuotedFileName("LOAD games", "pgn"), "");

    struct CountCase {
        const char* Argument;
        const char* Name;
        int Count;
    };
    // A count that is missing, zero or not a number becomes 1, while a negative one is passed on.
    // Quotes let a name contain blanks.
    const CountCase cases[] = {
        {"games.pgn 5", "games.pgn", 5},           {"games.pgn", "games.pgn", 1},
        {"games.pgn 0", "games.pgn", 1},           {"games.pgn x", "games.pgn", 1},
        {"\"my games.pgn\" 3", "my games.pgn", 3}, {"\"my games.pgn\"", "my games.pgn", 1},
        {"\"my games.pgn", "my games.pgn", 1},     {"\"a.pgn\" -2", "a.pgn", -2},
    };
    for (const auto& c : cases) {
        FileNameCount result = FileNameAndCount(c.Argument);
        EXPECT_EQ(result.Name, c.Name) << c.Argument;
        EXPECT_EQ(result.Count, c.Count) << c.Argument;
    }

    EXPECT_EQ(ChangeExtension("engine.exe", "ini"), "engine.ini");
    EXPECT_EQ(ChangeExtension("ravenmoor", "ini"), "ravenmoor.ini");
    // Everything from the first dot on is replaced, not just the last part.
    EXPECT_EQ(ChangeExtension("a.b.c", "ini"), "a.ini");
}

TEST(Text, BraceComments) {
    EXPECT_EQ(BraceComment("1-0 { White mates }"), "White mates");
    EXPECT_EQ(BraceComment("1-0 {open"), "");
    EXPECT_EQ(BraceComment("1-0"), "");
    EXPECT_EQ(BraceComment("{" + std::string(300, 'a') + "}"), "");  // beyond the window
    // Only the braces and their contents go; the blanks on both sides stay, which leaves two in a
    // row. Blanks at the ends of the result are trimmed, as the next case shows.
    EXPECT_EQ(StripBraceComments("e4 {best} e5"), "e4  e5");
    EXPECT_EQ(StripBraceComments("{a} e4 {b} e5 {c}"), "e4  e5");
    EXPECT_EQ(StripBraceComments("e4 {x {y} z} e5"), "e4  z} e5");  // braces do not nest
    EXPECT_EQ(StripBraceComments("e4 {unclosed"), "e4 {unclosed");
}

TEST(Text, Clock) {
    ClockReading start = ClockNow();
    // Time is added to a reading instead of slept, so the result is exact. 1239 ms are 123.9
    // hundredths and the fraction is dropped, not rounded up. The later reading comes first.
    EXPECT_EQ(CentisecondsBetween(start + std::chrono::milliseconds(1239), start), 123);
    EXPECT_EQ(CentisecondsBetween(start, start), 0);
}

}  // namespace
