#!/usr/bin/env bash
# End-to-end games in the UCI dialogue: xboard drives Ravenmoor through its UCI adapter
# (polyglot, started by xboard's -fUCI) against fairymax, both ways round, at two fast time
# controls: all moves in 5 s + 0.1 s (the GUI sends wtime/btime/winc/binc) and 40 moves in
# 10 s (it sends movestogo as well). Every game must end soundly (see tests/e2e/xboard_match.sh):
# a loss on time, an illegal move, a crash or a protocol error fails the test.
#
#   tests/e2e/uci_games.sh ENGINE [OUTPUT-FOLDER]
set -u
engine="$1"
out="${2:-$(mktemp -d /tmp/ravenmoor_uci_e2e.XXXXXX)}"
match="$(dirname "$0")/xboard_match.sh"
rm -rf "$out"
mkdir -p "$out"

result=0
run() {
    local name="$1"
    shift
    "$match" --engine "$engine" --uci --games 2 --max-moves 100 --loss-threshold 1000 \
        --out "$out/$name" "$@"
    local status=$?
    [ $status -eq 77 ] && exit 77
    [ $status -ne 0 ] && result=1
}

run 5s+0.1s --tc 0:05 --inc 0.1
run 40-in-10s --tc 0:10 --mps 40
exit $result
