#!/usr/bin/env python3
"""Answer latency: how long the engine takes to answer a move when its clock leaves it nothing to
think with. Two copies of the engine play each other over xboard (or UCI) pipes, both told their
clock holds 0.3 s of a 1 s + 0.01 s game, so every search stops after its first iteration; the
time from the opponent's move line to the answer is what the dialogue itself costs a move: reading
the lines, waking the main loop, setting up the search, writing the answer. At 1 s + 0.01 s all of
it comes out of the 10 ms increment.

    scripts/answer_latency.py [--engine build/ravenmoor] [--protocol xboard|uci] [--ponder]
                              [--plies 120]
    make latency                # xboard with and without pondering, then UCI

Prints the median, the 90th percentile and the largest answer time over the plies played.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CLOCK_CS = 30  # below the short-clock reserve: the first iteration is all a move gets


class Engine:
    def __init__(self, program, protocol, ponder):
        self.home = tempfile.mkdtemp(prefix="ravenmoor_latency.")
        self.protocol = protocol
        self.proc = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1,
                                     env=dict(os.environ, RAVENMOOR_HOME=self.home))
        if protocol == "xboard":
            self.send("xboard", "protover 2")
            self.wait_for("feature done=1")
            self.send("new", "level 0 0:01 0.01", "hard" if ponder else "easy", "force")
        else:
            self.send("uci")
            self.wait_for("uciok")
            self.send("ucinewgame", "isready")
            self.wait_for("readyok")

    def send(self, *lines):
        for line in lines:
            self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def wait_for(self, *prefixes):
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("the engine ended")
            if line.startswith(prefixes):
                return line

    def close(self):
        try:
            self.send("quit")
            self.proc.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            self.proc.kill()
        shutil.rmtree(self.home, ignore_errors=True)


def play(args):
    engines = [Engine(args.engine, args.protocol, args.ponder) for _ in range(2)]
    moves, times = [], []
    try:
        for ply in range(args.plies):
            engine = engines[ply % 2]
            start = time.perf_counter()
            if args.protocol == "xboard":
                engine.send("time %d" % CLOCK_CS, "otim %d" % CLOCK_CS)
                if moves:
                    engine.send(moves[-1])
                if ply < 2:
                    engine.send("go")
                line = engine.wait_for("move ", "1-0", "0-1", "1/2-1/2", "Error", "Illegal")
                if not line.startswith("move "):
                    break
            else:
                clock = CLOCK_CS * 10
                engine.send("position startpos" + (" moves " + " ".join(moves) if moves else ""),
                            "go wtime %d btime %d winc 10 binc 10" % (clock, clock))
                line = engine.wait_for("bestmove ")
                if line.split()[1] == "0000":
                    break
            times.append(time.perf_counter() - start)
            moves.append(line.split()[1])
    finally:
        for engine in engines:
            engine.close()
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", default=os.path.join(ROOT, "build", "ravenmoor"))
    parser.add_argument("--protocol", choices=["xboard", "uci"], default="xboard")
    parser.add_argument("--ponder", action="store_true",
                        help="xboard only: pondering on (hard), the move arrives during a search")
    parser.add_argument("--plies", type=int, default=120)
    args = parser.parse_args()
    if args.ponder and args.protocol == "uci":
        sys.exit("--ponder: a UCI GUI decides when the engine ponders; measure it under xboard")
    if not os.access(args.engine, os.X_OK):
        sys.exit("no engine at %s (make all builds it)" % args.engine)
    times = sorted(play(args))
    if not times:
        sys.exit("no move was answered")
    ms = [t * 1000 for t in times]
    print("%s, pondering %s: %d answers, median %.2f ms, 90th percentile %.2f ms, largest %.2f ms"
          % (args.protocol, "on" if args.ponder else "off", len(ms), statistics.median(ms),
             ms[len(ms) * 9 // 10], ms[-1]))
    print("load average of the machine: %.1f %.1f %.1f" % os.getloadavg())


if __name__ == "__main__":
    main()
