#!/usr/bin/env python3
"""The floor plan of src/, checked: the layers and the order of sections in every source file.

- A folder includes headers only from the folders the README's developer section allows it
  (the layers point one way), and no files include each other in a circle.
- Every source file (.cpp) follows the one section order: its own header first among the
  includes, then each section opened by its banner, in this order (a section with nothing in it
  is left out; a long one may be split by topic, "// ---- Private helpers: the rows ----"):
      Constants, Types, Owned state, Private helpers, Public routines
  A banner is one line of 97 characters: the name, then dashes to the end.
  Nothing but includes, preprocessor lines and comments comes before the first banner.

Usage: source_layout_test.py [SRC_DIR [FILE_OR_FOLDER ...]]  (the files to check for sections;
every file under SRC_DIR by default). Exit code 1 with one line per fault.
"""

import os
import re
import sys

# What each folder may include besides itself (README "The folders, top to bottom").
ALLOWED = {
    "shell": set(),
    "params": {"shell"},
    "board": {"params", "shell"},
    "eval": {"board", "params", "shell"},
    "tablebase": {"board", "shell"},
    "search": {"tablebase", "eval", "board", "params", "shell"},
    "book": {"board", "params", "shell"},
    "driver": {"book", "search", "eval", "board", "params", "shell"},
    "records": {"driver", "book", "search", "tablebase", "board", "params", "shell"},
    "frontend": {"records", "driver", "book", "search", "tablebase", "eval", "board", "params",
                 "shell"},
    "program": {"frontend", "records", "driver", "book", "search", "tablebase", "eval", "board",
                "params", "shell"},
    "tune": {"driver", "book", "search", "eval", "board", "params", "shell"},
}

SECTIONS = ["Constants", "Types", "Owned state", "Private helpers", "Public routines"]
BANNER = re.compile(r"^// ---- (.+?) -*$")
BANNER_LENGTH = 97
INCLUDE = re.compile(r'^#include\s+"([^"]+)"')


def source_files(src):
    for root, _, names in os.walk(src):
        for name in sorted(names):
            if name.endswith((".cpp", ".h")):
                yield os.path.join(root, name)


def check_layers(src, faults):
    graph = {}
    for path in source_files(src):
        rel = os.path.relpath(path, src)
        folder = rel.split(os.sep)[0]
        graph[rel] = []
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if not os.path.exists(os.path.join(src, target)):
                    continue  # a header of a library, not ours
                graph[rel].append(target)
                other = target.split("/")[0]
                if other != folder and other not in ALLOWED.get(folder, set()):
                    faults.append(f"{rel}:{number}: {folder}/ includes {target} from {other}/")
    # Circles: a depth-first walk that meets a file still on its path.
    state = {}

    def walk(node, path):
        state[node] = 1
        path.append(node)
        for nxt in graph.get(node, []):
            if state.get(nxt) == 1:
                circle = path[path.index(nxt):] + [nxt]
                faults.append("include circle: " + " -> ".join(circle))
            elif nxt not in state:
                walk(nxt, path)
        path.pop()
        state[node] = 2

    for node in sorted(graph):
        if node not in state:
            walk(node, [])


def check_sections(path, rel, faults):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    own = os.path.splitext(rel)[0] + ".h"
    includes = [i for i, l in enumerate(lines) if l.startswith("#include")]
    if os.path.exists(os.path.join(os.path.dirname(path), os.path.basename(own))):
        if not includes or INCLUDE.match(lines[includes[0]]) is None or \
                INCLUDE.match(lines[includes[0]]).group(1) != own:
            faults.append(f"{rel}: its own header {own} is not its first include")
    last = -1
    seen_banner = False
    code_seen = False
    in_comment = False
    for number, line in enumerate(lines, 1):
        m = BANNER.match(line)
        if m:
            name = m.group(1).split(":")[0].strip()
            if name not in SECTIONS:
                faults.append(f"{rel}:{number}: unknown section banner '{m.group(1)}'")
                continue
            index = SECTIONS.index(name)
            if index < last:
                faults.append(f"{rel}:{number}: section '{name}' after '{SECTIONS[last]}'")
            last = max(last, index)
            seen_banner = True
            if len(line) != BANNER_LENGTH or not line.endswith("--"):
                faults.append(f"{rel}:{number}: banner of {len(line)} characters, not "
                              f"{BANNER_LENGTH} ending in dashes")
            continue
        if seen_banner or code_seen:
            continue
        stripped = line.strip()
        if in_comment:
            in_comment = "*/" not in stripped
            continue
        if stripped.startswith("/*"):
            in_comment = "*/" not in stripped
            continue
        if not stripped or stripped.startswith("//") or stripped.startswith("#"):
            continue
        faults.append(f"{rel}:{number}: code before the first section banner")
        code_seen = True
    if not seen_banner:
        faults.append(f"{rel}: no section banner")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "src")
    src = os.path.normpath(src)
    faults = []
    check_layers(src, faults)
    targets = sys.argv[2:] or [src]
    for target in targets:
        paths = [target] if os.path.isfile(target) else list(source_files(target))
        for path in paths:
            if path.endswith(".cpp"):
                check_sections(path, os.path.relpath(path, src), faults)
    for fault in faults:
        print(fault)
    print(f"{len(faults)} faults" if faults else "source layout: no fault")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
