#pragma once
// What a line waiting in the command mailbox means to whoever looks at it: the main loop, the
// board editor, the search's input poll, the thinking driver between root moves, sleep mode
// and the UCI wait for "stop". One routine classifies the line for all of them, so that a word
// such as "move now" is decided in one place; each of them decides what the class means where
// it stands.
//
// Some lines are answered wherever they arrive, even while the engine searches (UCI "isready").
// Which they are is known only to the dialogue above, which registers them here.

#include <string>

enum class InputClass {
    None,      // no line waits, and more input may come
    Ended,     // no line waits, and the input has ended: none will come; or the output is lost
               // (OutputLost): nobody hears the engine, whatever waits
    MoveNow,   // "?" in the text and xboard dialogues, "stop" once UCI is spoken; exact case
    InPlace,   // a line the dialogue answers in place (registered below)
    Quit,      // QUIT
    Force,     // FORCE
    Result,    // a line beginning with RESULT
    Pause,     // PAUSE
    Clock,     // a line beginning with TIME or OTIM: a clock reading from the GUI
    Ping,      // a line beginning with PING
    Hint,      // HINT
    BookList,  // BK
    Status,    // ".": the xboard analysis status request
    Other,     // any other line: the interpreter's, once the engine is free again
};

// The class of a line as received (any case, except the move-now word).
InputClass ClassifyInput(const std::string& line);
// The class of the line waiting in the mailbox, without taking it; None or Ended when none waits.
InputClass WaitingInput();
// Whether a class stands for a waiting line (rather than for no line).
inline bool IsLine(InputClass waiting) {
    return waiting != InputClass::None && waiting != InputClass::Ended;
}

// The answer to PING n where a search takes the line: "pong n", the text from the sixth
// character on.
void AnswerPing(const std::string& line);

// QUIT, EXIT, Q or X (`upper` in upper case): the words that end the program where a whole
// line is read as a command, on the command line and in a batch file.
bool IsQuitWord(const std::string& upper);

// The lines a dialogue answers in place, and its answer, which runs on the main thread wherever
// the line was found. Either pointer may be null: then no line is answered in place.
struct InPlaceAnswers {
    bool (*Takes)(const std::string& line);
    void (*Answer)(const std::string& line);
};
// Registers the dialogue's in-place answers (replacing any registered before).
void SetInPlaceAnswers(const InPlaceAnswers& answers);
// Takes the waiting line and answers it when it is one to be answered in place; true then.
bool AnswerWaitingInPlace();
