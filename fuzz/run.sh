#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time each, from the seeds made out of the
# repository's data (positions, suites, PGN games) and the committed ones of fuzz/seeds/, plus
# what earlier runs in the same build folder found. A crash, a leak, undefined behaviour or a
# hang stops the target's run with the failing input written to <build>/findings/; it becomes a
# regression test. Prints the executions of every target; exits 1 when one found a fault.
# Usage: fuzz/run.sh <fuzz build folder> <seconds per target> [target...]
set -euo pipefail
build=$(realpath "$1")
seconds=$2
shift 2
all=(fen epd moves pgn ini book xboard uci)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
root=$(cd "$(dirname "$0")/.." && pwd)
seeds="$build/seeds"
mkdir -p "$build/findings"

# Seeds: one file per position line and per PGN game of the repository's data, and the
# committed ones; a dictionary of the dialogues' words from the command table.
make_seeds() {
    rm -rf "$seeds"
    for target in "${all[@]}"; do mkdir -p "$seeds/$target"; done
    local n=0
    while IFS= read -r line; do
        [ -z "$line" ] && continue
        n=$((n + 1))
        printf '%s' "${line%%;*}" > "$seeds/fen/$n"
        printf '%s' "$line" > "$seeds/epd/$n"
        printf '%s\ne4\nNf3\nO-O\ne7e8q\n' "${line%%;*}" > "$seeds/moves/$n"
    done < <(cat "$root/data/bk.epd" "$root/data/perft.epd" "$root/data/suites/wac.epd" | head -400)
    awk -v dir="$seeds/pgn" '/^\[Event /{n++} n>0 && n<=40 {print > (dir "/" n ".pgn")}' \
        "$root/data/openings/match.pgn"
    for target in "${all[@]}"; do
        [ -d "$root/fuzz/seeds/$target" ] && cp "$root/fuzz/seeds/$target"/* "$seeds/$target/"
    done
    {
        grep -o '{"[^"]*", Match' "$root/src/frontend/commands.cpp" | sed 's/{\("[^"]*"\).*/\1/'
        for word in uci isready ucinewgame position startpos fen moves go stop ponderhit \
            setoption name value wtime btime winc binc movestogo depth nodes movetime infinite \
            ponder searchmoves mate debug on off true false Hash Ponder; do
            echo "\"$word\""
        done
    } | sort -u > "$build/dialogue.dict"
}
make_seeds

failed=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    options=()
    case $target in xboard | uci) options+=(-dict="$build/dialogue.dict") ;; esac
    echo "== fuzz_$target: ${seconds}s"
    if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/findings/${target}-" "${options[@]}" \
        "$corpus" "$seeds/$target" 2>"$build/fuzz_$target.log"; then
        echo "fuzz_$target FAILED: see $build/fuzz_$target.log and $build/findings/"
        tail -40 "$build/fuzz_$target.log"
        failed=1
    else
        grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/fuzz_$target.log" || true
    fi
done
exit $failed
