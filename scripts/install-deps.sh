#!/usr/bin/env bash
# Installs what the build and the tests need when it is missing (Debian).
# --match: also what `make match` and `make speed` need (the opponent engines and Stockfish),
# which plain builds and CI do without.
set -e
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v g++ >/dev/null || need+=(g++)
[ -e /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
# Endgame tablebases: the Gaviota probing library and Debian's 3-men tables.
[ -e /usr/include/gtb-probe.h ] || need+=(libgaviotatb-dev)
[ -d /usr/share/gaviotatb ] || need+=(gaviotatb)
# The build unpacks the games of the default opening book with xz.
command -v xz >/dev/null || need+=(xz-utils)
# The tests replay the PGN files the engine writes with a real PGN tool.
[ -x /usr/games/pgn-extract ] || command -v pgn-extract >/dev/null || need+=(pgn-extract)
# The end-to-end games run under xboard, headless in a virtual X server, against fairymax.
[ -x /usr/games/xboard ] || command -v xboard >/dev/null || need+=(xboard)
command -v xvfb-run >/dev/null || need+=(xvfb)
command -v xauth >/dev/null || need+=(xauth)
[ -x /usr/games/fairymax ] || command -v fairymax >/dev/null || need+=(fairymax)
# xboard runs a UCI engine through the polyglot adapter (the UCI end-to-end games).
[ -x /usr/games/polyglot ] || command -v polyglot >/dev/null || need+=(polyglot)
# The opponent of the end-to-end draw game relays fairymax through a python3 script, and the
# match script's report is tested with python3.
command -v python3 >/dev/null || need+=(python3)
# The UCI client end-to-end test runs node-uci (installed by the test from the npm registry).
command -v node >/dev/null || need+=(nodejs)
command -v npm >/dev/null || need+=(npm)
# make fuzz: clang with its libFuzzer runtime.
command -v clang++ >/dev/null || need+=(clang)
compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null ||
    need+=(libclang-rt-14-dev)
if [ "${1:-}" = "--match" ]; then
    for engine in sjeng phalanx gnuchess stockfish toga2; do
        [ -x /usr/games/$engine ] || command -v $engine >/dev/null || need+=($engine)
    done
fi
if [ ${#need[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi
