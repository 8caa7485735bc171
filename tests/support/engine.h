#pragma once
// Brings every piece of engine state back to its start-up values, without the reader thread
// and without reading the user's files, so each test starts from a known engine.
void ResetEngine();
