#include "support/engine.h"

#include <atomic>
#include <string>

// A test program links only the subsystems it needs, and the linker takes from them only the
// files the test itself uses; this support library is linked after them. So every piece of
// engine state reset here is referenced weakly: a program that holds the state also holds its
// reset, and one without it has nothing to reset. Add new resets the same way (a weak
// declaration here, then a guarded call in ResetEngine).
#define WEAK __attribute__((weak))

extern std::atomic<bool> QuitFlag WEAK;
extern std::atomic<bool> UciMode WEAK;
extern bool OutputEnabled WEAK;
extern std::atomic<bool> ReadyFlag WEAK;
void ResetSettings() WEAK;
void ResetParameters() WEAK;
void ResetVersionText() WEAK;
void NewGamePosition() WEAK;
void ComputeKeys(int ply) WEAK;
void ResetGameControl() WEAK;
void ResetTimeControl() WEAK;
void ResetThinkingForNewGame() WEAK;
void ResetSearch() WEAK;
void ResetUci() WEAK;

namespace {

template <typename T, typename V>
void SetIfLinked(T* variable, V value) {
    if (variable != nullptr) *variable = value;
}

void CallIfLinked(void (*routine)()) {
    if (routine != nullptr) routine();
}

}  // namespace

void ResetEngine() {
    // Program shell: text mode, output on, no quit pending, start-up complete.
    SetIfLinked(&QuitFlag, false);
    SetIfLinked(&UciMode, false);
    SetIfLinked(&OutputEnabled, true);
    SetIfLinked(&ReadyFlag, true);
    CallIfLinked(ResetSettings);  // the built-in settings, text mode included
    // Engine values and the starting position with its keys.
    CallIfLinked(ResetParameters);
    CallIfLinked(ResetVersionText);
    CallIfLinked(NewGamePosition);
    if (ComputeKeys != nullptr) ComputeKeys(0);
    // Game control and the level.
    CallIfLinked(ResetGameControl);
    CallIfLinked(ResetTimeControl);
    CallIfLinked(ResetThinkingForNewGame);  // the driver: score history, output state
    // Search: empty hash tables (allocated at the settings' sizes the first time), zero
    // statistics, no search running.
    CallIfLinked(ResetSearch);
    // The UCI dialogue: no echo, no position or move list remembered.
    CallIfLinked(ResetUci);
}
