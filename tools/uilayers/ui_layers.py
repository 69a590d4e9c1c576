#!/usr/bin/env python3
"""Counts how the folders of ui/ include each other.

A folder is the first path part under ui/ ("watch"), or two for core and shell ("core/forms"), as the
includes spell them. Prints the folder pairs that include each other both ways and the includes
that go from a lower level into a higher one. Test folders and fixtures count with their area.

    tools/uilayers/ui_layers.py [--tree ui] [--detail] [--check]

It also reads the libraries ui/CMakeLists.txt defines (pelk_ui_library(<folder> USES ...)) and
counts the includes of a folder's sources into a library folder its library does not use,
directly or through the libraries it uses. --check exits 1 when any of the three counts is not zero.
"""
import argparse
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

# Levels from the bottom: a folder may include its own level and those below it.
LEVELS = [
    ["core/vb", "core/err", "core/files", "core/data", "core/forms", "core/prompt",
     "core/session", "core/refdata", "core/notification", "core/keyfilters", "core/themes"],
    ["widgets"],
    ["shell/lists", "shell/modules", "shell/notification", "shell/messagecentre"],
    ["accounts", "books", "depth", "entry", "funds", "instruments", "ipo", "margins", "market",
     "options", "positions", "watch", "web", "workspace"],
    ["mainwindow"],
    ["shell/startup"],
    ["main"],
]
LEFT_OUT = {"testsupport"}


def folder_of(path):
    parts = path.split("/")
    if len(parts) < 2:
        return None
    if parts[0] in ("core", "shell"):
        return parts[0] + "/" + parts[1] if len(parts) > 2 else parts[0]
    return parts[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tree", default=os.path.join(os.path.dirname(__file__), "..", "..", "ui"))
    parser.add_argument("--detail", action="store_true")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    tree = os.path.normpath(args.tree)
    known = {d for d in os.listdir(tree) if os.path.isdir(os.path.join(tree, d))}
    known -= LEFT_OUT
    for two in ("core", "shell"):
        known.discard(two)
        known |= {two + "/" + d for d in os.listdir(os.path.join(tree, two))
                  if os.path.isdir(os.path.join(tree, two, d))}
    level = {f: i for i, names in enumerate(LEVELS) for f in names}

    edges = collections.Counter()
    examples = collections.defaultdict(list)
    for root, _, files in os.walk(tree):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(root, name)
            source = folder_of(os.path.relpath(full, tree))
            if source is None or source not in known:
                continue
            with open(full, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for target_path in INCLUDE.findall(text):
                target = folder_of(target_path)
                if target is None or target not in known or target == source:
                    continue
                edges[(source, target)] += 1
                examples[(source, target)].append(os.path.relpath(full, tree))

    pairs = sorted({tuple(sorted(e)) for e in edges if (e[1], e[0]) in edges})
    upward = {e: n for e, n in edges.items()
              if e[0] in level and e[1] in level and level[e[0]] < level[e[1]]}
    unlevelled = sorted({f for e in edges for f in e if f not in level})

    print(f"two-way folder pairs: {len(pairs)}")
    for a, b in pairs:
        print(f"  {a} <-> {b}  ({edges[(a, b)]} / {edges[(b, a)]} includes)")
    print(f"includes from a lower level into a higher one: {sum(upward.values())}"
          f" ({len(upward)} folder pairs)")
    for (a, b), n in sorted(upward.items(), key=lambda kv: -kv[1]):
        print(f"  {a} -> {b}: {n}")
        if args.detail:
            for path in sorted(set(examples[(a, b)])):
                print(f"      {path}")
    if unlevelled:
        print("folders without a level: " + ", ".join(unlevelled))

    uses = declared_uses(os.path.join(tree, "CMakeLists.txt"))
    # Tests are left out here: a test program links what its CMake block names, and the linker
    # refuses one that uses a library it does not link.
    undeclared = {}
    for (a, b), paths in examples.items():
        sources = [p for p in paths if "tests" not in p.split(os.sep)]
        if sources and a in uses and b in uses and b not in reach(uses, a):
            undeclared[(a, b)] = len(sources)
    print(f"includes of sources into a library their folder's library does not use: "
          f"{sum(undeclared.values())} ({len(undeclared)} folder pairs)")
    for (a, b), n in sorted(undeclared.items(), key=lambda kv: -kv[1]):
        print(f"  {a} -> {b}: {n}")
        if args.detail:
            for path in sorted(set(examples[(a, b)])):
                print(f"      {path}")
    if args.check and (pairs or upward or undeclared):
        return 1
    return 0


LIBRARY = re.compile(r"^pelk_ui_library\((\w+)((?:\s+USES(?:\s+\w+)+)?)\)", re.M)


def declared_uses(cmake):
    """The library folders and the folders each uses directly ("shell_modules" as shell/modules)."""
    with open(cmake, encoding="utf-8") as f:
        text = f.read()
    folder = lambda name: name.replace("shell_", "shell/", 1)
    uses = {}
    for name, tail in LIBRARY.findall(text):
        uses[folder(name)] = [folder(u) for u in tail.split()[1:]]
    return uses


def reach(uses, start):
    seen, todo = set(), list(uses.get(start, []))
    while todo:
        f = todo.pop()
        if f not in seen:
            seen.add(f)
            todo.extend(uses.get(f, []))
    return seen


if __name__ == "__main__":
    sys.exit(main())
