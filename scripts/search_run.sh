#!/usr/bin/env bash
# Searches every position of an EPD file to a fixed depth with the engine, through UCI, one
# position after the other from a new game, and prints the nodes of each search and their total.
# It is the training run of the profile-guided build (scripts/build-release.sh) and its check:
# a build that searches differently prints a different total.
#
#   scripts/search_run.sh ENGINE [DEPTH] [EPD-FILE]     (defaults: depth 8, data/bk.epd)
#
# Exit code 0 when every search answered, 1 otherwise.
set -u
engine="$1"
depth="${2:-8}"
epd="${3:-$(dirname "$0")/../data/bk.epd}"
[ -x "$engine" ] && [ -r "$epd" ] || { echo "usage: $0 ENGINE [DEPTH] [EPD-FILE]" >&2; exit 2; }

home="$(mktemp -d /tmp/ravenmoor_search_run.XXXXXX)"
trap 'rm -rf "$home"' EXIT
# An empty start-up profile: the built-in values, whether or not a profile lies beside the
# engine yet (the instrumented engine of the profile-guided build is made without one).
: >"$home/Ravenmoor.cfg"
coproc ENGINE { RAVENMOOR_HOME="$home" exec "$engine" 2>/dev/null; }
exec {to}>&"${ENGINE[1]}" {from}<&"${ENGINE[0]}"

# Reads engine lines until one starts with $1 (a search that takes longer than 10 minutes or an
# engine that ends counts as a failure); the nodes of the last info line are left in $nodes.
await() {
    local line
    while IFS= read -r -t 600 line <&"$from"; do
        case "$line" in
            "$1"*) return 0 ;;
            info*" nodes "*) nodes="${line#* nodes }"; nodes="${nodes%% *}" ;;
        esac
    done
    return 1
}

echo uci >&"$to"
await uciok || { echo "no answer to uci" >&2; exit 1; }
# The search, not the opening book beside the executable, must answer every position.
echo "setoption name OwnBook value false" >&"$to"
total=0
number=0
while read -r placement side castling ep _; do
    [ -n "$placement" ] || continue
    number=$((number + 1))
    nodes=0
    printf 'ucinewgame\nposition fen %s %s %s %s 0 1\ngo depth %d\n' \
        "$placement" "$side" "$castling" "$ep" "$depth" >&"$to"
    if ! await bestmove; then
        echo "position $number: no bestmove" >&2
        exit 1
    fi
    echo "position $number: $nodes nodes"
    total=$((total + nodes))
done <"$epd"
echo quit >&"$to"
[ -n "${ENGINE_PID:-}" ] && wait "$ENGINE_PID" 2>/dev/null
echo "total: $total nodes in $number searches at depth $depth"
