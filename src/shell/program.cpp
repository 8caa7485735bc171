/*
 * Builds the credit line, with the build date's first four characters as the year.
 */
#include "shell/program.h"

std::string BuildDateText;
std::atomic<bool> ReadyFlag{false};

std::string AuthorCreditLine() {
    std::string year = BuildDateText.size() >= 4 ? BuildDateText.substr(0, 4) : "";
    return "(C) " + year + (year.empty() ? "" : " ") + "by " + AuthorName;
}
