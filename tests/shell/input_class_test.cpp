/*
 * Checks how a waiting input line is sorted into a class, in the text and xboard dialogues and
 * under UCI, and how registered lines are answered on the spot. A line travels through the shared
 * CommandMailbox: Post puts it there, WaitingInput classifies it without taking it, and
 * AnswerWaitingInPlace takes it if the registered test accepts it.
 */
#include "shell/input_class.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/channels.h"
#include "shell/reader.h"

namespace {

class InputClassTest : public ::testing::Test {
protected:
    void SetUp() override { Empty(); }
    // The mailbox, UciMode and the registered functions are globals that would otherwise carry
    // over into the next test.
    void TearDown() override {
        Empty();
        UciMode = false;
        SetInPlaceAnswers(InPlaceAnswers{nullptr, nullptr});
    }
    static void Empty() {
        CommandMailbox.Line.clear();
        CommandMailbox.Waiting.store(false, std::memory_order_release);
        EndOfInput = false;
    }
    static void Post(const std::string& line) {
        CommandMailbox.Line = line;
        // The text must be complete before the flag goes up: the release store makes it visible to
        // a thread that reads the flag with acquire.
        CommandMailbox.Waiting.store(true, std::memory_order_release);
    }
};

TEST_F(InputClassTest, EachLineHasOneClassInEachDialogue) {
    struct Case {
        const char* Line;
        InputClass Text;  // in the text and xboard dialogues
        InputClass Uci;   // once UCI is spoken
    };
    // The first word decides, and it must match whole but in either case: "OTIM 2900" is a clock
    // line, while "quitting" is not a quit.
    const Case cases[] = {
        {"?", InputClass::MoveNow, InputClass::Other},
        {"stop", InputClass::Other, InputClass::MoveNow},
        {"STOP", InputClass::Other, InputClass::Other},  // the move-now word is exact
        {"quit", InputClass::Quit, InputClass::Quit},
        {"Force", InputClass::Force, InputClass::Force},
        {"result 1-0 {White mates}", InputClass::Result, InputClass::Result},
        {"pause", InputClass::Pause, InputClass::Pause},
        {"time 3000", InputClass::Clock, InputClass::Clock},
        {"OTIM 2900", InputClass::Clock, InputClass::Clock},
        {"ping 7", InputClass::Ping, InputClass::Ping},
        {"hint", InputClass::Hint, InputClass::Hint},
        {"hints", InputClass::Other, InputClass::Other},
        {"bk", InputClass::BookList, InputClass::BookList},
        {".", InputClass::Status, InputClass::Status},
        {"..", InputClass::Other, InputClass::Other},
        {"quitting", InputClass::Other, InputClass::Other},
        {"e2e4", InputClass::Other, InputClass::Other},
    };
    for (const Case& c : cases) {
        UciMode = false;
        EXPECT_EQ(ClassifyInput(c.Line), c.Text) << c.Line;
        UciMode = true;
        EXPECT_EQ(ClassifyInput(c.Line), c.Uci) << c.Line;
    }
}

TEST_F(InputClassTest, NoLineWaitingOrTheEndOfTheInput) {
    EXPECT_EQ(WaitingInput(), InputClass::None);
    EndOfInput = true;
    EXPECT_EQ(WaitingInput(), InputClass::Ended);
    // A line still waiting comes before the end.
    Post("force");
    EXPECT_EQ(WaitingInput(), InputClass::Force);
}

std::string answered;
bool TakesReady(const std::string& line) { return line == "isready"; }
// The semicolon ends each answer, so a line answered twice would show.
void AnswerReady(const std::string& line) { answered += line + ";"; }

TEST_F(InputClassTest, RegisteredLinesAreAnsweredInPlace) {
    Post("isready");
    EXPECT_EQ(WaitingInput(), InputClass::Other);  // nothing registered yet
    EXPECT_FALSE(AnswerWaitingInPlace());
    SetInPlaceAnswers(InPlaceAnswers{TakesReady, AnswerReady});
    EXPECT_EQ(WaitingInput(), InputClass::InPlace);
    answered.clear();
    EXPECT_TRUE(AnswerWaitingInPlace());
    EXPECT_EQ(answered, "isready;");
    // An answered line leaves the mailbox, so it is not handled again as a command.
    EXPECT_FALSE(CommandWaiting());
    // Any other line stays where it is.
    Post("go");
    EXPECT_FALSE(AnswerWaitingInPlace());
    EXPECT_TRUE(CommandWaiting());
}

}  // namespace
