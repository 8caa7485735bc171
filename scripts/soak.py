#!/usr/bin/env python3
"""Soak: long runs of games against real engines under xboard (headless), in every way a GUI
runs Ravenmoor: its xboard dialogue and its UCI dialogue (through xboard's UCI adapter,
polyglot), pondering on and off, at 1 s + 0.01 s and 5 s + 0.05 s, against fairymax (xboard)
and Stockfish at a low Skill Level (UCI). Reports per configuration and in total the crashes
(xboard's verdict or a bad exit status of the engine), hangs (games not finished, blocks that
had to be stopped), illegal moves, protocol errors (error lines Ravenmoor sent, from its own
log, and xboard's), losses on time and the engine's memory: the peak resident size of every
engine process (VmHWM), checked against Hash + PawnHash + 16 MB, and its resident size after
its first game against the last one (growth over the soak). It ends by measuring the memory
after BENCH and after a long search.

    scripts/soak.py --games 200                   # about 20 minutes on two free cores
    scripts/soak.py --games 1000 --concurrency 2  # about an hour and a half
    scripts/soak.py --games 32 --tcs 1+0.01       # a short look

Exit code 0 when nothing went wrong, 1 when a fault or a memory excess was found, 2 for bad
arguments or missing tools.
"""
import argparse
import concurrent.futures
import itertools
import os
import queue
import re
import shlex
import shutil
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import match  # noqa: E402  (the match runner's engines, game reading and judging)

ROOT = match.ROOT
GAMES_PER_BLOCK = 50  # games one engine process plays: long enough to see memory grow
HASH_MB, PAWN_HASH_MB, SLACK_MB = 8, 2, 16  # the engine's defaults, and what else it may use

say = match.say


def fail(text):
    print("soak: " + text, file=sys.stderr)
    sys.exit(2)


class Config:
    def __init__(self, opponent, tc, ponder, dialogue):
        self.opponent, self.tc, self.ponder, self.dialogue = opponent, tc, ponder, dialogue
        self.label = "%s-%s-ponder%s-%s" % (dialogue, opponent.label, "on" if ponder else "off", tc)


# ---- Memory ---------------------------------------------------------------------------------


def status_kb(pid, field):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except (OSError, ValueError, IndexError):
        pass
    return None


class MemoryWatch:
    """Samples VmRSS and VmHWM of every engine process a block's launcher started, with the
    number of games the block had saved at that moment."""

    def __init__(self, folder):
        self.folder = folder
        self.samples = {}  # pid: [(games saved, VmRSS kB, VmHWM kB)]
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def pids(self):
        try:
            with open(os.path.join(self.folder, "pids")) as f:
                return [int(p) for p in f.read().split()]
        except (OSError, ValueError):
            return []

    def games_saved(self):
        try:
            with open(os.path.join(self.folder, "games.pgn"), errors="replace") as f:
                return sum(1 for line in f if line.startswith("[Event "))
        except OSError:
            return 0

    def run(self):
        while not self.stop.wait(0.5):
            games = self.games_saved()
            for pid in self.pids():
                rss, hwm = status_kb(pid, "VmRSS"), status_kb(pid, "VmHWM")
                if rss is not None and hwm is not None:
                    self.samples.setdefault(pid, []).append((games, rss, hwm))

    def finish(self):
        self.stop.set()
        self.thread.join()
        return self.samples


def growth(samples):
    """Resident kB after the process's first game against its last sample, or None when the
    process played fewer than two games."""
    later = [s for s in samples if s[0] >= samples[0][0] + 1]
    if len(later) < 2 or later[-1][0] - later[0][0] < 1:
        return None
    return later[0][1], later[-1][1]


# ---- A block of games -------------------------------------------------------------------------


def launcher(folder, program, dialogue):
    """The engine's start script: its own program folder, its pid noted for the memory watch,
    its exit status noted for the crash count. The engine gets the script's input and output."""
    home = os.path.join(folder, "ravenmoor-home")
    os.makedirs(home, exist_ok=True)
    script = os.path.join(folder, "ravenmoor.sh")
    with open(script, "w") as f:
        # A job started with & reads /dev/null unless its input is given explicitly, and sh
        # takes 0<&0 for no redirection at all: the input goes through descriptor 3.
        f.write("#!/bin/sh\n"
                "exec 3<&0\n"
                "RAVENMOOR_HOME=%s %s %s <&3 3<&- &\n"
                "pid=$!\n"
                "echo $pid >> %s\n"
                "wait $pid\n"
                "echo \"$pid $?\" >> %s\n"
                % (shlex.quote(home), shlex.quote(program), "xboard" if dialogue == "xboard" else "",
                   shlex.quote(os.path.join(folder, "pids")),
                   shlex.quote(os.path.join(folder, "exits"))))
    os.chmod(script, 0o755)
    return script, home


def play(args, config, number, openings, games):
    folder = os.path.join(args.out, "blocks", "%s-%03d" % (config.label, number))
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "home"))
    with open(os.path.join(folder, "openings.pgn"), "w", encoding="utf-8") as f:
        f.write("\n".join(openings))
    first, home = launcher(folder, args.engine, config.dialogue)
    base, inc = match.parse_time_control(config.tc)
    minutes, seconds = divmod(base, 60)
    tc = "%d:%02d" % (minutes, seconds) if seconds == int(seconds) else "%d:%05.2f" % (minutes, seconds)
    opponent = config.opponent
    xboard = ["xboard", "-fcp", first, "-fd", folder, "-fn", "Ravenmoor",
              "-scp", opponent.command, "-sd", folder, "-sn", opponent.label,
              "-matchGames", str(games), "-tc", tc, "-inc", str(inc),
              "-lgf", os.path.join(folder, "openings.pgn"), "-lgi", "-2",
              "-saveGameFile", os.path.join(folder, "games.pgn"),
              "-autoCallFlag", "true", "-ponderNextMove", "true" if config.ponder else "false",
              "-testClaims", "true", "-checkMates", "true", "-materialDraws", "true",
              "-adjudicateDrawMoves", "200", "-popupExitMessage", "false",
              "-popupMoveErrors", "false", "-saveSettingsOnExit", "false", "-noGUI",
              # Debian's xboard.conf plays a sound file for every move: a shell and aplay
              # started per move, load that a game at 1 s + 0.01 s cannot afford.
              "-soundMove", "",
              "-matchPause", "500", "-debug", "-nameOfDebugFile",
              os.path.join(folder, "xboard.debug"), "-engineDebugOutput", "1"]
    if config.dialogue == "uci":
        xboard += ["-firstIsUCI", "true"]
    if opponent.uci:
        xboard += ["-secondIsUCI", "true"]
    if opponent.options:
        xboard += ["-secondOptions", opponent.options]
    limit = games * (2 * (base + 150 * inc) + 20) + 60
    env = dict(os.environ, HOME=os.path.join(folder, "home"))
    watch = MemoryWatch(folder)
    with open(os.path.join(folder, "xboard.out"), "w") as log:
        proc = subprocess.Popen(["xvfb-run", "-a"] + xboard, stdout=log, stderr=log, env=env,
                                start_new_session=True)
        match.running.add(proc)
        try:
            status = proc.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            match.end_group(proc)
            status = "stopped after %d s" % limit
        finally:
            match.running.discard(proc)
    samples = watch.finish()
    with open(os.path.join(folder, "memory.txt"), "w") as f:
        f.write("pid games-saved VmRSS-kB VmHWM-kB\n")
        for pid, rows in samples.items():
            f.writelines("%d %d %d %d\n" % ((pid,) + row) for row in rows)
    return Block(config, folder, home, games, status, samples)


class Block:
    def __init__(self, config, folder, home, games, status, samples):
        self.config, self.expected, self.samples = config, games, samples
        self.games = match.read_games(os.path.join(folder, "games.pgn"))
        self.judged = [match.judge(g) for g in self.games]
        self.hung = status != 0  # xboard itself had to be stopped
        self.xboard_errors = match.protocol_errors(folder)["first"]
        self.bad_exits = []
        try:
            with open(os.path.join(folder, "exits")) as f:
                for line in f:
                    pid, code = line.split()
                    # 0: the engine quit; 143 (SIGTERM): xboard ended one that took long to.
                    if code not in ("0", "143"):
                        self.bad_exits.append("process %s ended with status %s" % (pid, code))
        except (OSError, ValueError):
            pass
        self.log_errors = engine_log_errors(home)
        self.table_mb = table_sizes(home)

    def limit_kb(self):
        return (self.table_mb + SLACK_MB) * 1024


def engine_log_errors(home):
    """The error lines Ravenmoor sent to the GUI, from its own logs (every dialogue)."""
    errors = []
    folder = os.path.join(home, "log")
    if not os.path.isdir(folder):
        return errors
    pattern = re.compile(r"^>.*(Error \(|ERROR \(|tellusererror|Illegal move|info string .*[Ee]rror)")
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), errors="replace") as f:
            errors += [line.strip() for line in f if pattern.search(line)]
    return errors


def table_sizes(home):
    """Hash + PawnHash in megabytes as the engine last allocated them (a GUI may set the hash
    size: polyglot, for one, sets 64 MB), from its logs; the defaults when none says."""
    sizes = {"hash": HASH_MB, "pawn hash": PAWN_HASH_MB}
    folder = os.path.join(home, "log")
    pattern = re.compile(r"^>?(\d+) MB for (hash|pawn hash) table allocated")
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        with open(os.path.join(folder, name), errors="replace") as f:
            for line in f:
                found = pattern.search(line)
                if found:
                    sizes[found.group(2)] = max(int(found.group(1)), sizes[found.group(2)])
    return sizes["hash"] + sizes["pawn hash"]


# ---- Memory of single commands ----------------------------------------------------------------


def memory_after(program, lines_to_send, wait_for, timeout):
    """Runs the engine on its own, sends the lines and waits for a line containing `wait_for`
    (None: for the engine to end by itself, as it does after BENCH). Returns its peak resident
    size in kB: VmHWM when the line came, the exit's maximum resident size when it ended by
    itself; None when it got to neither."""
    home = os.path.join(ARGS.out, "memory-home")
    os.makedirs(home, exist_ok=True)
    proc = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True,
                            env=dict(os.environ, RAVENMOOR_HOME=home))
    hwm = None
    ended = False
    deadline = time.time() + timeout
    lines = queue.Queue()  # read on a thread of its own, so that silence cannot block the wait

    def read():
        for line in proc.stdout:
            lines.put(line)
        lines.put(None)

    threading.Thread(target=read, daemon=True).start()
    try:
        proc.stdin.write("".join(line + "\n" for line in lines_to_send))
        proc.stdin.flush()
        while True:
            try:
                line = lines.get(timeout=max(0.1, deadline - time.time()))
            except queue.Empty:
                break
            if line is None:  # the engine has gone
                ended = wait_for is None
                break
            if "Error (" in line:  # the command is refused
                break
            if wait_for is not None and wait_for in line:
                hwm = status_kb(proc.pid, "VmHWM")
                break
    finally:
        try:
            proc.stdin.write("quit\n")
            proc.stdin.close()
        except OSError:
            pass
        # Reaped here rather than by Popen.wait, for the resource use the exit reports.
        usage = None
        stop = time.time() + 10
        while usage is None:
            pid, status, rusage = os.wait4(proc.pid, os.WNOHANG)
            if pid == proc.pid:
                usage = rusage
                proc.returncode = os.waitstatus_to_exitcode(status)
            elif time.time() > stop:
                proc.kill()
                _, _, usage = os.wait4(proc.pid, 0)
            else:
                time.sleep(0.05)
    if ended and proc.returncode == 0:
        hwm = usage.ru_maxrss  # kB on Linux
    return hwm


# ---- Main -----------------------------------------------------------------------------------


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", default=os.path.join(ROOT, "build", "ravenmoor"))
    parser.add_argument("--games", type=int, default=200, help="games in all (default 200)")
    parser.add_argument("--opponents", default="fairymax,stockfish:1",
                        help="comma-separated, as scripts/match.py takes them (default fairymax,stockfish:1)")
    parser.add_argument("--tcs", default="1+0.01,5+0.05", help="time controls (default 1+0.01,5+0.05)")
    parser.add_argument("--ponder", default="off,on", help="off, on or both (default off,on)")
    parser.add_argument("--dialogues", default="xboard,uci", help="xboard, uci or both")
    parser.add_argument("--concurrency", type=int, default=2, help="blocks at once (default 2)")
    parser.add_argument("--out", help="output folder (default build-soak/<date-time>)")
    parser.add_argument("--no-memory-commands", action="store_true",
                        help="leave out the memory measurements after BENCH and a long search")
    args = ARGS = parser.parse_args()
    for tool, package in (("xboard", "xboard"), ("xvfb-run", "xvfb"), ("xauth", "xauth"),
                          ("polyglot", "polyglot")):
        if not shutil.which(tool):
            fail("%s is not installed: scripts/install-deps.sh --match installs it (%s)" % (tool, package))
    args.engine = os.path.abspath(args.engine)
    if not os.access(args.engine, os.X_OK):
        fail("%s is not a program (make all builds it)" % args.engine)
    args.out = os.path.abspath(args.out or os.path.join(ROOT, "build-soak", time.strftime("%Y%m%d-%H%M%S")))
    os.makedirs(args.out, exist_ok=True)
    match_args = argparse.Namespace(previous=None, engine=args.engine, previous_profile=None)
    opponents = [match.make_opponent(n.strip(), match_args) for n in args.opponents.split(",") if n.strip()]
    tcs = [t.strip() for t in args.tcs.split(",") if t.strip()]
    for tc in tcs:
        match.parse_time_control(tc)
    ponders = [{"off": False, "on": True}[p.strip()] for p in args.ponder.split(",")]
    dialogues = [d.strip() for d in args.dialogues.split(",")]
    if any(d not in ("xboard", "uci") for d in dialogues):
        fail("--dialogues takes xboard and uci")
    configs = [Config(o, t, p, d) for o, t, p, d in itertools.product(opponents, tcs, ponders, dialogues)]
    openings = match.read_openings(os.path.join(ROOT, "data", "openings", "match.pgn"))

    # Every configuration gets its share of the games (an even number: each opening is played
    # with both colours), in blocks of at most GAMES_PER_BLOCK games, each one engine process.
    per_config = max(2, 2 * round(args.games / len(configs) / 2))
    jobs = []
    cursor = 0
    for config in configs:
        left, number = per_config, 0
        while left > 0:
            games = min(left, GAMES_PER_BLOCK)
            pairs = [openings[(cursor + i) % len(openings)] for i in range((games + 1) // 2)]
            cursor += len(pairs)
            jobs.append((config, number, pairs, games))
            left -= games
            number += 1
    # Fast and slow blocks interleaved, so that a stopped run has seen every configuration.
    jobs.sort(key=lambda job: (job[1], configs.index(job[0])))
    say("soak: %s, %d games in %d configurations (%d each), %d at a time; output in %s"
        % (args.engine, per_config * len(configs), len(configs), per_config, args.concurrency, args.out))

    blocks = []
    lock = threading.Lock()

    def run(job):
        block = play(args, *job)
        with lock:
            blocks.append(block)
            faults = block_faults(block)
            say("  %-45s %3d of %3d games%s" % (
                block.config.label, len(block.games), block.expected,
                ": " + ", ".join("%s %d" % kv for kv in faults.items() if kv[1]) if any(faults.values()) else ""))

    pool = concurrent.futures.ThreadPoolExecutor(max_workers=args.concurrency)
    try:
        for future in [pool.submit(run, job) for job in jobs]:
            future.result()
    except KeyboardInterrupt:
        say("interrupted: ending the games being played")
        pool.shutdown(wait=False, cancel_futures=True)
        for proc in list(match.running):
            match.end_group(proc)
    pool.shutdown()

    memory_lines = []
    if not args.no_memory_commands:
        bench = memory_after(args.engine, ["bench"], None, 600)
        search = memory_after(args.engine, ["xboard", "protover 2", "new", "force", "setboard "
                              "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 2 9",
                              "sd 12", "go"], "move ", 600)
        for what, value in (("after BENCH", bench), ("after a search to depth 12", search)):
            memory_lines.append("%s: %s%s" % (what, kb_text(value), "  (over the limit)"
                                              if value is not None and value > limit_kb() else ""))
    report, faulty = summarise(args, configs, blocks, memory_lines)
    with open(os.path.join(args.out, "report.txt"), "w") as f:
        f.write(report)
    print(report, end="")
    sys.exit(1 if faulty else 0)


def limit_kb():
    return (HASH_MB + PAWN_HASH_MB + SLACK_MB) * 1024


def kb_text(kb):
    return "not measured" if kb is None else "%.1f MB" % (kb / 1024)


def block_faults(block):
    counts = {"crashes": 0, "hangs": 0, "illegal moves": 0, "protocol errors": 0, "time losses": 0,
              "false claims": 0}
    for score, kind, ours in block.judged:
        if not kind or not ours:
            continue
        key = {"crash": "crashes", "unfinished": "hangs", "illegal move": "illegal moves",
               "time loss": "time losses", "false claim": "false claims"}[kind]
        counts[key] += 1
    counts["crashes"] += len(block.bad_exits)
    counts["hangs"] += max(0, block.expected - len(block.games)) + (1 if block.hung else 0)
    counts["protocol errors"] += len(block.xboard_errors) + len(block.log_errors)
    return counts


def summarise(args, configs, blocks, memory_lines):
    lines = ["", "Soak of %s: %d games" % (args.engine, sum(len(b.games) for b in blocks))]
    lines.append("%-45s %5s %4s %4s %4s  %s" % ("configuration", "games", "W", "D", "L", "faults"))
    faulty = False
    total = {}
    for config in configs:
        mine = [b for b in blocks if b.config is config]
        judged = [j for b in mine for j in b.judged]
        counts = {}
        for b in mine:
            for k, v in block_faults(b).items():
                counts[k] = counts.get(k, 0) + v
                total[k] = total.get(k, 0) + v
        text = ", ".join("%s %d" % kv for kv in counts.items() if kv[1]) or "none"
        lines.append("%-45s %5d %4d %4d %4d  %s" % (
            config.label, len(judged), sum(1 for j in judged if j[0] == 1.0),
            sum(1 for j in judged if j[0] == 0.5), sum(1 for j in judged if j[0] == 0.0), text))
        for b in mine:
            for line in (b.bad_exits + b.xboard_errors + b.log_errors)[:5]:
                lines.append("    " + line)
    if any(total.values()):
        faulty = True
    lines.append("faults in all: " + (", ".join("%s %d" % kv for kv in total.items()) or "none"))

    # Memory of every engine process of the games.
    peaks = [(max(s[2] for s in samples), b.limit_kb()) for b in blocks
             for samples in b.samples.values() if samples]
    growths = [g for b in blocks for samples in b.samples.values() if samples
               for g in [growth(samples)] if g]
    lines.append("memory limit: the hash tables in force (Hash %d MB + PawnHash %d MB unless the "
                 "GUI sets the hash size) + %d MB" % (HASH_MB, PAWN_HASH_MB, SLACK_MB))
    if peaks:
        over = [p for p in peaks if p[0] > p[1]]
        closest = max(peaks, key=lambda p: p[0] - p[1])
        lines.append("peak resident (VmHWM) of %d engine processes: highest %.1f MB, closest to its "
                     "limit %.1f of %.1f MB%s" % (
                         len(peaks), max(p[0] for p in peaks) / 1024, closest[0] / 1024,
                         closest[1] / 1024, ", %d over the limit" % len(over) if over else ""))
        faulty = faulty or len(over) > 0
    if growths:
        worst = max(growths, key=lambda g: g[1] - g[0])
        lines.append("resident after the first game and at the last sample, %d processes: largest "
                     "growth %+.1f MB (%.1f -> %.1f MB)" % (
                         len(growths), (worst[1] - worst[0]) / 1024, worst[0] / 1024, worst[1] / 1024))
        if worst[1] - worst[0] > 2048:
            lines.append("    growth above 2 MB: look for a leak")
            faulty = True
    for line in memory_lines:
        lines.append("memory " + line)
        faulty = faulty or "over the limit" in line
    lines.append("Load average at the end: %.1f %.1f %.1f (on %d processors). Games: %s"
                 % (os.getloadavg() + (os.cpu_count(), args.out)))
    return "\n".join(lines) + "\n", faulty


if __name__ == "__main__":
    main()
