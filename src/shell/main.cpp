/*
 * Sends one protocol line through the GUI channel, then exits normally.
 */
#include "shell/channels.h"

int main() {
    GuiLine("feature done=0");
    return 0;
}
