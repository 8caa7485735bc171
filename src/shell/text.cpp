/*
 * Splits text into fields, converts between text and numbers, formats times and percentages, and
 * picks file names and brace comments out of longer text. Nothing is kept between calls. Field
 * numbers and character positions count from 1, and a field, name or comment that is not there
 * comes back as an empty text. Whole numbers are read by one strict parser shared by the field and
 * file-name routines, and the clock texts share one two-digit formatter.
 */
#include "shell/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

// ---- Private helpers -------------------------------------------------------------------------

namespace {

// The cast keeps bytes above 127, such as parts of UTF-8 letters, from counting as negative and so
// as blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The sign and the absolute value of a time, so negative times print as "-" + positive text.
std::string SignText(std::int64_t& centiseconds) {
    // Changes the caller's variable, so it must run before the time is divided into its parts;
    // otherwise every part of a negative time would carry its own minus sign.
    if (centiseconds >= 0) return "";
    centiseconds = -centiseconds;
    return "-";
}

std::string TwoDigits(std::int64_t value) { return IntToStrZero(2, value); }

}  // namespace

// ---- Public routines: field splitting --------------------------------------------------------

std::string GetWord(const std::string& text, char separator, int n) {
    size_t at = text.find(separator);
    // Without a separator the whole text is field 1.
    if (at == std::string::npos) return n == 1 ? TrimText(text) : "";
    std::string field = text.substr(0, at);
    size_t rest = at + 1;
    int count = 1;
    bool found = true;
    // Each pass moves one field on. Two separators in a row enclose an empty field: with a blank
    // as separator, "a  b" has "a", "" and "b". Only the last field is trimmed; the others come
    // back as they stand.
    while (found && count != n) {
        at = text.find(separator, rest);
        if (at != std::string::npos) {
            field = text.substr(rest, at - rest);
            rest = at + 1;
        } else {
            field = TrimText(text.substr(rest));
            found = false;
        }
        ++count;
    }
    // When the text runs out first, count is the number of fields, so a higher n gives an empty
    // text, as does n below 1.
    return count == n ? field : "";
}

int GetWordAsInt(const std::string& text, char separator, int n) {
    int value = 0;
    // A result of -1 can mean a missing field, a bad number or a real -1. Blanks inside a field
    // count as bad: field 2 of "a, 5,b" split at commas is " 5" and gives -1.
    return TextToInt(GetWord(text, separator, n), value) ? value : -1;
}

int LastCharPos(char c, const std::string& text) {
    size_t at = text.rfind(c);
    return at == std::string::npos ? -1 : static_cast<int>(at) + 1;
}

// ---- Public routines: plain text -------------------------------------------------------------

std::string TrimText(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

std::string TrimBlanks(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string UpperCase(const std::string& text) {
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

std::string LowerCase(const std::string& text) {
    std::string lower = text;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

bool TextToInt(const std::string& text, int& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars accepts a minus sign but no plus, so one plus is skipped here; a second one is
    // refused below.
    if (first != last && *first == '+') ++first;
    if (first == last || *first == '+') return false;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole text must be used up and fit an int. The value counts only when the result is
    // true: "12x" gives false although 12 has been stored.
    return ec == std::errc() && ptr == last;
}

std::string StripControlChars(const std::string& text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (static_cast<unsigned char>(c) > 31) clean.push_back(c);
    return clean;
}

std::string BoolToText(bool flag) { return flag ? "true" : "false"; }

bool TextToBool(const std::string& text) { return UpperCase(text) == "TRUE"; }

// ---- Public routines: number formatting ------------------------------------------------------

std::string IntToStrRight(int width, std::int32_t value) {
    return IntToStrRight(width, static_cast<std::int64_t>(value));
}

std::string IntToStrRight(int width, std::int64_t value) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
    return digits;
}

std::string IntToStrZero(int width, long long value) {
    // The sign is not part of the width: -5 in width 2 becomes "-05".
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::string FitToWidth(int width, const std::string& text, bool padRight) {
    if (width < 0) width = 0;
    size_t w = static_cast<size_t>(width);
    if (text.size() >= w) return text.substr(0, w);
    std::string pad(w - text.size(), ' ');
    return padRight ? text + pad : pad + text;
}

std::string RepeatChar(char c, int count) {
    return count > 0 ? std::string(static_cast<size_t>(count), c) : std::string();
}

std::string PercentText(int decimals, std::int64_t part, std::int64_t total) {
    if (decimals < 0) decimals = 0;
    std::string number;
    if (total == 0) {
        number = "0." + RepeatChar('0', decimals);
    } else {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals,
                      static_cast<double>(part) * 100.0 / static_cast<double>(total));
        number = buffer;
    }
    number += "%";
    // Room for a blank, three digits, the point and the percent sign besides the decimals, so
    // columns line up: 1 of 2 with one decimal is "50.0%" behind two blanks. Longer numbers are
    // not cut.
    int width = decimals + 6;
    if (static_cast<int>(number.size()) < width)
        number.insert(0, static_cast<size_t>(width) - number.size(), ' ');
    return number;
}

std::string FixedText(int decimals, double value) {
    if (decimals < 0) decimals = 0;
    // Infinity and NaN have no magnitude to take a logarithm of, and leave here as text.
    if (!std::isfinite(value)) return std::to_string(value);
    // Keep 7 significant digits: round there first, then print the decimals asked for, so
    // digits beyond the seventh come out as zeros.
    if (value != 0.0) {
        // For 1234.56789 the magnitude is 3 and the scale 1000, so the value becomes 1234.568;
        // with two decimals the next rounding gives 1234.57.
        int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        double scale = std::pow(10.0, 6 - magnitude);
        value = std::round(value * scale) / scale;
    }
    // Halves round away from zero, as people round, not to the even neighbour as printf does.
    decimals = std::min(decimals, 30);
    double shift = std::pow(10.0, decimals);
    // With no decimals 2.5 becomes 3. From 1e15 on the step is left out, since a double has hardly
    // any digits left there for a fraction.
    if (std::fabs(value * shift) < 1e15) value = std::round(value * shift) / shift;
    // Large enough for the 309 digits of the biggest double, a sign, the point and the 30 decimals
    // allowed above.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

std::string ClockText(std::int64_t centiseconds) {
    std::string sign = SignText(centiseconds);
    std::int64_t seconds = centiseconds / 100;
    // 372345 centiseconds are 3723 seconds and print as "1:02:03,45". The hours are not wrapped at
    // 24.
    return sign + std::to_string(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
           TwoDigits(seconds % 60) + "," + TwoDigits(centiseconds % 100);
}

std::string MinuteText(std::int64_t centiseconds) {
    std::string sign = SignText(centiseconds);
    std::int64_t seconds = centiseconds / 100;
    // Minutes run on past 59: 372345 centiseconds print as "62:03,45".
    return sign + std::to_string(seconds / 60) + ":" + TwoDigits(seconds % 60) + "," +
           TwoDigits(centiseconds % 100);
}

// ---- Public routines: the clock --------------------------------------------------------------

ClockReading ClockNow() { return std::chrono::steady_clock::now(); }

std::int64_t CentisecondsBetween(ClockReading later, ClockReading earlier) {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(later - earlier).count();
    // Both conversions cut towards zero, so 19 ms count as 1 centisecond.
    return static_cast<std::int64_t>(ms / 10);
}

// ---- Public routines: file names and comments ------------------------------------------------

std::string QuotedFileName(const std::string& argument, const std::string& defaultExtension) {
    size_t open = argument.find('"');
    if (open == std::string::npos) return "";
    size_t close = argument.find('"', open + 1);
    // A missing closing quote is allowed: the name then runs to the end of the argument.
    std::string name = argument.substr(
        open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    // A dot anywhere in the name, even in a folder part, keeps the extension from being added.
    if (!defaultExtension.empty() && name.find('.') == std::string::npos)
        name += "." + defaultExtension;
    return TrimText(name);
}

FileNameCount FileNameAndCount(const std::string& argument) {
    FileNameCount result{"", 1};
    if (!argument.empty() && argument[0] == '"') {
        size_t close = argument.find('"', 1);
        if (close == std::string::npos) {
            result.Name = argument.substr(1);
            return result;
        }
        result.Name = argument.substr(1, close - 1);
        int count = 0;
        if (TextToInt(TrimText(argument.substr(close + 1, 99)), count)) result.Count = count;
        return result;
    }
    // An unquoted name ends at the first blank, so a name containing blanks needs the quotes.
    result.Name = GetWord(argument, ' ', 1);
    result.Count = GetWordAsInt(argument, ' ', 2);
    // Catches the -1 of a missing or unreadable count as well as zero and negative ones:
    // "games.pgn" alone gives 1.
    if (result.Count <= 0) result.Count = 1;
    return result;
}

std::string ChangeExtension(const std::string& name, const std::string& extension) {
    // The first dot decides, not the last: "game.old.pgn" with "txt" becomes "game.txt".
    size_t dot = name.find('.');
    if (dot == std::string::npos) return TrimText(name + "." + extension);
    return TrimText(name.substr(0, dot + 1) + extension);
}

std::string BraceComment(const std::string& text) {
    size_t open = text.find('{');
    if (open == std::string::npos) return "";
    // The closing brace must be among the 255 characters after the opening one; a longer comment
    // counts as none.
    std::string window = text.substr(open + 1, 255);
    size_t close = window.find('}');
    if (close == std::string::npos) return "";
    return TrimText(window.substr(0, close));
}

std::string StripBraceComments(const std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        size_t open = text.find('{', at);
        if (open == std::string::npos) {
            kept.append(text, at, std::string::npos);
            break;
        }
        kept.append(text, at, open - at);
        size_t close = text.find('}', open + 1);
        if (close == std::string::npos) {  // an unclosed "{" is no comment: keep the text
            kept.append(text, open, std::string::npos);
            break;
        }
        // Comments do not nest: the first closing brace ends one. Blanks on both sides stay, so
        // "e4 {good} e5" keeps two blanks between the moves.
        at = close + 1;
    }
    return TrimText(kept);
}
