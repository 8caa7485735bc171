#!/usr/bin/env python3
"""Compares the speed of several builds of the engine that must search alike (a plain, a native,
a profile-guided build...): each searches the positions of an EPD file to a fixed depth through
UCI, the builds in turn on every position (the first changing from position to position), for a
few rounds. Every search must count the same nodes in every build. For each build the median of
its per-search speed relative to the first build is printed, by processor time.

    scripts/compare_builds.py BASELINE OTHER... [--depth 7] [--rounds 3] [--epd data/bk.epd]
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from speed_ratio import ROOT, UciEngine  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--depth", type=int, default=7)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--epd", default=os.path.join(ROOT, "data", "bk.epd"))
    args = parser.parse_args()
    with open(args.epd) as f:
        fens = [" ".join(line.split()[:4]) + " 0 1" for line in f if line.strip()]

    homes = [tempfile.mkdtemp(prefix="ravenmoor_compare.") for _ in args.programs]
    for home in homes:
        # An empty start-up profile: every build searches with the built-in values, whatever
        # profile lies beside it.
        open(os.path.join(home, "Ravenmoor.cfg"), "w").close()
    engines = [UciEngine(p, [os.path.abspath(p)], env=dict(os.environ, RAVENMOOR_HOME=h))
               for p, h in zip(args.programs, homes)]
    for engine in engines:
        engine.send("setoption name OwnBook value false")  # the search must answer, not the book
    ratios = [[] for _ in engines]
    cpu = [0.0 for _ in engines]
    nodes_total = 0
    turn = 0
    for _ in range(args.rounds):
        for fen in fens:
            order = list(range(len(engines)))
            order = order[turn % len(order):] + order[: turn % len(order)]
            turn += 1
            result = {}
            for i in order:
                result[i] = engines[i].search_depth(fen, args.depth)
                cpu[i] += result[i][1]
            if len({n for n, _ in result.values()}) != 1:
                sys.exit("the builds searched differently on %s: %s"
                         % (fen, [result[i][0] for i in range(len(engines))]))
            nodes_total += result[0][0]
            for i in range(len(engines)):
                # Speed relative to the baseline: its processor time over this build's.
                ratios[i].append(max(result[0][1], 0.01) / max(result[i][1], 0.01))
    for engine in engines:
        engine.close()
    for home in homes:
        shutil.rmtree(home, ignore_errors=True)
    print("%d searches at depth %d, %d nodes each round in every build (the same in all)"
          % (len(fens) * args.rounds, args.depth, nodes_total // args.rounds))
    for i, program in enumerate(args.programs):
        print("%-45s processor %7.2f s  %8.0f nodes/s  median speed vs first %.3f  (total %.3f)"
              % (program, cpu[i], nodes_total / cpu[i], statistics.median(ratios[i]), cpu[0] / cpu[i]))


if __name__ == "__main__":
    main()
