#!/usr/bin/env bash
# Builds the release engine that `make run` starts, in its own folder (build-release/), apart
# from the test build: with profile-guided optimisation (gcc -fprofile-generate, a training run,
# -fprofile-use) and, on request, for the processor of this machine (-march=native).
#
# The training run is scripts/search_run.sh: the Bratko-Kopec positions searched to depth 8
# through UCI. The optimised engine then runs the same searches again and must count the very
# same nodes as the instrumented one, so the profile can make the engine faster but never make it
# search differently. Whenever a step fails (no -march=native, a failed training run, a count
# that differs), the plain optimised engine is built instead, with a warning.
#
#   scripts/build-release.sh          environment: RELEASE_BUILD (folder, default build-release),
#                                     NATIVE=1 (-march=native), PGO=1 (with the profile), JOBS
#
# Measured with scripts/compare_builds.py (paired runs, depth 8 on data/bk.epd): after the speed
# work of issue 11 the profile lost about 5% in nodes per second and -march=native about 2%
# (AMD Zen 3), so the default is the plain optimised engine; PGO=1 and NATIVE=1 remain.
#
# Nothing is rebuilt while the sources, the options and the compiler stay the same.
set -u
cd "$(dirname "$0")/.."
dir="${RELEASE_BUILD:-build-release}"
native="${NATIVE:-0}"
pgo="${PGO:-0}"
jobs="${JOBS:-2}"
depth=8

key="$( {
    g++ --version | head -1
    echo "native=$native pgo=$pgo depth=$depth"
    find src CMakeLists.txt scripts/build-release.sh scripts/search_run.sh cmake/pgo_exit.cpp \
        data/bk.epd -type f |
        LC_ALL=C sort | xargs sha1sum
} | sha1sum | cut -d' ' -f1)"
if [ -x "$dir/ravenmoor" ] && [ "$(cat "$dir/release.stamp" 2>/dev/null)" = "$key" ]; then
    # Same code: what the engine comes with (the default book from the games) may still be due.
    cmake --build "$dir" -j "$jobs" >/dev/null || exit 1
    echo "release engine up to date: $dir/ravenmoor ($(cat "$dir/release.kind"))"
    exit 0
fi
rm -f "$dir/release.stamp"

# configure NATIVE PGO-PASS [TARGET], then build the target: the instrumented engine alone, or
# by default everything a user's engine comes with (the engine and its default opening book).
build() {
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DRAVENMOOR_TESTS=OFF \
        -DRAVENMOOR_BENCH=OFF -DRAVENMOOR_NATIVE="$1" -DRAVENMOOR_PGO="$2" >/dev/null &&
        cmake --build "$dir" ${3:+--target "$3"} -j "$jobs"
}

if [ "$native" = 1 ] && ! echo 'int main() {}' | g++ -march=native -x c++ - -o /dev/null 2>/dev/null; then
    echo "warning: the compiler does not take -march=native; building for the generic processor"
    native=0
fi
[ "$native" = 1 ] && nat=ON || nat=OFF

kind=""
if [ "$pgo" = 1 ]; then
    echo "== profile-guided build, pass 1: the instrumented engine"
    if build "$nat" GENERATE ravenmoor; then
        rm -rf "$dir/pgo-data"
        echo "== training run: scripts/search_run.sh $dir/ravenmoor $depth"
        if scripts/search_run.sh "$dir/ravenmoor" "$depth" >"$dir/pgo-training.txt" &&
            [ -n "$(find "$dir/pgo-data" -name '*.gcda' -print -quit 2>/dev/null)" ]; then
            echo "== profile-guided build, pass 2: the engine compiled with the profile"
            if build "$nat" USE; then
                scripts/search_run.sh "$dir/ravenmoor" "$depth" >"$dir/pgo-check.txt"
                trained="$(tail -1 "$dir/pgo-training.txt")"
                checked="$(tail -1 "$dir/pgo-check.txt")"
                if [ "$trained" = "$checked" ]; then
                    kind="profile-guided"
                    echo "same search as the instrumented engine: $checked"
                else
                    echo "warning: the profile-guided engine searched differently" \
                        "($checked; instrumented: $trained)"
                fi
            fi
        else
            echo "warning: the training run failed (see $dir/pgo-training.txt)"
        fi
    fi
    [ -n "$kind" ] || echo "warning: profile-guided build failed; building the plain optimised engine"
fi
if [ -z "$kind" ]; then
    build "$nat" "" || { [ "$nat" = ON ] && nat=OFF && build OFF ""; } || exit 1
    kind="plain"
fi
[ "$nat" = ON ] && kind="$kind, -march=native"
echo "$kind" >"$dir/release.kind"
echo "$key" >"$dir/release.stamp"
echo "release engine: $dir/ravenmoor ($kind)"
