#!/usr/bin/env bash
# Plays a match between two xboard engines under xboard itself (headless, under xvfb-run), then
# checks the PGN file xboard writes: every game must end by mate, a rule draw, resignation or
# adjudication, never by an illegal move, a crash, a protocol error or a loss on time of the
# engine under test (the first engine; an opponent that loses on time is its own affair). Prints
# the score of the first engine and, for longer matches, the Elo difference with its 95% margin.
#
#   tests/e2e/xboard_match.sh --engine build/ravenmoor --games 2 --tc 0:15 --mps 40
#   tests/e2e/xboard_match.sh --engine build/ravenmoor --games 40 --tc 0:10 --inc 0.1
#   tests/e2e/xboard_match.sh --engine build/ravenmoor --uci --games 2 --tc 0:05 --inc 0.1
#     (--uci: the first engine speaks UCI; xboard runs it through its adapter, polyglot)
#   tests/e2e/xboard_match.sh --engine build/ravenmoor --ponder --games 2 --tc 0:05 --inc 0.1
#     (--ponder: both engines think on the opponent's time)
#   --fen FEN starts every game from the position, --engine-ini FILE gives the first engine
#   that settings file, --engine-profile FILE that engine profile (its Ravenmoor.cfg),
#   --second-odds N divides the opponent's time by N
#
# Exit code 0 when every game ended soundly, 1 otherwise, 77 when xboard, xvfb-run or the
# opponent is not installed (ctest reports the test as skipped).
set -uo pipefail

engine=""
opponent="fairymax"
games=2
tc="0:05"
inc=""
mps=""
out=""
max_moves=0
loss_threshold=0
timeout_s=0
pause_ms=500
uci=0
ponder=false
fen=""
engine_ini=""
engine_profile=""
second_odds=1

usage() {
    sed -n '2,14p' "$0" >&2
    echo "options: --engine CMD --opponent CMD --games N --tc MIN[:SEC] --inc SEC --mps MOVES" >&2
    echo "         --out DIR --max-moves N (draw adjudication) --timeout SEC" >&2
    echo "         --loss-threshold CP (loss adjudication when both engines agree)" >&2
    echo "         --uci (the first engine speaks UCI, through polyglot)" >&2
    echo "         --ponder --fen FEN --engine-ini FILE --engine-profile FILE --second-odds N" >&2
    exit 2
}

while [ $# -gt 0 ]; do
    case "$1" in
        --engine) engine="$2"; shift 2 ;;
        --opponent) opponent="$2"; shift 2 ;;
        --games) games="$2"; shift 2 ;;
        --tc) tc="$2"; shift 2 ;;
        --inc) inc="$2"; shift 2 ;;
        --mps) mps="$2"; shift 2 ;;
        --out) out="$2"; shift 2 ;;
        --max-moves) max_moves="$2"; shift 2 ;;
        --loss-threshold) loss_threshold="$2"; shift 2 ;;
        --timeout) timeout_s="$2"; shift 2 ;;
        --uci) uci=1; shift ;;
        --ponder) ponder=true; shift ;;
        --fen) fen="$2"; shift 2 ;;
        --engine-ini) engine_ini="$2"; shift 2 ;;
        --engine-profile) engine_profile="$2"; shift 2 ;;
        --second-odds) second_odds="$2"; shift 2 ;;
        *) usage ;;
    esac
done
[ -n "$engine" ] || usage

export PATH="$PATH:/usr/games"
for tool in xboard xvfb-run; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
        exit 77
    fi
done
if [ "$uci" -eq 1 ] && ! command -v polyglot >/dev/null; then
    echo "SKIP: polyglot is not installed (scripts/install-deps.sh installs it)"
    exit 77
fi
if ! command -v "${opponent%% *}" >/dev/null; then
    echo "SKIP: the opponent ${opponent%% *} is not installed"
    exit 77
fi
case "$engine" in
    /*) ;;
    */*) engine="$(cd "$(dirname "$engine")" && pwd)/$(basename "$engine")" ;;
esac

[ -n "$out" ] || out="$(mktemp -d /tmp/xboard_match.XXXXXX)"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -f "$out/games.pgn" "$out/xboard.debug"
mkdir -p "$out/home" "$out/engine"
[ -n "$engine_ini" ] && cp "$engine_ini" "$out/engine/ravenmoor.ini"
[ -n "$engine_profile" ] && cp "$engine_profile" "$out/engine/Ravenmoor.cfg"
# Each estimated game takes at most about 2 * (base + 120 moves * increment) seconds.
if [ "$timeout_s" -eq 0 ]; then
    timeout_s=$(awk -v g="$games" -v tc="$tc" -v inc="${inc:-0}" -v mps="${mps:-0}" 'BEGIN {
        n = split(tc, p, ":"); base = (n == 2) ? p[1] * 60 + p[2] : p[1] * 60;
        per = (mps > 0) ? base * (150 / mps) : base + 150 * inc;
        printf "%d", g * (2 * per + 20) + 60 }')
fi

# The opponent runs with a fixed address-space layout: see scripts/fixed_layout.sh.
fixed_layout="$(cd "$(dirname "$0")/../../scripts" && pwd)/fixed_layout.sh"
args=(-fcp "$engine" -fd "$out/engine" -scp "$fixed_layout $opponent" -sd "$out/engine"
      -matchGames "$games" -tc "$tc" -saveGameFile "$out/games.pgn"
      -autoCallFlag true -ponderNextMove "$ponder" -testClaims true -checkMates true
      -materialDraws true -popupExitMessage false -popupMoveErrors false
      -saveSettingsOnExit false -noGUI -matchPause "$pause_ms" -soundMove ""
      -debug -nameOfDebugFile "$out/xboard.debug" -engineDebugOutput 1)
[ -n "$inc" ] && args+=(-inc "$inc")
[ "$uci" -eq 1 ] && args+=(-fUCI)
[ -n "$mps" ] && args+=(-mps "$mps")
if [ -n "$fen" ]; then
    echo "$fen" >"$out/start.fen"
    args+=(-loadPositionFile "$out/start.fen")
fi
[ "$second_odds" != 1 ] && args+=(-secondTimeOdds "$second_odds")
[ "$max_moves" -gt 0 ] && args+=(-adjudicateDrawMoves "$max_moves")
[ "$loss_threshold" -gt 0 ] && args+=(-adjudicateLossThreshold "-$loss_threshold")

echo "xboard match: $engine$([ "$uci" -eq 1 ] && echo " (UCI)") vs $opponent, $games games, tc $tc${mps:+ mps $mps}${inc:+ inc $inc}, in $out"
# A private home keeps the user's xboard settings out, and RAVENMOOR_HOME keeps the engine's
# log and settings files inside the output folder.
HOME="$out/home" RAVENMOOR_HOME="$out/engine" \
    timeout "$timeout_s" xvfb-run -a xboard "${args[@]}" >"$out/xboard.out" 2>&1
status=$?
if [ $status -ne 0 ]; then
    echo "FAIL: xboard ended with status $status (124: the match took more than ${timeout_s}s)"
    tail -5 "$out/xboard.out"
fi

# One line per game: number|result|white|black|final comment.
summary="$(awk '
    function flush() {
        if (!ingame) return
        comment = ""
        if (match(moves, /\{[^}]*\}[ ]*(1-0|0-1|1\/2-1\/2|\*)[ ]*$/)) {
            comment = substr(moves, RSTART, RLENGTH)
            sub(/^\{/, "", comment); sub(/\}.*$/, "", comment)
        }
        printf "%d|%s|%s|%s|%s\n", ++n, result, white, black, comment
        ingame = 0
    }
    /^\[Event / { flush(); ingame = 1; moves = ""; result = ""; white = ""; black = "" }
    /^\[Result "/ { result = $0; sub(/^\[Result "/, "", result); sub(/"\].*$/, "", result) }
    /^\[White "/ { white = $0; sub(/^\[White "/, "", white); sub(/"\].*$/, "", white) }
    /^\[Black "/ { black = $0; sub(/^\[Black "/, "", black); sub(/"\].*$/, "", black) }
    /^\[/ { next }
    { moves = moves " " $0 }
    END { flush() }' "$out/games.pgn" 2>/dev/null)"

failures=0
played=0
wins=0; draws=0; losses=0
while IFS='|' read -r number result white black comment; do
    [ -n "$number" ] || continue
    played=$((played + 1))
    verdict="ok"
    lower="$(echo "$comment" | tr 'A-Z' 'a-z')"
    case "$result" in
        1-0|0-1|1/2-1/2) ;;
        *) verdict="unfinished game" ;;
    esac
    # xboard alternates colours: the first engine has White in the odd games.
    if [ $((number % 2)) -eq 1 ]; then mine="1-0"; theirs="0-1"; else mine="0-1"; theirs="1-0"; fi
    if [ "$verdict" = ok ]; then
        if echo "$lower" | grep -q 'on time' && [ "$result" = "$mine" ]; then
            verdict="ok (the opponent lost on time)"
        elif echo "$lower" | grep -q 'false .*claim' && [ "$result" = "$mine" ]; then
            verdict="ok (the opponent's false claim)"
        elif echo "$lower" | grep -Eq 'time|flag|illegal|crash|disconnect|forfeit|error|exit|terminat|false|abort|protocol'; then
            verdict="bad ending"
        elif ! echo "$lower" | grep -Eq 'mate|stalemate|repetition|50|fifty|insufficient|material|resign|adjudicat|draw'; then
            verdict="unknown ending"
        fi
    fi
    case "$verdict" in
        ok*) ;;
        *) failures=$((failures + 1)) ;;
    esac
    case "$result" in
        "$mine") wins=$((wins + 1)) ;;
        "$theirs") losses=$((losses + 1)) ;;
        1/2-1/2) draws=$((draws + 1)) ;;
    esac
    printf 'game %2d: %-8s %-22s - %-22s {%s} %s\n' "$number" "$result" "$white" "$black" "$comment" "$verdict"
done <<<"$summary"

if [ "$played" -ne "$games" ]; then
    echo "FAIL: $played of $games games were saved"
    failures=$((failures + 1))
fi
# Protocol errors of the engine under test (the first engine): error replies to what xboard
# sent, refused moves, or complaints it sent to the user.
if grep -Eq '<first *: *(Error|Illegal move|tellusererror)' "$out/xboard.debug" 2>/dev/null; then
    echo "FAIL: protocol errors in the dialogue:"
    grep -E '<first *: *(Error|Illegal move|tellusererror)' "$out/xboard.debug" | head -10
    failures=$((failures + 1))
fi

echo "first engine: +$wins =$draws -$losses of $played"
if [ "$played" -gt 0 ]; then
    awk -v w="$wins" -v d="$draws" -v l="$losses" 'BEGIN {
        n = w + d + l; s = (w + d / 2) / n
        var = (w * (1 - s) ^ 2 + d * (0.5 - s) ^ 2 + l * (0 - s) ^ 2) / n
        se = sqrt(var / n)
        printf "score %.1f%%", 100 * s
        if (s > 0 && s < 1) {
            elo = -400 * log(1 / s - 1) / log(10)
            lo = s - 1.96 * se; hi = s + 1.96 * se
            if (lo <= 0) lo = 0.0001; if (hi >= 1) hi = 0.9999
            elo_lo = -400 * log(1 / lo - 1) / log(10); elo_hi = -400 * log(1 / hi - 1) / log(10)
            printf ", Elo difference %+.0f (95%%: %+.0f .. %+.0f, +/- %.0f)", elo, elo_lo, elo_hi, (elo_hi - elo_lo) / 2
        }
        printf "\n" }'
fi

if [ $status -ne 0 ] || [ $failures -gt 0 ]; then
    echo "FAILED ($failures problem(s)); PGN, xboard debug file and engine log are in $out"
    exit 1
fi
echo "passed: $played games ended soundly"
exit 0
