/*
 * Defines the shared start-up state and builds the credit line from it, so the line lacks its year
 * until BuildDateText is set.
 */
#include "shell/identity.h"

// ---- Owned state -----------------------------------------------------------------------------

std::string BuildDateText;
std::atomic<bool> ReadyFlag{false};

// ---- Public routines -------------------------------------------------------------------------

std::string AuthorCreditLine() {
    std::string year = BuildDateText.size() >= 4 ? BuildDateText.substr(0, 4) : "";
    return std::string("by ") + AuthorName + (year.empty() ? "" : ", " + year);
}
