#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time each, from the seeds made out of the
# repository's data (positions, suites, PGN games, a settings file) plus what earlier runs in the
# same build folder found. A crash, a leak, undefined behaviour or a hang stops the run with the
# failing input written to <build>/findings/; it becomes a regression test.
# Usage: fuzz/run.sh <fuzz build folder> <seconds per target> [target...]
set -euo pipefail
build=$(realpath "$1")
seconds=$2
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fen epd moves pgn ini book)
root=$(cd "$(dirname "$0")/.." && pwd)
seeds="$build/seeds"
mkdir -p "$build/findings"

# Seeds: one file per position line, per PGN game, and the committed ones of fuzz/seeds/.
make_seeds() {
    rm -rf "$seeds"
    mkdir -p "$seeds"/{fen,epd,moves,pgn,ini,book}
    local n=0
    while IFS= read -r line; do
        [ -z "$line" ] && continue
        n=$((n + 1))
        printf '%s' "${line%%;*}" > "$seeds/fen/$n"
        printf '%s' "$line" > "$seeds/epd/$n"
        printf '%s\ne4\nNf3\nO-O\ne7e8q\n' "${line%%;*}" > "$seeds/moves/$n"
    done < <(cat "$root/data/bk.epd" "$root/data/perft.epd" | head -200)
    awk -v dir="$seeds/pgn" '/^\[Event /{n++} n>0 && n<=40 {print > (dir "/" n ".pgn")}' \
        "$root/data/openings/match.pgn"
    cp "$root"/fuzz/seeds/ini/* "$seeds/ini/"
    cp "$root"/fuzz/seeds/book/* "$seeds/book/"
}
make_seeds

failed=0
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus"
    echo "== fuzz_$target: ${seconds}s"
    if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/findings/${target}-" \
        "$corpus" "$seeds/$target" 2>"$build/fuzz_$target.log"; then
        echo "fuzz_$target FAILED: see $build/fuzz_$target.log and $build/findings/"
        tail -40 "$build/fuzz_$target.log"
        failed=1
    else
        grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/fuzz_$target.log" || true
    fi
done
exit $failed
