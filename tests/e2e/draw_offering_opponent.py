#!/usr/bin/env python3
"""A real opponent that offers draws: fairymax behind a relay that writes "offer draw" before
each of fairymax's moves from its fifth move on. xboard passes the offer on to the other engine
as "draw"; an answer "offer draw" from it ends the game as agreed.

    tests/e2e/draw_offering_opponent.py [fairymax arguments...]
"""
import os
import subprocess
import sys
import threading

OFFER_FROM_MOVE = 5


def main():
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
            if moves >= OFFER_FROM_MOVE:
                sys.stdout.write("offer draw\n")
        sys.stdout.write(line)
        sys.stdout.flush()
    engine.wait()


if __name__ == "__main__":
    main()
