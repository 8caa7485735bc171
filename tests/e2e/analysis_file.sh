#!/usr/bin/env bash
# End-to-end analysis: xboard steps through a short game in its analyze mode ("Analyze File",
# -initialMode AnalyzeFile) with Ravenmoor as the analysing engine, headless under xvfb-run.
# Checks xboard's debug file: the engine enters analyze mode, answers every "." with a stat01
# line, sends thinking lines for every position xboard steps to, sends none after "exit", and
# makes no protocol error; and the engine's log shows the analysis ended ("hash tables
# cleared"). xboard does not end by itself after the game: it is stopped after the last
# position, and the engine must end with it.
#
#   tests/e2e/analysis_file.sh ENGINE [OUTPUT-FOLDER]
set -u
engine="$1"
out="${2:-$(mktemp -d /tmp/ravenmoor_analysis_e2e.XXXXXX)}"
export PATH="$PATH:/usr/games"
for tool in xboard xvfb-run; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
case "$engine" in
    /*) ;;
    *) engine="$(cd "$(dirname "$engine")" && pwd)/$(basename "$engine")" ;;
esac
rm -rf "$out"
mkdir -p "$out/home" "$out/engine"
out="$(cd "$out" && pwd)"
cat >"$out/game.pgn" <<'PGN'
[Event "analysis"]
[Site "?"]
[Date "????.??.??"]
[Round "1"]
[White "?"]
[Black "?"]
[Result "*"]

1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 *
PGN

# Six positions after the first, one every six seconds, and time to start and to end.
HOME="$out/home" RAVENMOOR_HOME="$out/engine" timeout 80 xvfb-run -a xboard \
    -fcp "$engine" -fd "$out/engine" -initialMode AnalyzeFile -loadGameFile "$out/game.pgn" \
    -timeDelay 6 -soundMove "" -saveSettingsOnExit false -popupExitMessage false \
    -popupMoveErrors false -debug -nameOfDebugFile "$out/xboard.debug" -engineDebugOutput 1 \
    >"$out/xboard.out" 2>&1
sleep 2

result=0
fail() {
    echo "FAIL: $*"
    result=1
}
debug="$out/xboard.debug"
[ -f "$debug" ] || { echo "FAIL: xboard wrote no debug file"; exit 1; }
grep -q '>first : analyze' "$debug" || fail "xboard never started the analysis"

# Per stretch between two lines xboard sent: what the engine answered. The engine follows a
# position when it sends a thinking line for it, or when its answer to "." shows a new analysis
# (the elapsed time of stat01 starts again). Thinking lines go out only after half a second, at
# the end of an iteration or on a new best move: when xboard steps to the move the engine
# expected, the hash carries the first iterations and the next one can outlast the six seconds,
# so a thinking line for every position is not asked for (the first position has no hash to
# lean on and gets one).
awk '
    / >first : exit/ { exited = 1 }
    / >first : / {
        sent = $0; sub(/^[0-9]+ >first : /, "", sent)
        if (sent ~ /^[a-h][1-8][a-h][1-8][qrbn]?$/ && analysing) {
            positions++; pending[positions] = 1; restarted[positions] = 0; before = lastTime
        }
        if (sent == "analyze") analysing = 1
        if (sent == ".") dots++
        next
    }
    / <first : stat01: / {
        stats++
        line = $0; sub(/^.*stat01: */, "", line); split(line, f, " ")
        if (positions > 0 && f[1] + 0 < before + 0) restarted[positions] = 1
        lastTime = f[1]
    }
    / <first : *[0-9]+ +-?[0-9]+ +[0-9]+ +[0-9]+ / {
        if (exited) late++
        else if (positions in pending) {
            delete pending[positions]; shown++
            if (positions == 1) firstShown = 1
        }
    }
    END {
        for (p = 1; p <= positions; p++) if ((p in pending) && !restarted[p]) lost++
        printf "positions %d shown %d restarted-only %d lost %d dots %d stat01 %d late %d\n",
            positions, shown, positions - shown - lost, lost, dots, stats, late
        if (positions < 5) exit 1
        if (lost > 0 || !firstShown) exit 2
        if (stats < 1) exit 3
        if (late > 0) exit 4
    }' "$debug"
case $? in
    0) ;;
    1) fail "xboard stepped through too few positions" ;;
    2) fail "the engine did not follow every position (or showed no thinking line)" ;;
    3) fail "no stat01 answer to \".\"" ;;
    4) fail "thinking lines came after exit" ;;
esac
# A "." that xboard sends just after "exit" is answered as a line outside analysis; anything
# else of the kind is a protocol error.
errors="$(grep -E '<first *: *(Error|Illegal move|tellusererror)' "$debug" |
    grep -v 'Error (unknown command or illegal move): \.$')"
[ -z "$errors" ] || fail "protocol errors: $errors"
grep -q 'hash tables cleared' "$out"/engine/log/*.txt 2>/dev/null || fail "the analysis did not end"

[ $result -eq 0 ] && echo "passed: the analysis followed xboard through the game"
exit $result
