#!/usr/bin/env bash
# End-to-end: with Debian's Gaviota tables, Ravenmoor mates fairymax under xboard from a KRK
# position in the fewest moves the tables allow. The start position is a mate in 16 (the
# longest of KRK): the engine's first thinking line must say so, every later one must name a
# mate at least one move nearer (fairymax may defend worse than the tables), and the game must
# end in mate by White within those 16 moves.
#
#   tests/e2e/tablebase_mate.sh ENGINE [OUTPUT-FOLDER]
set -u
engine="$1"
out="${2:-$(mktemp -d /tmp/ravenmoor_tb_e2e.XXXXXX)}"
tables=/usr/share/gaviotatb
start_fen="8/8/8/8/8/2k5/1R6/K7 w - - 0 1"
distance=16

export PATH="$PATH:/usr/games"
for tool in xboard xvfb-run fairymax; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
if [ ! -d "$tables" ]; then
    echo "SKIP: $tables is missing (the Debian package gaviotatb)"
    exit 77
fi
case "$engine" in
    /*) ;;
    *) engine="$(cd "$(dirname "$engine")" && pwd)/$(basename "$engine")" ;;
esac

rm -rf "$out"
mkdir -p "$out/home" "$out/engine"
echo "$start_fen" >"$out/start.fen"
printf '[VARIOUS]\nTBPath=%s\n' "$tables" >"$out/engine/ravenmoor.ini"

# fairymax runs with a fixed address-space layout: see scripts/fixed_layout.sh.
fixed_layout="$(cd "$(dirname "$0")/../../scripts" && pwd)/fixed_layout.sh"
HOME="$out/home" RAVENMOOR_HOME="$out/engine" timeout 300 xvfb-run -a xboard \
    -fcp "$engine" -fd "$out/engine" -scp "$fixed_layout fairymax" -sd "$out/engine" \
    -matchGames 1 -loadPositionFile "$out/start.fen" -tc 0:30 -mps 40 \
    -saveGameFile "$out/games.pgn" -autoCallFlag true -ponderNextMove false \
    -testClaims true -checkMates true -materialDraws true -popupExitMessage false \
    -popupMoveErrors false -saveSettingsOnExit false -noGUI -soundMove "" \
    -debug -nameOfDebugFile "$out/xboard.debug" -engineDebugOutput 1 >"$out/xboard.out" 2>&1
status=$?

fail() {
    echo "FAIL: $*; the PGN, xboard's debug file and the engine's log are in $out"
    exit 1
}
[ $status -eq 0 ] || fail "xboard ended with status $status"
grep -q '^\[Result "1-0"\]' "$out/games.pgn" || fail "White did not win: $(grep Result "$out/games.pgn")"
grep -qi 'mate' "$out/games.pgn" || fail "the game did not end in mate"

# The mate distance (score 100000 + n, the protocol's mate in n) of the engine's last thinking
# line before each of its moves.
distances=$(awk '/<first *: *[0-9]+ +-?[0-9]+ +[0-9]+ +[0-9]+ / { score = $5 }
                 /<first *: *move / { print (score > 100000 ? score - 100000 : "none"); score = 0 }' \
                "$out/xboard.debug" | tr '\n' ' ')
echo "mate distances announced before each move: $distances"
previous=$((distance + 1))
for n in $distances; do
    [ "$n" != none ] || fail "a move was played without a mate score"
    [ "$n" -lt "$previous" ] || fail "after mate in $previous came mate in $n: a move lost time"
    previous=$n
done
[ "$(echo "$distances" | awk '{ print $1 }')" = "$distance" ] ||
    fail "the start position was not scored as a mate in $distance"
moves=$(echo "$distances" | wc -w)
[ "$moves" -le "$distance" ] || fail "White needed $moves moves for a mate in $distance"
echo "passed: mate in $moves moves from a mate in $distance against fairymax"
exit 0
