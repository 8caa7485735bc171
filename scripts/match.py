#!/usr/bin/env python3
"""Strength matches: Ravenmoor against other engines, played under xboard (headless, in a virtual
X server), with a report per opponent of the score, the Elo difference and its 95% margin.

    scripts/match.py                                  # 40 games against each default opponent
    scripts/match.py --games 100 --opponents fairymax,phalanx --concurrency 2
    scripts/match.py --opponents previous --previous main           # against the build of main
    scripts/match.py --opponents previous --profile tuned.cfg       # tuned profile vs built-in
    scripts/match.py --opponents stockfish:3,toga2 --tc 10+0.1

Opponents: fairymax, sjeng, phalanx, gnuchess (UCI), toga2 (UCI), stockfish[:SKILL] (UCI, Skill
Level SKILL, default 3), and previous: Ravenmoor again, either another build (--previous, a
program path or a git revision, which is then built on its own) or the same build with the
built-in values (builtin.cfg beside it, or --previous-profile). --profile sets the profile of the
engine under test; without it each engine plays with the start-up profile beside it (the tuned
one, as built).

Every opening of data/openings/match.pgn (balanced lines of 3 to 5 moves) is played twice, once
with each colour; a match of N games uses the first N/2 openings. Games are played in blocks of
a few pairs, each block by its own xboard (--concurrency blocks at a time). The output folder
keeps the PGN of every game, per opponent and all together, xboard's debug files, the engines'
program folders and the report (report.txt).

Crashes, illegal moves, losses on time, false claims and protocol errors are counted apart for
each side. The exit code is 0 when Ravenmoor had none of them and every game was played, 1
otherwise, 2 for bad arguments or missing tools.
"""
import argparse
import concurrent.futures
import math
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
os.environ["PATH"] = os.environ.get("PATH", "") + os.pathsep + "/usr/games"

# name: (command, speaks UCI, Debian package)
ENGINES = {
    "fairymax": ("fairymax", False, "fairymax"),
    "sjeng": ("sjeng", False, "sjeng"),
    # No learning: a match must not change the engine it measures.
    "phalanx": ("phalanx -l-", False, "phalanx"),
    "gnuchess": ("gnuchess --uci", True, "gnuchess"),
    "toga2": ("toga2", True, "toga2"),
    "stockfish": ("stockfish", True, "stockfish"),
}
DEFAULT_OPPONENTS = "fairymax,sjeng,phalanx,gnuchess"
PAIRS_PER_BLOCK = 5

print_lock = threading.Lock()


def say(text):
    with print_lock:
        print(text, flush=True)


def fail(text):
    print("match: " + text, file=sys.stderr)
    sys.exit(2)


# ---- Engines ------------------------------------------------------------------------------------


class Opponent:
    def __init__(self, label, command=None, uci=False, options="", ravenmoor=None, profile=None,
                 settings=()):
        self.label = label  # the name in reports and PGN tags
        self.command = command  # a foreign engine's command line
        self.uci = uci
        self.options = options  # xboard's -secondOptions
        self.ravenmoor = ravenmoor  # another Ravenmoor program: its path
        self.profile = profile  # and its profile file, when not the built-in one
        self.settings = settings  # and its [VARIOUS] settings, KEY=VALUE each


def build_revision(revision):
    """Builds the engine of a git revision on its own (no tests) and returns its program."""
    sha = subprocess.run(["git", "-C", ROOT, "rev-parse", "--verify", revision + "^{commit}"],
                         capture_output=True, text=True)
    if sha.returncode != 0:
        fail("--previous %s is neither a program nor a git revision" % revision)
    sha = sha.stdout.strip()[:12]
    folder = os.path.join(ROOT, "build-match", "rev-" + sha)
    program = os.path.join(folder, "build", "ravenmoor")
    if os.access(program, os.X_OK):
        return program
    say("building the engine of %s (%s) in %s" % (revision, sha, folder))
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "source"))
    archive = subprocess.Popen(["git", "-C", ROOT, "archive", sha], stdout=subprocess.PIPE)
    subprocess.run(["tar", "-x", "-C", os.path.join(folder, "source")], stdin=archive.stdout,
                   check=True)
    archive.wait()
    steps = [["cmake", "-S", "source", "-B", "build", "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
              "-DRAVENMOOR_TESTS=OFF"],
             ["cmake", "--build", "build", "-j", "2"]]  # the engine and what it ships with
    for step in steps:
        if subprocess.run(step, cwd=folder, stdout=subprocess.DEVNULL).returncode != 0:
            fail("building %s failed (%s)" % (revision, " ".join(step)))
    return program


def make_opponent(name, args):
    base, _, level = name.partition(":")
    if base == "previous":
        program = args.previous or args.engine
        if not (os.path.isfile(program) and os.access(program, os.X_OK)):
            program = build_revision(program)
        profile = args.previous_profile
        if not profile and not args.previous:
            # The same build: its start-up profile is the tuned one, builtin.cfg beside it holds
            # the built-in values.
            builtin = os.path.join(os.path.dirname(os.path.abspath(program)), "builtin.cfg")
            profile = builtin if os.path.isfile(builtin) else None
        label = "Ravenmoor-previous" if args.previous else "Ravenmoor-builtin"
        if profile:
            label = "Ravenmoor-" + os.path.splitext(os.path.basename(profile))[0]
        for setting in args.previous_settings:
            label += "-" + re.sub(r"[^A-Za-z0-9]", "", setting)
        return Opponent(label, ravenmoor=os.path.abspath(program), profile=profile,
                        settings=args.previous_settings)
    if base not in ENGINES:
        fail("unknown opponent %s (known: %s, previous)" % (name, ", ".join(ENGINES)))
    command, uci, package = ENGINES[base]
    if not shutil.which(command.split()[0]):
        fail("%s is not installed: scripts/install-deps.sh --match installs it (package %s)"
             % (base, package))
    options = ""
    label = base
    if base == "stockfish":
        skill = int(level) if level else 3
        options = "Skill Level=%d" % skill
        label = "stockfish-skill%d" % skill
    elif level:
        fail("only stockfish takes a level (stockfish:SKILL)")
    if base == "fairymax":
        # It crashes at random under address-space randomization: see scripts/fixed_layout.sh.
        command = os.path.join(ROOT, "scripts", "fixed_layout.sh") + " " + command
    return Opponent(label, command=command, uci=uci, options=options)


def ravenmoor_launcher(folder, name, program, profile, settings=()):
    """A program folder of its own for one Ravenmoor of one block, and a script that starts the
    engine in it: two Ravenmoors in one match, or two blocks at once, never share a folder.
    `settings` (KEY=VALUE each) go into section [VARIOUS] of its ravenmoor.ini."""
    home = os.path.join(folder, name + "-home")
    os.makedirs(home, exist_ok=True)
    lines = list(settings)
    if profile:
        shutil.copy(profile, os.path.join(home, os.path.basename(profile)))
        lines.insert(0, "Profile=%s" % os.path.basename(profile))
    if lines:
        with open(os.path.join(home, "ravenmoor.ini"), "w") as ini:
            ini.write("[VARIOUS]\n" + "".join(line + "\n" for line in lines))
    launcher = os.path.join(folder, name + ".sh")
    with open(launcher, "w") as script:
        script.write("#!/bin/sh\nRAVENMOOR_HOME=%s exec %s xboard\n"
                     % (shlex.quote(home), shlex.quote(program)))
    os.chmod(launcher, 0o755)
    return launcher


# ---- Openings ---------------------------------------------------------------------------------


def read_openings(path):
    with open(path, encoding="utf-8") as f:
        games = re.split(r"\n(?=\[Event )", f.read().strip())
    return [g.strip() + "\n" for g in games if g.strip()]


# ---- Playing a block --------------------------------------------------------------------------


def parse_time_control(text):
    """(moves per session or 0, base seconds, increment) of SECONDS[+INCREMENT] or MOVES/SECONDS."""
    match = re.fullmatch(r"(?:(\d+)/)?(\d+(?:\.\d+)?)(?:\+(\d+(?:\.\d+)?))?", text)
    if not match or (match.group(1) and match.group(3)):
        fail("--tc takes SECONDS[+INCREMENT] or MOVES/SECONDS, e.g. 5+0.05 or 40/60")
    mps, base, inc = int(match.group(1) or 0), float(match.group(2)), float(match.group(3) or 0)
    if base < 1:
        fail("--tc: xboard's clock needs at least one second")
    if match.group(1) and mps < 1:
        fail("--tc: a session holds at least one move")
    return mps, base, inc


def play_block(args, engine_launcher_of, opponent, block, openings, first_game):
    """Plays len(openings) pairs of games in one xboard and returns the folder of the block."""
    folder = os.path.join(args.out, "blocks", "%s-%03d" % (opponent.label, block))
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(os.path.join(folder, "home"))
    with open(os.path.join(folder, "openings.pgn"), "w", encoding="utf-8") as f:
        f.write("\n".join(openings))
    games = 2 * len(openings) if first_game + 2 * len(openings) <= args.games else args.games - first_game
    first = engine_launcher_of(folder, "ravenmoor", args.engine_program, args.profile,
                               args.settings)
    if opponent.ravenmoor:
        second = ravenmoor_launcher(folder, "opponent", opponent.ravenmoor, opponent.profile,
                                    opponent.settings)
    else:
        second = opponent.command
    mps, base, inc = parse_time_control(args.tc)
    minutes, seconds = divmod(base, 60)
    tc = "%d:%02d" % (minutes, seconds) if seconds == int(seconds) else "%d:%05.2f" % (minutes, seconds)
    xboard = ["xboard", "-fcp", first, "-fd", folder, "-fn", "Ravenmoor",
              "-scp", second, "-sd", folder, "-sn", opponent.label,
              "-matchGames", str(games), "-tc", tc,
              "-lgf", os.path.join(folder, "openings.pgn"), "-lgi", "-2",
              "-saveGameFile", os.path.join(folder, "games.pgn"),
              "-autoCallFlag", "true", "-ponderNextMove", "true" if args.ponder else "false",
              "-testClaims", "true",
              "-checkMates", "true", "-materialDraws", "true", "-popupExitMessage", "false",
              "-popupMoveErrors", "false", "-saveSettingsOnExit", "false", "-noGUI",
              # Debian's xboard.conf plays a sound file for every move: a shell and aplay
              # started per move, load that a game at 1 s + 0.01 s cannot afford.
              "-soundMove", "",
              "-matchPause", "500", "-debug", "-nameOfDebugFile",
              os.path.join(folder, "xboard.debug"), "-engineDebugOutput", "1"]
    # A session of moves (40 moves in a minute) or a base with an increment, never both.
    xboard += ["-mps", str(mps)] if mps else ["-inc", str(inc)]
    if args.cores:
        # "cores N" to both engines (an engine without feature smp=1 never hears it).
        xboard += ["-smpCores", str(args.cores)]
    if opponent.uci:
        xboard += ["-secondIsUCI", "true"]
    if opponent.options:
        xboard += ["-secondOptions", opponent.options]
    if args.max_moves:
        xboard += ["-adjudicateDrawMoves", str(args.max_moves)]
    # A game lasts at most about twice (base + 150 moves of increment); a block that runs far
    # beyond that has hung (an engine that neither moves nor ends) and is stopped.
    # With sessions of moves, a game of 200 moves lasts 200 / mps sessions per side.
    sessions = 200.0 / mps if mps else 1
    limit = games * (2 * (base * sessions + 150 * inc) + 20) + 60
    env = dict(os.environ, HOME=os.path.join(folder, "home"))
    with open(os.path.join(folder, "xboard.out"), "w") as log:
        # Its own process group holds the virtual X server, xboard and the engines, so that a
        # block that hangs, or a run that is interrupted, ends all of them and nothing else.
        proc = subprocess.Popen(["xvfb-run", "-a"] + xboard, stdout=log, stderr=log, env=env,
                                start_new_session=True)
        running.add(proc)
        try:
            status = proc.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            end_group(proc)
            status = "stopped after %d s" % limit
        finally:
            running.discard(proc)
    with open(os.path.join(folder, "status"), "w") as f:
        f.write("%s %d\n" % (status, games))
    return folder, games


running = set()  # the xboard process groups being played


def end_group(proc):
    for signal_number in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(proc.pid, signal_number)
        except ProcessLookupError:
            return
        try:
            proc.wait(timeout=5)
            return
        except subprocess.TimeoutExpired:
            pass


# ---- Reading the games ------------------------------------------------------------------------


class Game:
    def __init__(self, tags, movetext):
        self.tags = tags
        self.movetext = movetext
        match = re.search(r"\{([^{}]*)\}\s*(1-0|0-1|1/2-1/2|\*)\s*$", movetext)
        self.comment = match.group(1) if match else ""


def read_games(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    games = []
    for chunk in re.split(r"\n(?=\[Event )", text):
        tags = dict(re.findall(r'^\[(\w+) "(.*)"\]\s*$', chunk, re.M))
        if "Result" not in tags:
            continue
        movetext = "\n".join(line for line in chunk.splitlines() if not line.startswith("["))
        games.append(Game(tags, movetext.strip()))
    return games


FAULTS = [  # (kind, pattern of xboard's closing comment); the side that lost committed it
    ("time loss", r"on time|flag fell"),
    ("illegal move", r"illegal move|forfeit due to"),
    ("false claim", r"false (draw|win|illegal-move) claim"),
    # A program that died between moves shows only when xboard next writes to it.
    ("crash", r"exited unexpectedly|exits in draw position|xboard exit|crash|disconnect"
              r"|error writing to|error reading from"),
]


def judge(game):
    """(score of Ravenmoor: 1, 0.5, 0 or None, fault kind or None, whether Ravenmoor committed it)."""
    ours_white = game.tags.get("White") == "Ravenmoor"
    result = game.tags.get("Result")
    score = {"1-0": 1.0, "0-1": 0.0, "1/2-1/2": 0.5}.get(result)
    if score is not None and not ours_white:
        score = 1 - score
    comment = game.comment.lower()
    for kind, pattern in FAULTS:
        if not re.search(pattern, comment):
            continue
        # Who committed it: xboard names the side or the engine where it can ("White wins on
        # time" when Black's flag fell, "... but bare king" when that is a draw all the same);
        # otherwise the side that lost the game did.
        if "white wins on time" in comment or "black's flag" in comment:
            ours = not ours_white
        elif "black wins on time" in comment or "white's flag" in comment:
            ours = ours_white
        elif re.search(r"\bfirst\b", comment) or re.search(r"\bsecond\b", comment):
            ours = re.search(r"\bfirst\b", comment) is not None
        else:
            ours = score == 0.0
        return score, kind, ours
    if score is None:
        return None, "unfinished", True
    return score, None, False


def protocol_errors(folder):
    """Lines in which an engine refused what xboard sent it or complained to the user."""
    errors = {"first": [], "second": []}
    path = os.path.join(folder, "xboard.debug")
    if not os.path.exists(path):
        return errors
    pattern = re.compile(r"<(first|second) *: *(Error|Illegal move|tellusererror)")
    with open(path, errors="replace") as f:
        for line in f:
            match = pattern.search(line)
            if match:
                errors[match.group(1)].append(line.strip())
    return errors


def move_times(folder):
    """Ravenmoor's answers in a block: (count, seconds) from each move xboard sent the first
    engine to the engine's move, by the time stamps of xboard's debug file."""
    path = os.path.join(folder, "xboard.debug")
    count, total, sent = 0, 0.0, None
    if not os.path.exists(path):
        return count, total
    gui_move = re.compile(r"^(\d+) >first : (?:usermove )?[a-h][1-8][a-h][1-8][qrbn]?\s*$")
    answer = re.compile(r"^(\d+) <first : move ")
    with open(path, errors="replace") as f:
        for line in f:
            match = gui_move.match(line)
            if match:
                sent = int(match.group(1))
                continue
            match = answer.match(line)
            if match and sent is not None:
                count += 1
                total += (int(match.group(1)) - sent) / 1000
                sent = None
    return count, total


def ravenmoor_depths(games):
    """The search depths xboard noted for Ravenmoor's moves ({score/depth time} comments)."""
    token = re.compile(r"\{([^}]*)\}|(\d+)\.(\.\.)?|(\S+)")
    note = re.compile(r"\s*[+-]?(?:\d+\.\d+|#-?\d+)/(\d+)")
    depths = []
    for game in games:
        ours = 0 if game.tags.get("White") == "Ravenmoor" else 1
        ply = -1  # 0-based ply of the last move read
        for match in token.finditer(game.movetext):
            comment, number, dots, word = match.groups()
            if number:
                ply = 2 * (int(number) - 1) - 1 + (1 if dots else 0)
            elif word:
                if word not in ("1-0", "0-1", "1/2-1/2", "*"):
                    ply += 1
            elif comment is not None and ply >= 0 and ply % 2 == ours:
                depth = note.match(comment)
                if depth:
                    depths.append(int(depth.group(1)))
    return depths


def elo(wins, draws, losses):
    """Elo difference and its 95% interval (from the normal approximation of the mean game
    score); an end that lies at a score of 0 or 100% has no finite value and is None."""
    n = wins + draws + losses
    if n == 0:
        return None, None, None
    s = (wins + draws / 2) / n
    var = (wins * (1 - s) ** 2 + draws * (0.5 - s) ** 2 + losses * s ** 2) / n
    se = math.sqrt(var / n)

    def to_elo(p):
        return -400 * math.log10(1 / p - 1) if 0 < p < 1 else None

    return to_elo(s), to_elo(s - 1.96 * se), to_elo(s + 1.96 * se)


def elo_text(wins, draws, losses):
    diff, low, high = elo(wins, draws, losses)
    if wins + draws + losses == 0:
        return "-", "-"
    if diff is None:
        return ("+inf" if losses + draws == 0 else "-inf"), "-"
    if low is not None and high is not None:
        return "%+d" % round(diff), "%d" % round((high - low) / 2)
    show = lambda v, inf: inf if v is None else "%+d" % round(v)
    return "%+d" % round(diff), "[%s, %s]" % (show(low, "-inf"), show(high, "+inf"))


# ---- Main -------------------------------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", default=os.path.join(ROOT, "build", "ravenmoor"),
                        help="the engine under test (default build/ravenmoor)")
    parser.add_argument("--profile", help="profile file of the engine under test")
    parser.add_argument("--opponents", default=DEFAULT_OPPONENTS,
                        help="comma-separated (default %s)" % DEFAULT_OPPONENTS)
    parser.add_argument("--games", type=int, default=40, help="games per opponent (default 40)")
    parser.add_argument("--tc", default="5+0.05", help="SECONDS[+INCREMENT] or MOVES/SECONDS (default 5+0.05)")
    parser.add_argument("--cores", type=int, default=0,
                        help="cores xboard gives each engine that asks (-smpCores; default none)")
    parser.add_argument("--concurrency", type=int, default=1,
                        help="blocks of games played at once (default 1)")
    parser.add_argument("--out", help="output folder (default build-match/<date-time>)")
    parser.add_argument("--previous", help="program or git revision of the 'previous' opponent")
    parser.add_argument("--previous-profile", help="profile file of the 'previous' opponent")
    parser.add_argument("--settings", default="",
                        help="settings of the engine under test for its ravenmoor.ini, section "
                             "[VARIOUS]: KEY=VALUE,... (e.g. LimitStrength=1,StrengthElo=1500)")
    parser.add_argument("--previous-settings", default="",
                        help="the same for the 'previous' opponent")
    parser.add_argument("--openings", default=os.path.join(ROOT, "data", "openings", "match.pgn"))
    parser.add_argument("--max-moves", type=int, default=200,
                        help="a game still going after this many moves is a draw (0: never)")
    parser.add_argument("--ponder", action="store_true",
                        help="the engines think on the opponent's time (xboard's ponder switch, "
                             "which holds for both)")
    parser.add_argument("--report-only", action="store_true",
                        help="play nothing: report again on the games in --out (e.g. of a stopped run)")
    args = parser.parse_args()
    if args.report_only:
        report_again(args)

    if args.games < 1 or args.concurrency < 1:
        fail("--games and --concurrency take a positive number")
    for tool, package in (("xboard", "xboard"), ("xvfb-run", "xvfb"), ("xauth", "xauth")):
        if not shutil.which(tool):
            fail("%s is not installed: scripts/install-deps.sh --match installs it (%s)" % (tool, package))
    args.engine_program = os.path.abspath(args.engine)
    if not os.access(args.engine_program, os.X_OK):
        fail("%s is not a program (make all builds it)" % args.engine)
    for profile in (args.profile, args.previous_profile):
        if profile and not os.path.isfile(profile):
            fail("no profile file %s" % profile)
    args.profile = args.profile and os.path.abspath(args.profile)
    args.previous_profile = args.previous_profile and os.path.abspath(args.previous_profile)
    for name in ("settings", "previous_settings"):
        items = [item.strip() for item in getattr(args, name).split(",") if item.strip()]
        if any(not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*=[^\n]*", item) for item in items):
            fail("--%s takes KEY=VALUE,..." % name.replace("_", "-"))
        setattr(args, name, items)
    args.out = os.path.abspath(args.out or os.path.join(ROOT, "build-match", time.strftime("%Y%m%d-%H%M%S")))
    os.makedirs(args.out, exist_ok=True)
    parse_time_control(args.tc)

    with open(os.path.join(args.out, "run.txt"), "w") as f:
        f.write("tc=%s\nengine=%s\nprofile=%s\nponder=%d\nsettings=%s\n"
                % (args.tc, args.engine_program, args.profile or "", args.ponder,
                   ",".join(args.settings)))
    opponents = [make_opponent(name.strip(), args) for name in args.opponents.split(",") if name.strip()]
    if any(o.uci for o in opponents) and not shutil.which("polyglot"):
        fail("polyglot is not installed: scripts/install-deps.sh --match installs it")
    if len({o.label for o in opponents}) != len(opponents):
        fail("an opponent is named twice")
    openings = read_openings(args.openings)
    if not openings:
        fail("no openings in %s" % args.openings)

    say("match: %s%s%s against %s, %d games each at %s s, %d at a time, %d openings; output in %s"
        % (args.engine, " (profile %s)" % args.profile if args.profile else "",
           " (settings %s)" % ",".join(args.settings) if args.settings else "",
           ", ".join(o.label for o in opponents), args.games, args.tc, args.concurrency,
           min(len(openings), (args.games + 1) // 2), args.out))

    # Blocks of a few opening pairs; the opponents' blocks interleave so that every opponent's
    # score grows during the run and a stopped run still says something about each.
    pairs = (args.games + 1) // 2
    blocks = []
    for start in range(0, pairs, PAIRS_PER_BLOCK):
        for opponent in opponents:
            chosen = [openings[i % len(openings)] for i in range(start, min(pairs, start + PAIRS_PER_BLOCK))]
            blocks.append((opponent, start // PAIRS_PER_BLOCK, chosen, 2 * start))

    results = {o.label: [] for o in opponents}
    errors = {o.label: {"first": [], "second": []} for o in opponents}
    expected = {o.label: 0 for o in opponents}

    def run(block):
        opponent, number, chosen, first_game = block
        folder, games = play_block(args, ravenmoor_launcher, opponent, number, chosen, first_game)
        played = read_games(os.path.join(folder, "games.pgn"))
        with print_lock:
            expected[opponent.label] += games
            results[opponent.label].extend(played)
            for side, lines in protocol_errors(folder).items():
                errors[opponent.label][side].extend(lines)
            w = sum(1 for g in played if judge(g)[0] == 1.0)
            d = sum(1 for g in played if judge(g)[0] == 0.5)
            l = sum(1 for g in played if judge(g)[0] == 0.0)
            print("  %-20s games %3d-%3d: +%d =%d -%d%s" % (
                opponent.label, first_game + 1, first_game + games, w, d, l,
                "" if len(played) == games else "  (%d of %d games saved)" % (len(played), games)),
                flush=True)

    def interrupted(signal_number, frame):
        raise KeyboardInterrupt

    signal.signal(signal.SIGTERM, interrupted)
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=args.concurrency)
    try:
        for future in [pool.submit(run, b) for b in blocks]:
            future.result()
    except KeyboardInterrupt:
        say("interrupted: ending the games being played (--report-only reports on what was saved)")
        pool.shutdown(wait=False, cancel_futures=True)
        for proc in list(running):
            end_group(proc)
        sys.exit(130)
    pool.shutdown()

    report, faulty = summarise(args, opponents, results, errors, expected)
    with open(os.path.join(args.out, "report.txt"), "w") as f:
        f.write(report)
    print(report, end="")
    sys.exit(1 if faulty else 0)


def report_again(args):
    if not args.out or not os.path.isdir(os.path.join(args.out, "blocks")):
        fail("--report-only needs --out, the folder of an earlier run")
    args.out = os.path.abspath(args.out)
    args.profile = None
    try:  # what the run was played with
        with open(os.path.join(args.out, "run.txt")) as f:
            run = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
        args.tc, args.engine, args.profile = run["tc"], run["engine"], run["profile"] or None
        args.ponder = run.get("ponder") == "1"
        args.report_only = False
    except (OSError, KeyError):
        pass
    labels, results, errors, expected = [], {}, {}, {}
    for name in sorted(os.listdir(os.path.join(args.out, "blocks"))):
        folder = os.path.join(args.out, "blocks", name)
        label = name.rsplit("-", 1)[0]
        if label not in results:
            labels.append(label)
            results[label], errors[label], expected[label] = [], {"first": [], "second": []}, 0
        try:
            with open(os.path.join(folder, "status")) as f:
                expected[label] += int(f.read().split()[-1])
        except (OSError, ValueError, IndexError):
            pass  # a block still being played, or stopped before its end
        results[label] += read_games(os.path.join(folder, "games.pgn"))
        for side, lines in protocol_errors(folder).items():
            errors[label][side] += lines
    opponents = [Opponent(label) for label in labels]
    report, faulty = summarise(args, opponents, results, errors, expected)
    with open(os.path.join(args.out, "report.txt"), "w") as f:
        f.write(report)
    print(report, end="")
    sys.exit(1 if faulty else 0)


def summarise(args, opponents, results, errors, expected):
    move_totals = {}
    for name in sorted(os.listdir(os.path.join(args.out, "blocks"))) if os.path.isdir(
            os.path.join(args.out, "blocks")) else []:
        count, seconds = move_times(os.path.join(args.out, "blocks", name))
        label = name.rsplit("-", 1)[0]
        total = move_totals.get(label, (0, 0.0))
        move_totals[label] = (total[0] + count, total[1] + seconds)
    lines = ["", "Ravenmoor (%s%s), %s s per game%s, openings %s" % (
        "report of the games in the output folder" if args.report_only else args.engine,
        ", profile " + args.profile if args.profile else "", args.tc,
        ", pondering" if getattr(args, "ponder", False) else "",
        os.path.relpath(args.openings, ROOT))]
    lines.append("%-20s %5s %4s %4s %4s %7s %6s %12s  %s" % (
        "opponent", "games", "W", "D", "L", "score", "Elo", "95% +/-", "faults (Ravenmoor / opponent)"))
    faulty = False
    everything = []
    for opponent in opponents:
        games = results[opponent.label]
        everything += games
        with open(os.path.join(args.out, opponent.label + ".pgn"), "w", encoding="utf-8") as f:
            f.write("\n".join(g_text(g) for g in games))
        judged = [judge(g) for g in games]
        w = sum(1 for j in judged if j[0] == 1.0)
        d = sum(1 for j in judged if j[0] == 0.5)
        l = sum(1 for j in judged if j[0] == 0.0)
        diff, margin = elo_text(w, d, l)
        counts = {}
        for score, kind, ours in judged:
            if kind:
                counts.setdefault(kind, [0, 0])[0 if ours else 1] += 1
        # Foreign engines have their own quirks with xboard's commands; only a Ravenmoor's
        # protocol errors are ours to count.
        theirs = errors[opponent.label]["second"] if opponent.label.startswith("Ravenmoor") else []
        protocol = [len(errors[opponent.label]["first"]), len(theirs)]
        if any(protocol):
            counts["protocol errors"] = protocol
        missing = expected[opponent.label] - len(games)
        if missing > 0:
            counts["games not played"] = [missing, 0]
        fault_text = ", ".join("%s %d / %d" % (k, v[0], v[1]) for k, v in counts.items()) or "none"
        if any(v[0] for v in counts.values()):
            faulty = True
        n = w + d + l
        lines.append("%-20s %5d %4d %4d %4d %6.1f%% %6s %12s  %s" % (
            opponent.label, n, w, d, l, 100 * (w + d / 2) / n if n else 0,
            diff, margin, fault_text))
        for line in errors[opponent.label]["first"][:5]:
            lines.append("    Ravenmoor: " + line)
        moves, seconds = move_totals.get(opponent.label, (0, 0.0))
        depths = ravenmoor_depths(games)
        if moves or depths:
            lines.append("    Ravenmoor: %d moves, %.2f s per move from the GUI's move to the answer, "
                         "depth %.1f on average" % (moves, seconds / moves if moves else 0,
                                                    sum(depths) / len(depths) if depths else 0))
    with open(os.path.join(args.out, "all.pgn"), "w", encoding="utf-8") as f:
        f.write("\n".join(g_text(g) for g in everything))
    lines.append("Elo: difference from the score, 95%% margin from the spread of the game results. "
                 "Games: %s" % args.out)
    lines.append("Load average of the machine at the end: %.1f %.1f %.1f (on %d processors)"
                 % (os.getloadavg() + (os.cpu_count(),)))
    return "\n".join(lines) + "\n", faulty


def g_text(game):
    return "".join('[%s "%s"]\n' % kv for kv in game.tags.items()) + "\n" + game.movetext + "\n"


if __name__ == "__main__":
    main()
