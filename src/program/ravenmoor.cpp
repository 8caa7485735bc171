#include "program/startup.h"

// ---- Public routines -------------------------------------------------------------------------

int main(int argc, char** argv) { return RunProgram(argc, argv); }
