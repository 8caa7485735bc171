#!/usr/bin/env bash
# End-to-end games: Ravenmoor against fairymax under xboard, both ways round, at three fast
# time controls (40 moves in 15 s, 5 s + 0.1 s, 1 s + 0.01 s). Every game must end soundly
# (see tests/e2e/xboard_match.sh); a loss on time, an illegal move, a crash or a protocol error
# fails the test. Long games are adjudicated as draws, decided ones as losses, to keep the
# run to a few minutes.
#
#   tests/e2e/xboard_games.sh ENGINE [OUTPUT-FOLDER]
set -u
engine="$1"
out="${2:-$(mktemp -d /tmp/ravenmoor_e2e.XXXXXX)}"
match="$(dirname "$0")/xboard_match.sh"
rm -rf "$out"
mkdir -p "$out"

result=0
run() {
    local name="$1"
    shift
    "$match" --engine "$engine" --games 2 --max-moves 100 --loss-threshold 1000 \
        --out "$out/$name" "$@"
    local status=$?
    [ $status -eq 77 ] && exit 77
    [ $status -ne 0 ] && result=1
}

run 40-in-15s --tc 0:15 --mps 40
run 5s+0.1s --tc 0:05 --inc 0.1
run 1s+0.01s --tc 0:01 --inc 0.01
exit $result
