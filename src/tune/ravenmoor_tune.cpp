// ravenmoor-tune: fits the evaluation weights of an engine profile to the results of games.

#include <iostream>
#include <string>
#include <vector>

#include "tune/tuner.h"

// ---- Public routines -------------------------------------------------------------------------

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunTuner(args, std::cout, std::cerr);
}
