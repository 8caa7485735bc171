#!/usr/bin/env bash
# Runs a test suite shipped beside the engine as a user runs it ("fanalyze epd SUITE LEVEL") in a
# fresh program folder with the default settings, and prints the solved count with the machine's
# load before and after (a timed run: compare figures only from quiet machines).
# Usage: bench/suite_run.sh <ravenmoor> <suite> <level>     e.g. build/ravenmoor wac 1s
set -euo pipefail
engine=$(realpath "$1")
suite=$2
level=$3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s)
result="$home/analyze/result_${suite%%.*}.txt"
# The input stays open until the run's summary is on the console: the end of the input, like
# QUIT, cuts a run. An engine that writes nothing for ten minutes has failed; the wait ends then.
{
    set +e
    echo "fanalyze epd $suite $level"
    idle=0
    while ! grep -q "positions total" "$home/console.txt" 2>/dev/null && [ $idle -lt 600 ]; do
        size=$(stat -c %s "$home/console.txt" 2>/dev/null)
        sleep 1
        [ "$size" = "$(stat -c %s "$home/console.txt" 2>/dev/null)" ] && idle=$((idle + 1)) || idle=0
    done
    echo quit
} | RAVENMOOR_HOME="$home" "$engine" > "$home/console.txt"
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg), $(( $(date +%s) - start )) s"
[ -f "$result" ] || { echo "no report: see the console output"; tail -20 "$home/console.txt"; exit 1; }
tail -6 "$result"
