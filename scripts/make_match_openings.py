#!/usr/bin/env python3
"""Builds data/openings/match.pgn, the fixed opening set of the match script (scripts/match.py).

The candidates are the lichess opening lines of data/openings/*.tsv that are 6 to 10 plies long
(3 to 5 moves), in a fixed pseudo-random order so that the first few dozen cover every ECO
volume. Each candidate's end position is found by playing the line on Ravenmoor (which also
checks every move) and judged by Stockfish at a fixed depth; a line is kept when Stockfish sees
it within --max-cp centipawns of equality, at most two lines per opening family. The order of
the file is the order the match uses its openings, so a match of N games plays the first N/2.

    scripts/make_match_openings.py [--engine build/ravenmoor] [--count 64] [--depth 16]

Running it again with the same data, engine rules and Stockfish version gives the same file.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile

os.environ["PATH"] += os.pathsep + "/usr/games"

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FEN_LINE = re.compile(r"^[1-8pnbrqkPNBRQK/]+ [wb] [KQkq-]+ [a-h1-8-]+ \d+ \d+$")


def candidates():
    lines = []
    seen = set()
    for volume in "abcde":
        with open(os.path.join(ROOT, "data", "openings", volume + ".tsv"), encoding="utf-8") as f:
            next(f)
            for row in f:
                eco, name, pgn = row.rstrip("\n").split("\t")
                sans = [t for t in pgn.split() if not t[0].isdigit()]
                if 6 <= len(sans) <= 10 and tuple(sans) not in seen:
                    seen.add(tuple(sans))
                    lines.append((eco, name, pgn, sans))
    lines.sort(key=lambda line: (line[0], line[2]))
    random.Random(11).shuffle(lines)
    return lines


def end_position(engine, sans):
    """The FEN after the line, played on Ravenmoor; None when it refuses a move."""
    with tempfile.TemporaryDirectory() as home:
        script = "new\nforce\n" + "\n".join(sans) + "\nshow\nquit\n"
        out = subprocess.run([engine], input=script, capture_output=True, text=True,
                             env=dict(os.environ, RAVENMOOR_HOME=home), timeout=30).stdout
    if "Error (" in out:
        return None
    fens = [line.strip() for line in out.splitlines() if FEN_LINE.match(line.strip())]
    return fens[-1] if fens else None


class Stockfish:
    def __init__(self, depth):
        self.depth = depth
        self.proc = subprocess.Popen(["stockfish"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True, bufsize=1)
        self.send("uci")
        self.wait("uciok")
        self.send("setoption name Threads value 1")
        self.send("setoption name Hash value 16")

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def wait(self, word):
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("stockfish ended")
            if line.split() and line.split()[0] == word:
                return line

    def score(self, fen):
        """Centipawns from White's side (mates count as 10000)."""
        self.send("ucinewgame")
        self.send("position fen " + fen)
        self.send("go depth %d" % self.depth)
        score = None
        while True:
            line = self.proc.stdout.readline()
            words = line.split()
            if "score" in words:
                i = words.index("score")
                kind, value = words[i + 1], int(words[i + 2])
                score = value if kind == "cp" else (10000 if value > 0 else -10000)
            if words and words[0] == "bestmove":
                break
        return score if " w " in fen else -score

    def close(self):
        self.send("quit")
        self.proc.wait(timeout=10)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--engine", default=os.path.join(ROOT, "build", "ravenmoor"))
    parser.add_argument("--count", type=int, default=64)
    parser.add_argument("--depth", type=int, default=16)
    parser.add_argument("--max-cp", type=int, default=40)
    parser.add_argument("--out", default=os.path.join(ROOT, "data", "openings", "match.pgn"))
    args = parser.parse_args()

    stockfish = Stockfish(args.depth)
    families = {}
    chosen = []
    for eco, name, pgn, sans in candidates():
        if len(chosen) == args.count:
            break
        family = name.split(":")[0]
        if families.get(family, 0) >= 2:
            continue
        fen = end_position(args.engine, sans)
        if fen is None:
            print("skipped (refused by the engine): %s %s" % (eco, pgn), file=sys.stderr)
            continue
        score = stockfish.score(fen)
        if abs(score) > args.max_cp:
            continue
        families[family] = families.get(family, 0) + 1
        chosen.append((eco, name, pgn, fen, score))
        print("%2d %s %+4d %s" % (len(chosen), eco, score, name), file=sys.stderr)
    stockfish.close()

    with open(args.out, "w", encoding="utf-8") as f:
        for number, (eco, name, pgn, fen, score) in enumerate(chosen, 1):
            f.write('[Event "Match opening %d"]\n[Site "?"]\n[Date "????.??.??"]\n' % number)
            f.write('[Round "%d"]\n[White "?"]\n[Black "?"]\n[Result "*"]\n' % number)
            f.write('[ECO "%s"]\n[Opening "%s"]\n' % (eco, name.replace('"', "'")))
            f.write('[EndFEN "%s"]\n[StockfishCP "%+d"]\n' % (fen, score))
            f.write("\n" + pgn + " *\n\n")
    print("%d openings written to %s" % (len(chosen), args.out), file=sys.stderr)


if __name__ == "__main__":
    main()
