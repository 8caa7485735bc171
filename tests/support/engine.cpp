#include "support/engine.h"

void ResetEngine() {}
