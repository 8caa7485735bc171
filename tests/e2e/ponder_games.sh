#!/usr/bin/env bash
# End-to-end games of the engine's work on the opponent's time and of its resignations and
# draws, against fairymax under xboard (see tests/e2e/xboard_match.sh for what a sound game is):
#
#  1. pondering on (xboard's "hard") at 5 s + 0.1 s, in the xboard dialogue and in UCI through
#     polyglot ("go ponder", "ponderhit", "stop"): no loss on time, and the engine's log must
#     show ponder hits;
#  2. a lost position (a queen and a rook down): the engine resigns ("0-1 {Ravenmoor resigns
#     with white}");
#  3. a dead-drawn position (locked pawns), the opponent (tests/e2e/draw_offering_opponent.py)
#     offering draws, the engine's clock well ahead: the engine accepts ("offer draw" back, a
#     drawn game).
#
#   tests/e2e/ponder_games.sh ENGINE [OUTPUT-FOLDER]
set -u
engine="$1"
out="${2:-$(mktemp -d /tmp/ravenmoor_ponder_e2e.XXXXXX)}"
here="$(cd "$(dirname "$0")" && pwd)"
match="$here/xboard_match.sh"
rm -rf "$out"
mkdir -p "$out"

result=0
fail() {
    echo "FAIL: $*"
    result=1
}
run() {
    local name="$1"
    shift
    "$match" --engine "$engine" --out "$out/$name" "$@"
    local status=$?
    [ $status -eq 77 ] && exit 77
    [ $status -ne 0 ] && result=1
}
logs() { cat "$out/$1"/engine/log/*.txt 2>/dev/null; }

# 1. Pondering. The statistics at every game's end count the hits of the xboard dialogue; in
# UCI every "ponderhit" the GUI sent is one.
# (1 s + 0.01 s joins once a clock under a second is spent within its limits: until then a
# game that short is lost on time with pondering or without.)
for tc in "5s+0.1s --tc 0:05 --inc 0.1"; do
    set -- $tc
    name="$1"
    shift
    run "ponder-$name" --ponder --games 2 --max-moves 80 --loss-threshold 1000 "$@"
    logs "ponder-$name" | grep -Eq 'ponder hits = [1-9]' || fail "no ponder hit in ponder-$name"
done
run ponder-uci-5s+0.1s --uci --ponder --games 2 --max-moves 80 --loss-threshold 1000 \
    --tc 0:05 --inc 0.1
logs ponder-uci-5s+0.1s | grep -Eq 'from input: go .*ponder' || fail "polyglot sent no go ponder"
logs ponder-uci-5s+0.1s | grep -q 'from input: ponderhit' || fail "no ponderhit in UCI games"

# 2. Resigning: blitz resignations allowed, the rest of the settings as built.
printf '[RESIGN]\nResignInBlitz=1\n' >"$out/resign.ini"
run resign --games 1 --tc 0:10 --inc 0.1 --engine-ini "$out/resign.ini" \
    --fen "r2q2k1/ppp2ppp/8/8/8/8/PPP2PPP/4K3 w - - 0 1"
grep -q 'Ravenmoor resigns with white}' "$out/resign/games.pgn" 2>/dev/null ||
    fail "the engine did not resign the lost position"

# 3. Accepting a draw: the opponent holds its first moves back, so the engine's clock is well
# ahead when the offers come. A draw is scored below what the engine makes of the position, so
# it does not take the repetition its king walk would offer before the opponent's offers come.
printf '[VARIOUS]\nAcceptDraw=1\n' >"$out/draw.ini"
printf '[VARIOUS VALUES]\nDrawValue=-200\n' >"$out/draw.cfg"
run draw --games 1 --tc 0:20 --inc 0.1 --engine-ini "$out/draw.ini" --engine-profile "$out/draw.cfg" \
    --opponent "python3 $here/draw_offering_opponent.py" \
    --fen "4k3/8/8/p1p1p1p1/PpPpPpPp/1P1P1P1P/8/4K3 w - - 0 1"
grep -q '^\[Result "1/2-1/2"\]' "$out/draw/games.pgn" 2>/dev/null || fail "the game was not drawn"
logs draw | grep -q '^>offer draw' || fail "the engine did not accept the draw offer"

exit $result
