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
echo "fanalyze epd $suite $level" | RAVENMOOR_HOME="$home" "$engine" > "$home/console.txt"
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg), $(( $(date +%s) - start )) s"
result="$home/analyze/result_${suite%%.*}.txt"
[ -f "$result" ] || { echo "no report: see the console output"; tail -20 "$home/console.txt"; exit 1; }
tail -6 "$result"
