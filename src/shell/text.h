#pragma once
// Text and number helpers for the program's 8-bit text: field splitting, fixed-width number
// texts, clock texts in hundredths of a second, file names taken from command arguments and
// brace comments. Positions in texts count from 1 where a routine returns one; the helpers keep
// no state.

#include <chrono>
#include <cstdint>
#include <string>

// A reading of the steady clock; differences are taken with CentisecondsBetween.
using ClockReading = std::chrono::steady_clock::time_point;

// ---- Field splitting -------------------------------------------------------------------------

// The n-th field (from 1) of `text` split at `separator`; empty when there is no such field.
// Fields are kept as they stand except the last, which is trimmed of blanks.
std::string GetWord(const std::string& text, char separator, int n);
// The n-th field as a whole number with an optional sign; -1 when it is not one.
int GetWordAsInt(const std::string& text, char separator, int n);
// Position (from 1) of the last `c` in `text`; -1 when it does not occur.
int LastCharPos(char c, const std::string& text);

// ---- Plain text ------------------------------------------------------------------------------

// `text` without leading and trailing blanks (and other characters with codes up to 32).
std::string TrimText(const std::string& text);
// `text` without leading and trailing blanks, tabs and carriage returns only (other control
// characters stay): the trimming of INI lines and file-name arguments.
std::string TrimBlanks(const std::string& text);
// ASCII upper and lower case; the bytes 128 to 255 stay as they are.
std::string UpperCase(const std::string& text);
std::string LowerCase(const std::string& text);
// A whole decimal number with an optional sign and nothing else; false when `text` is none or
// does not fit 32 bits.
bool TextToInt(const std::string& text, int& value);
// `text` without the characters with codes 0 to 31 (codes 128 to 255 stay).
std::string StripControlChars(const std::string& text);
// "true" or "false".
std::string BoolToText(bool flag);
// True when the text, in upper case, is exactly "TRUE".
bool TextToBool(const std::string& text);
// 1, 0 or -1.
inline int SignOf(long long value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

// ---- Number formatting -----------------------------------------------------------------------

// The decimal number with blanks in front until the text is at least `width` long.
std::string IntToStrRight(int width, std::int32_t value);
std::string IntToStrRight(int width, std::int64_t value);
// The decimal number with "0" in front until it has at least `width` digits (log00007).
std::string IntToStrZero(int width, long long value);
// The first `width` characters of a longer text; a shorter one padded with blanks behind it
// when `padRight` is set, in front of it otherwise.
std::string FitToWidth(int width, const std::string& text, bool padRight);
// `c` repeated `count` times; empty for a count of 0 or less.
std::string RepeatChar(char c, int count);
// part * 100 / total with `decimals` decimals and "%", right-aligned to decimals + 6
// characters; "0.000%" (as many zeros as decimals) when total is 0.
std::string PercentText(int decimals, std::int64_t part, std::int64_t total);
// The number in fixed-point notation with `decimals` decimals, at most 7 significant digits.
std::string FixedText(int decimals, double value);
// h:mm:ss,cc for a time in hundredths of a second; "-" in front of a negative time.
std::string ClockText(std::int64_t centiseconds);
// m:ss,cc (minutes as many as needed, no hour part); "-" in front of a negative time.
std::string MinuteText(std::int64_t centiseconds);

// ---- Clock -----------------------------------------------------------------------------------

ClockReading ClockNow();
// Hundredths of a second from `earlier` to `later`, whole milliseconds divided by 10.
std::int64_t CentisecondsBetween(ClockReading later, ClockReading earlier);

// ---- File names and comments -----------------------------------------------------------------

// The text between the first double quote and the next (or the end), trimmed; "." + extension
// appended when an extension is given and the name holds no "."; empty without a quote.
std::string QuotedFileName(const std::string& argument, const std::string& defaultExtension);

struct FileNameCount {
    std::string Name;  // file name as given
    int Count;         // how many, at least 1 unless a quoted name was followed by a number
};
// A file name, quoted or as the first word, and the count after it (1 when missing).
FileNameCount FileNameAndCount(const std::string& argument);
// Everything up to and including the first "." followed by `extension`, or name + "." +
// extension when the name holds no "."; trimmed.
std::string ChangeExtension(const std::string& name, const std::string& extension);
// The text between the first "{" and the next "}", trimmed; empty when there is no pair.
std::string BraceComment(const std::string& text);
// The text with every "{...}" part removed (braces do not nest), trimmed.
std::string StripBraceComments(const std::string& text);
