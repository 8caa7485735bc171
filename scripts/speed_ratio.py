#!/usr/bin/env python3
"""Speed ratio: Ravenmoor's nodes per second against Stockfish's (Debian's stockfish, one thread,
16 MB hash) on ten varied middlegame positions, a fixed time per position (default 2 s). Both
engines run through UCI ("go movetime"), side by side in one run: position by position in turn,
the one that starts changing every position, so a change in the machine's load falls on both.

The figure is the median over the positions of Ravenmoor's nodes per second divided by
Stockfish's. Nodes per second are counted per second of each engine's own processor time (read
from /proc), which a shared machine disturbs far less than the clock on the wall; the ratio by
wall-clock time is printed beside it.

    scripts/speed_ratio.py [--engine build/ravenmoor] [--seconds 2] [--positions 10]
                           [--profile FILE]

--profile FILE puts FILE in the engine's program folder as its start-up profile (Ravenmoor.cfg),
so that the speed with one addition switched, or with the tuned values, can be measured; without
it the program folder is empty and the engine runs with its built-in values.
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
os.environ["PATH"] = os.environ.get("PATH", "") + os.pathsep + "/usr/games"
TICKS = os.sysconf("SC_CLK_TCK")

# Middlegames of every kind: open and closed centres, opposite castling, piece play and pawn
# chains, with both sides to move.
POSITIONS = [
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "2q1rr1k/3bbnnp/p2p1pp1/2pPp3/PpP1P1P1/1P2BNNP/2BQ1PRK/7R b - - 0 1",
    "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1",
    "2kr1bnr/pbpq4/2n1pp2/3p3p/3P1P1B/2N2N1Q/PPP3PP/2KR1B1R w - - 0 1",
    "2r1nrk1/p2q1ppp/bp1p4/n1pPp3/P1P1P3/2PBB1N1/4QPPP/R4RK1 w - - 0 1",
    "r2q1rk1/1ppnbppp/p2p1nb1/3Pp3/2P1P1P1/2N2N1P/PPB1QP2/R1B2RK1 b - - 0 1",
    "r1bq1rk1/pp2ppbp/2np2p1/2n5/P3PP2/N1P2N2/1PB3PP/R1B1QRK1 b - - 0 1",
    "r2qnrnk/p2b2b1/1p1p2pp/2pPpp2/1PP1P3/PRNBB3/3QNPPP/5RK1 w - - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r1bqk2r/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQK2R w KQkq - 0 7",
]


class UciEngine:
    def __init__(self, name, command, env=None):
        self.name = name
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, bufsize=1, env=env)
        self.send("uci")
        self.wait_for("uciok")

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def wait_for(self, word):
        lines = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                sys.exit("speed_ratio: %s ended unexpectedly" % self.name)
            lines.append(line)
            if line.split()[:1] == [word]:
                return lines

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICKS  # utime + stime

    def search(self, fen, milliseconds):
        """(nodes, wall seconds, processor seconds) of one timed search from fresh tables."""
        self.send("ucinewgame")
        self.send("position fen " + fen)
        self.send("isready")
        self.wait_for("readyok")
        cpu, wall = self.cpu_seconds(), time.monotonic()
        self.send("go movetime %d" % milliseconds)
        lines = self.wait_for("bestmove")
        wall, cpu = time.monotonic() - wall, self.cpu_seconds() - cpu
        nodes = 0
        for line in lines:
            words = line.split()
            if words[:1] == ["info"] and "nodes" in words:
                nodes = int(words[words.index("nodes") + 1])
        return nodes, wall, cpu

    def search_depth(self, fen, depth):
        """(nodes, processor seconds) of one search to a fixed depth."""
        self.send("ucinewgame")
        self.send("position fen " + fen)
        self.send("isready")
        self.wait_for("readyok")
        cpu = self.cpu_seconds()
        self.send("go depth %d" % depth)
        lines = self.wait_for("bestmove")
        cpu = self.cpu_seconds() - cpu
        nodes = 0
        for line in lines:
            words = line.split()
            if words[:1] == ["info"] and "nodes" in words:
                nodes = int(words[words.index("nodes") + 1])
        return nodes, cpu

    def close(self):
        self.send("quit")
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--engine", default=os.path.join(ROOT, "build", "ravenmoor"))
    parser.add_argument("--seconds", type=float, default=2.0)
    parser.add_argument("--positions", type=int, default=len(POSITIONS))
    parser.add_argument("--profile", help="engine profile to start Ravenmoor with")
    args = parser.parse_args()
    if args.profile and not os.path.isfile(args.profile):
        sys.exit("speed_ratio: no profile file %s" % args.profile)
    if not shutil.which("stockfish"):
        sys.exit("speed_ratio: stockfish is not installed (scripts/install-deps.sh --match installs it)")

    home = tempfile.mkdtemp(prefix="ravenmoor_speed.")
    if args.profile:
        shutil.copyfile(args.profile, os.path.join(home, "Ravenmoor.cfg"))
    ours = UciEngine("Ravenmoor", [os.path.abspath(args.engine)],
                     env=dict(os.environ, RAVENMOOR_HOME=home))
    theirs = UciEngine("Stockfish", ["stockfish"])
    for engine in (ours, theirs):
        engine.send("setoption name Hash value 16")
    ours.send("setoption name OwnBook value false")  # the search must answer, not the book
    theirs.send("setoption name Threads value 1")

    milliseconds = int(args.seconds * 1000)
    print("Nodes per second, Ravenmoor (%s%s) and Stockfish (1 thread, 16 MB), %g s a position"
          % (args.engine, ", profile " + args.profile if args.profile else "", args.seconds))
    print("%3s %12s %12s %12s %12s %8s %8s" % ("pos", "our nodes", "our n/cpu-s", "sf nodes",
                                              "sf n/cpu-s", "ratio", "wall"))
    ratios, wall_ratios = [], []
    totals = {"ours": [0, 0.0, 0.0], "theirs": [0, 0.0, 0.0]}
    for number, fen in enumerate(POSITIONS[: args.positions], 1):
        order = [("ours", ours), ("theirs", theirs)]
        if number % 2 == 0:
            order.reverse()
        result = {}
        for key, engine in order:
            result[key] = engine.search(fen, milliseconds)
            for i in range(3):
                totals[key][i] += result[key][i]
        (n1, w1, c1), (n2, w2, c2) = result["ours"], result["theirs"]
        ratio = (n1 / max(c1, 1e-3)) / (n2 / max(c2, 1e-3))
        wall_ratio = (n1 / w1) / (n2 / w2)
        ratios.append(ratio)
        wall_ratios.append(wall_ratio)
        print("%3d %12d %12.0f %12d %12.0f %8.2f %8.2f" % (number, n1, n1 / max(c1, 1e-3), n2,
                                                      n2 / max(c2, 1e-3), ratio, wall_ratio))
    ours.close()
    theirs.close()
    shutil.rmtree(home, ignore_errors=True)
    print("median speed ratio (Ravenmoor / Stockfish nodes per second): %.2f "
          "(by processor time; by wall-clock time %.2f)"
          % (statistics.median(ratios), statistics.median(wall_ratios)))


if __name__ == "__main__":
    main()
