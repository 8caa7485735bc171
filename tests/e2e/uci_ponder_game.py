#!/usr/bin/env python3
"""A UCI GUI's pondering, played through: Ravenmoor (UCI, White) against fairymax (xboard,
Black), driven by this script as a GUI drives them. After each of Ravenmoor's moves the script
sends the position with the expected reply and "go ponder"; when fairymax plays that reply it
sends "ponderhit", otherwise "stop" and then the real position with "go". Every line Ravenmoor
writes is checked: only "info ..." lines, "readyok" and one "bestmove <move> [ponder <move>]"
per search, never a "bestmove" before "ponderhit" or "stop" while pondering, and one soon
after "stop". Exit code 0 when the game went through (or fairymax is missing: 77), 1 otherwise.

    tests/e2e/uci_ponder_game.py ENGINE [MOVES]
"""
import os
import queue
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

MOVE = r"[a-h][1-8][a-h][1-8][qrbn]?"
BESTMOVE = re.compile(r"bestmove (%s)(?: ponder (%s))?$" % (MOVE, MOVE))
FIXED_LAYOUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                            "fixed_layout.sh")
CLOCKS = "wtime 8000 btime 8000 winc 100 binc 100"


class Process:
    def __init__(self, command, env=None):
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     text=True, bufsize=1, env=env)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def read(self, timeout):
        """The next line, or None at the end of the output or after `timeout` seconds."""
        try:
            return self.lines.get(timeout=timeout)
        except queue.Empty:
            return None


class Failure(Exception):
    pass


def bestmove(engine, timeout, what):
    """Reads Ravenmoor's lines up to its bestmove; every other line must be an info line."""
    end = time.time() + timeout
    while True:
        line = engine.read(max(end - time.time(), 0.01))
        if line is None:
            raise Failure("no bestmove within %.1f s after %s" % (timeout, what))
        match = BESTMOVE.match(line)
        if match:
            return match.group(1), match.group(2)
        if line == "readyok":
            continue
        if not line.startswith("info ") or re.match(r"info (string|illegal)", line):
            raise Failure("unexpected line after %s: %r" % (what, line))


def no_bestmove(engine, seconds, what):
    end = time.time() + seconds
    while time.time() < end:
        line = engine.read(max(end - time.time(), 0.01))
        if line is None:
            continue
        if line.startswith("bestmove"):
            raise Failure("bestmove while pondering, before %s: %r" % (what, line))
        if line != "readyok" and not line.startswith("info "):
            raise Failure("unexpected line while pondering: %r" % line)


def opponent_move(fairymax, timeout=30):
    end = time.time() + timeout
    while True:
        line = fairymax.read(max(end - time.time(), 0.01))
        if line is None:
            raise Failure("fairymax did not move")
        if line.startswith("move "):
            return line.split()[1]
        if re.match(r"(Illegal move|Error)", line):
            raise Failure("fairymax refused a move of Ravenmoor: %r" % line)
        if re.match(r"(1-0|0-1|1/2-1/2)", line):
            return None  # the game is over


def play(engine, fairymax, moves_wanted):
    engine.send("uci")
    while engine.read(30) not in ("uciok", None):
        pass
    engine.send("setoption name OwnBook value false")
    engine.send("setoption name Ponder value true")
    engine.send("ucinewgame")
    engine.send("isready")
    while True:
        line = engine.read(30)
        if line is None:
            raise Failure("no readyok")
        if line == "readyok":
            break
    for line in ("xboard", "protover 2", "new", "sd 3", "random"):
        fairymax.send(line)

    game = []
    hits = misses = 0
    engine.send("position startpos")
    engine.send("go " + CLOCKS)
    move, reply = bestmove(engine, 30, "go")
    while len(game) < 2 * moves_wanted:
        game.append(move)
        fairymax.send(move)
        answer_before = None
        if reply:
            engine.send("position startpos moves " + " ".join(game + [reply]))
            engine.send("go ponder " + CLOCKS)
            engine.send("isready")
        answer = opponent_move(fairymax)
        if answer is None:
            break
        if reply:
            no_bestmove(engine, 0.2, "the opponent's move")
            if answer == reply:
                hits += 1
                engine.send("ponderhit")
                move, reply = bestmove(engine, 30, "ponderhit")
                game.append(answer)
                continue
            misses += 1
            engine.send("stop")
            answer_before = bestmove(engine, 3, "stop")
            del answer_before  # a GUI drops the answer to a ponder search that missed
        game.append(answer)
        engine.send("position startpos moves " + " ".join(game))
        engine.send("go " + CLOCKS)
        move, reply = bestmove(engine, 30, "go")
    print("game: %s" % " ".join(game))
    print("ponder hits %d, misses %d" % (hits, misses))
    if hits + misses == 0:
        raise Failure("the engine never pondered")


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    engine_path = os.path.abspath(sys.argv[1])
    moves = int(sys.argv[2]) if len(sys.argv) > 2 else 12
    path = os.environ.get("PATH", "") + ":/usr/games"
    fairymax_path = shutil.which("fairymax", path=path)
    if not fairymax_path:
        print("SKIP: fairymax is not installed (scripts/install-deps.sh installs it)")
        return 77
    with tempfile.TemporaryDirectory() as home:
        engine = Process([engine_path], env=dict(os.environ, RAVENMOOR_HOME=home))
        # fairymax runs with a fixed address-space layout: see scripts/fixed_layout.sh.
        fairymax = Process([FIXED_LAYOUT, fairymax_path])
        try:
            play(engine, fairymax, moves)
            engine.send("quit")
            fairymax.send("quit")
            code = engine.proc.wait(timeout=10)
            if code != 0:
                raise Failure("the engine ended with exit code %d" % code)
        except (Failure, subprocess.TimeoutExpired) as failure:
            print("FAIL: %s" % failure)
            engine.proc.kill()
            fairymax.proc.kill()
            return 1
        finally:
            fairymax.proc.kill()
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
