#!/bin/sh
# Runs a command with address-space layout randomization turned off, where the system lets a
# process do that; otherwise runs it as it is.
#
#   scripts/fixed_layout.sh fairymax [ARGUMENTS...]
#
# Debian's Fairy-Max 5.0b crashes at random under randomization on recent kernels: about half
# of its starts end in a segmentation fault at or before its first move. With a fixed layout it
# runs steadily, so the games against it test Ravenmoor rather than the opponent's luck. Only
# the opponent is started this way; the engine under test keeps the system's randomization.
arch="$(uname -m)"
if setarch "$arch" -R true 2>/dev/null; then
    exec setarch "$arch" -R "$@"
fi
exec "$@"
