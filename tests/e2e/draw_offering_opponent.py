#!/usr/bin/env python3
"""A real opponent that offers draws: fairymax behind a relay that holds each of fairymax's first
moves back for a while (so that its clock runs behind the other engine's) and writes "offer
draw" before each of its moves from its fifth move on. xboard passes the offer on to the other
engine as "draw"; an answer "offer draw" from it ends the game as agreed.

    tests/e2e/draw_offering_opponent.py [fairymax arguments...]
"""
import os
import signal
import subprocess
import sys
import threading
import time

OFFER_FROM_MOVE = 5
SLOW_MOVES = 6       # the first moves, each held back by
HOLD_SECONDS = 1.5


def main():
    # xboard interrupts an engine that thinks on the other's time with SIGINT; fairymax handles
    # that itself, and the relay must live on.
    signal.signal(signal.SIGINT, signal.SIG_IGN)
    env = dict(os.environ, PATH=os.environ.get("PATH", "") + ":/usr/games")
    engine = subprocess.Popen(["fairymax"] + sys.argv[1:], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True, bufsize=1, env=env)

    def relay_input():
        for line in sys.stdin:
            engine.stdin.write(line)
            engine.stdin.flush()
        engine.stdin.close()

    threading.Thread(target=relay_input, daemon=True).start()
    moves = 0
    for line in engine.stdout:
        if line.startswith("move "):
            moves += 1
            if moves <= SLOW_MOVES:
                time.sleep(HOLD_SECONDS)
            if moves >= OFFER_FROM_MOVE:
                sys.stdout.write("offer draw\n")
        sys.stdout.write(line)
        sys.stdout.flush()
    engine.wait()


if __name__ == "__main__":
    main()
