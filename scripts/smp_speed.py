#!/usr/bin/env python3
"""Speed of the search on two threads against one: the six middlegames of bench/bench.in, each
searched from empty tables to a fixed depth under UCI, one at a time, first on one thread, then on
two. Prints per position the nodes per second and the time to the depth of both, their ratios and
the medians.

    taskset -c 12-13 python3 scripts/smp_speed.py [--engine build/ravenmoor] [--depth 13] [--threads 2]
"""
import argparse
import os
import re
import statistics
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def middlegames(path, count):
    fens, group = [], None
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if line.startswith(";"):
            group = line[1:].strip()
        elif line and group == "middlegame":
            fens.append(line)
    return fens[:count]


def search(engine, fen, depth, threads):
    script = ("uci\nsetoption name OwnBook value false\nsetoption name Hash value 64\n"
              "setoption name Threads value %d\nucinewgame\nisready\nposition fen %s\ngo depth %d\n"
              % (threads, fen, depth))
    proc = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    proc.stdin.write(script)
    proc.stdin.flush()
    last = None
    for line in proc.stdout:
        if line.startswith("info depth %d " % depth) and " nodes " in line:
            last = line
        if line.startswith("bestmove"):
            break
    proc.stdin.write("quit\n")
    proc.stdin.close()
    proc.wait()
    time_ms = int(re.search(r" time (\d+)", last).group(1))
    nodes = int(re.search(r" nodes (\d+)", last).group(1))
    return max(time_ms, 1), nodes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", default=os.path.join(ROOT, "build", "ravenmoor"))
    parser.add_argument("--depth", type=int, default=13)
    parser.add_argument("--threads", type=int, default=2)
    args = parser.parse_args()
    nps_ratios, time_ratios = [], []
    for fen in middlegames(os.path.join(ROOT, "bench", "bench.in"), 6):
        t1, n1 = search(args.engine, fen, args.depth, 1)
        t2, n2 = search(args.engine, fen, args.depth, args.threads)
        nps1, nps2 = n1 * 1000 / t1, n2 * 1000 / t2
        nps_ratios.append(nps2 / nps1)
        time_ratios.append(t1 / t2)
        print("%-70s 1: %6d ms %9.0f nps  %d: %6d ms %9.0f nps  nps x%.2f  time x%.2f"
              % (fen[:70], t1, nps1, args.threads, t2, nps2, nps2 / nps1, t1 / t2), flush=True)
    print("median: nodes per second x%.2f, time to depth %d x%.2f faster"
          % (statistics.median(nps_ratios), args.depth, statistics.median(time_ratios)))


if __name__ == "__main__":
    main()
