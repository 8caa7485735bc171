#!/usr/bin/env bash
# A 500 MB PGN file through CREATEBOOK: the TCEC games again and again with damaged text between
# them (junk lines, binary bytes, a 3 MB line, an unterminated comment, a game without result).
# Checks that the book is made, that every copy of the games is read, and that the engine's peak
# memory stays bounded (the notes go to sorted runs on disk beyond 128 MB). Not part of
# `make test`: it needs about 2 GB of temporary disk and a few minutes. Run: make test-big-pgn
# Usage: tests/huge/big_pgn.sh ENGINE [MEGABYTES]
set -euo pipefail
engine=$(realpath "$1")
megabytes=${2:-500}
limit_mb=400
games=$(realpath "$(dirname "$0")/../../data/games/tcec_engine_games.pgn.xz")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

xz -dc "$games" > "$work/one.pgn"
{
    printf 'junk before the first game\n\x00\x01\x02\xff binary\n'
    head -c 3000000 /dev/zero | tr '\0' 'x'
    printf '\n[Event "open comment"]\n\n1. e4 {never closed e5 2. Nf3\n\n'
    printf '[Event "no result"]\n\n1. d4 d5 2. c4\n'
} > "$work/junk.pgn"
copies=0
: > "$work/big.pgn"
while [ "$(stat -c %s "$work/big.pgn")" -lt $((megabytes * 1024 * 1024)) ]; do
    cat "$work/one.pgn" "$work/junk.pgn" >> "$work/big.pgn"
    copies=$((copies + 1))
done
rm "$work/one.pgn"
size=$(stat -c %s "$work/big.pgn")
echo "big.pgn: $((size / 1024 / 1024)) MB, $copies copies of the TCEC games"

start=$(date +%s)
(cd "$work" && printf 'createbook big.pgn 50\nquit\n' | RAVENMOOR_HOME="$work" "$engine" \
    > "$work/out.txt" 2>&1) &
pid=$!
peak=0
while kill -0 "$pid" 2>/dev/null; do
    for child in $(pgrep -P "$pid" 2>/dev/null) "$pid"; do
        kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$child/status" 2>/dev/null || echo 0)
        [ -n "$kb" ] && [ "$kb" -gt "$peak" ] && peak=$kb
    done
    sleep 0.2
done
wait "$pid"
end=$(date +%s)
grep -E "games readed|total moves written|created successful" "$work/out.txt"
echo "time: $((end - start)) s, peak memory: $((peak / 1024)) MB (limit $limit_mb MB)"
read_games=$(awk '/ games readed/ { print $1 }' "$work/out.txt")
expected=$((copies * (16103 + 2)))
[ "$read_games" = "$expected" ] || { echo "FAILED: $read_games games read, $expected expected"; exit 1; }
[ -s "$work/big50.hbk" ] || { echo "FAILED: no book"; exit 1; }
[ $((peak / 1024)) -le $limit_mb ] || { echo "FAILED: peak memory too high"; exit 1; }
echo "passed"
