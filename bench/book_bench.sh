#!/usr/bin/env bash
# The book-creation benchmark: CREATEBOOK on the full TCEC game file at 50 half-moves against
# `polyglot make-book -max-ply 50` on the same file, in the same run and interleaved (three
# rounds, polyglot first in each), so both see the same load. Prints the median time and games
# per second of each and their ratio; exits 1 when the engine reaches less than half polyglot's
# throughput.
# Usage: bench/book_bench.sh ENGINE [GAMES.pgn.xz]
set -euo pipefail
engine=$(realpath "$1")
games=$(realpath "${2:-$(dirname "$0")/../data/games/tcec_engine_games.pgn.xz}")
polyglot=$(command -v polyglot || echo /usr/games/polyglot)
[ -x "$polyglot" ] || { echo "polyglot is not installed (scripts/install-deps.sh)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
xz -dc "$games" > "$work/games.pgn"
count=$(grep -c '^\[Event ' "$work/games.pgn")

seconds() {  # runs a command, prints its wall time in seconds
    local start end
    start=$(date +%s.%N)
    "$@" > /dev/null 2>&1
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f\n", b - a }'
}
run_polyglot() { (cd "$work" && "$polyglot" make-book -pgn games.pgn -bin out.bin -max-ply 50); }
run_engine() {
    (cd "$work" && printf 'createbook games.pgn 50\nquit\n' | RAVENMOOR_HOME="$work" "$engine")
    [ -s "$work/games50.hbk" ]
}
median() { printf '%s\n' "$@" | sort -g | sed -n 2p; }

p=() e=()
for round in 1 2 3; do
    p+=("$(seconds run_polyglot)")
    e+=("$(seconds run_engine)")
done
pt=$(median "${p[@]}") et=$(median "${e[@]}")
prate=$(awk -v n="$count" -v t="$pt" 'BEGIN { printf "%d", n / t }')
erate=$(awk -v n="$count" -v t="$et" 'BEGIN { printf "%d", n / t }')
ratio=$(awk -v a="$erate" -v b="$prate" 'BEGIN { printf "%.2f", a / b }')
printf 'games: %d, 50 half-moves, median of 3 interleaved runs\n' "$count"
printf 'polyglot make-book: %6.2f s  %6d games/s\n' "$pt" "$prate"
printf 'ravenmoor createbook: %6.2f s  %6d games/s\n' "$et" "$erate"
printf 'ratio: %s of polyglot (at least 0.5 required)\n' "$ratio"
awk -v r="$ratio" 'BEGIN { exit !(r >= 0.5) }'
