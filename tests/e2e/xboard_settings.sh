#!/usr/bin/env bash
# End-to-end settings and mate scores: xboard (headless, under xvfb-run) starts Ravenmoor with
# engine options of its own (-firstOptions, as a user's saved dialog settings are sent) and
# steps through a short game in its analyze mode ("Analyze File") that reaches a mate in one.
# Checks xboard's debug file and the engine's log: xboard accepts the memory, smp and egt
# features and the option features; the options it sends reach the engine's settings; MEMORY
# sizes the hash tables and CORES is taken; the mate in one is posted as 100001 (the protocol's
# 100000 + N, never the engine's own 31998); no protocol error. xboard does not end by itself
# after the game: it is stopped after the last position, and the engine ends with it.
#
#   tests/e2e/xboard_settings.sh ENGINE [OUTPUT-FOLDER]
set -u
engine="$1"
out="${2:-$(mktemp -d /tmp/ravenmoor_settings_e2e.XXXXXX)}"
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
# Black to move in the scholar's mate; after 3...Nf6 White mates with Qxf7.
cat >"$out/game.pgn" <<'PGN'
[Event "settings"]
[Site "?"]
[Date "????.??.??"]
[Round "1"]
[White "?"]
[Black "?"]
[Result "1-0"]
[SetUp "1"]
[FEN "r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 3 3"]

3... Nf6 4. Qxf7# 1-0
PGN
tables=()
[ -d /usr/share/gaviotatb ] && tables=(-egtFormats "gaviota:/usr/share/gaviotatb")

# Two positions two seconds apart (xboard plays the first move before "analyze"), and time to
# start and to end.
HOME="$out/home" RAVENMOOR_HOME="$out/engine" timeout 10 xvfb-run -a xboard \
    -fcp "$engine" -fd "$out/engine" -initialMode AnalyzeFile -loadGameFile "$out/game.pgn" \
    -timeDelay 2 -firstOptions "Offer draw=1,Resign count=7,Tablebase cache (MB)=4,Limit strength=1,Strength (Elo)=1700" \
    -defaultHashSize 32 "${tables[@]}" \
    -soundMove "" -saveSettingsOnExit false -popupExitMessage false -popupMoveErrors false \
    -debug -nameOfDebugFile "$out/xboard.debug" -engineDebugOutput 1 >"$out/xboard.out" 2>&1
sleep 1

result=0
fail() {
    echo "FAIL: $*"
    result=1
}
debug="$out/xboard.debug"
[ -f "$debug" ] || { echo "FAIL: xboard wrote no debug file"; exit 1; }
log="$(cat "$out"/engine/log/*.txt 2>/dev/null)"
[ -n "$log" ] || fail "the engine wrote no log"

for feature in memory smp egt; do
    grep -q ">first : accepted $feature\$" "$debug" || fail "xboard did not accept feature $feature"
done
options="$(grep -c '>first : accepted option$' "$debug")"
[ "$options" -ge 3 ] || fail "xboard accepted $options option features"

# The options as xboard sends them, and what the engine made of them.
while IFS='|' read -r sent confirmed; do
    grep -qF ">first : option $sent" "$debug" || fail "xboard did not send option $sent"
    grep -qF "$confirmed" <<<"$log" || fail "option $sent: no \"$confirmed\" in the engine's log"
done <<'OPTIONS'
Offer draw=1|offer draw enabled
Resign count=7|resign count changed from 3 to 7
Tablebase cache (MB)=4|table base cache size changed from 1 to 4
Limit strength=1|strength limit enabled (about 1500 Elo)
Strength (Elo)=1700|strength limit changed from 1500 to 1700 Elo
OPTIONS
memory="$(sed -n 's/^.*>first : memory \([0-9]*\)$/\1/p' "$debug" | head -1)"
[ -n "$memory" ] || fail "xboard sent no memory command"
grep -q "^memory $memory MB: [0-9]* MB hash table, [0-9]* MB pawn hash table" <<<"$log" ||
    fail "MEMORY $memory did not size the tables"
grep -q '^cores allowed: ' <<<"$log" || fail "CORES was not taken"
if [ ${#tables[@]} -gt 0 ]; then
    grep -q '>first : egtpath gaviota /usr/share/gaviotatb$' "$debug" || fail "no egtpath sent"
    grep -q '^new table base path: "/usr/share/gaviotatb"$' <<<"$log" ||
        fail "EGTPATH did not set the tablebase folder"
fi

# The thinking lines after 3...Nf6: the mate in one, in the protocol's form.
mates="$(awk '
    / >first : g8f6$/ { after = 1 }
    / >first : h5f7$/ { after = 0 }
    after && / <first : *[0-9]+ +100001 +[0-9]+ +[0-9]+ / { n++ }
    END { print n + 0 }' "$debug")"
[ "$mates" -ge 1 ] || fail "no thinking line posted the mate in one as 100001"
grep -qE '<first : *[0-9]+ +-?3[01][0-9]{3} ' "$debug" && fail "a mate went out on the engine's own scale"

# A "." that xboard sends just after "exit" is answered as a line outside analysis; anything
# else of the kind is a protocol error.
errors="$(grep -E '<first *: *(Error|Illegal move|tellusererror)' "$debug" |
    grep -v 'Error (unknown command or illegal move): \.$')"
[ -z "$errors" ] || fail "protocol errors: $errors"

[ $result -eq 0 ] && echo "passed: xboard's settings reached the engine and the mate read 100001"
exit $result
