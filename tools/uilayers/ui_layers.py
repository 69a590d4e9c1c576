#!/usr/bin/env python3
"""Checks how the folders of ui/ include each other, from what the compiler resolved.

A folder is the first path part under ui/ ("watch"), or two for core and shell ("core/forms").
Every source and header of the tree is read, included anywhere or not, and each of its own
#include lines counts for its own folder: a header's includes are the header's, never those of
the sources that include it. An include is resolved as the compiler resolved it (the build's
dependency log, `ninja -t deps`), so it counts however it is spelled ("../books/x.h",
<books/x.h>, through an include path). Test folders and fixtures count with their area.

The levels are the order in which ui/CMakeLists.txt brings the folders in: add_subdirectory(core)
(every core folder one level), add_subdirectory(widgets), then each pelk_ui_library(<folder>) in
turn and add_subdirectory(main) last. Prints the folder pairs that include each other both ways,
the includes that go from a lower level into a higher one, the includes of a folder's files into
a library folder its library does not use (directly or through the libraries it uses), and the
folders the levels do not name (a header directly in ui/shell/ is one).

    tools/uilayers/ui_layers.py --build build [--tree ui] [--detail] [--check]

--check exits 1 when any of the four is not empty, or when the build has no dependency log.
"""
import argparse
import collections
import os
import re
import subprocess
import sys

LEFT_OUT = {"testsupport"}
CORE_LEVEL = "core"


def folder_of(path):
    parts = path.split("/")
    if len(parts) < 2:
        return None
    if parts[0] in ("core", "shell"):
        return parts[0] + "/" + parts[1] if len(parts) > 2 else parts[0]
    return parts[0]


STATEMENT = re.compile(r"^(add_subdirectory|pelk_ui_library)\((\w+)((?:\s+USES(?:\s+\w+)+)?)\)",
                       re.M)


def library_folder(name):
    return name.replace("shell_", "shell/", 1)


def read_levels(cmake, tree):
    """Each folder's level and each library folder's direct uses, in ui/CMakeLists.txt's order."""
    with open(cmake, encoding="utf-8") as f:
        text = f.read()
    level, uses = {}, {}
    for kind, name, tail in STATEMENT.findall(text):
        if name in LEFT_OUT:
            continue
        rank = len(set(level.values()))
        if kind == "add_subdirectory" and name == CORE_LEVEL:
            for d in sorted(os.listdir(os.path.join(tree, name))):
                if os.path.isdir(os.path.join(tree, name, d)):
                    level[name + "/" + d] = rank
        elif kind == "add_subdirectory":
            level[name] = rank
        else:
            folder = library_folder(name)
            level[folder] = rank
            uses[folder] = [library_folder(u) for u in tail.split()[1:]]
    return level, uses


def tree_folders(tree):
    known = set()
    for d in os.listdir(tree):
        if not os.path.isdir(os.path.join(tree, d)) or d in LEFT_OUT:
            continue
        if d in ("core", "shell"):
            known |= {d + "/" + s for s in os.listdir(os.path.join(tree, d))
                      if os.path.isdir(os.path.join(tree, d, s))}
            if any(os.path.isfile(os.path.join(tree, d, s)) and s.endswith((".h", ".cpp"))
                   for s in os.listdir(os.path.join(tree, d))):
                known.add(d)  # a source directly in ui/shell/ belongs to no folder
        else:
            known.add(d)
    return known


def resolved_includes(build):
    """(source, [headers]) for every object of the build, as absolute paths."""
    out = subprocess.run(["ninja", "-C", build, "-t", "deps"], check=True, capture_output=True,
                         text=True).stdout
    result, current = [], None
    for line in out.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            current = []
            result.append(current)
            continue
        current.append(os.path.normpath(os.path.join(build, line.strip())))
    return [(deps[0], deps[1:]) for deps in result if deps]


INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def own_includes(path):
    """The spellings of a file's own #include lines, as (quoted, spelling)."""
    with open(path, encoding="utf-8", errors="replace") as f:
        return [(q == '"', name) for q, name in INCLUDE.findall(f.read())]


def tree_files(tree):
    """Every source and header under the tree, as real absolute paths."""
    found = []
    for root, _, names in os.walk(tree):
        found.extend(os.path.realpath(os.path.join(root, n)) for n in names
                     if n.endswith((".h", ".hpp", ".cpp")))
    return found


class Resolver:
    """Finds the file an #include line of a file names, as the build resolved it."""

    def __init__(self, tree, compiled, files):
        self.tree = tree
        self.compiled = [{os.path.realpath(h) for h in headers} for _, headers in compiled]
        self.by_name = collections.defaultdict(set)
        self.taken_by = collections.defaultdict(list)  # file -> the objects whose sources took it
        for i, (source, _) in enumerate(compiled):
            for path in self.compiled[i] | {os.path.realpath(source)}:
                self.by_name[os.path.basename(path)].add(path)
                self.taken_by[path].append(i)
        for path in files:
            self.by_name[os.path.basename(path)].add(path)

    def resolve(self, including, quoted, spelling):
        here = os.path.dirname(including)
        for base in ([here] if quoted else []) + [self.tree]:
            candidate = os.path.realpath(os.path.join(base, spelling))
            if os.path.isfile(candidate):
                return candidate
        tail = "/" + os.path.normpath(spelling).lstrip("./")
        matches = {p for p in self.by_name.get(os.path.basename(spelling), ())
                   if p.endswith(tail)}
        if len(matches) > 1:
            # The one the compiler took beside the including file.
            matches = {p for p in matches
                       if any(p in self.compiled[i] for i in self.taken_by.get(including, ()))}
        return next(iter(matches)) if len(matches) == 1 else None


def includes_by_file(tree, build):
    """(file, [files it includes itself]) for every source and header of the tree."""
    compiled = resolved_includes(build)
    files = set(tree_files(tree))
    files |= {os.path.realpath(s) for s, _ in compiled if relative_in(tree, s) is not None}
    resolver = Resolver(tree, compiled, files)
    result = []
    for path in sorted(files):
        targets = [resolver.resolve(path, quoted, spelling)
                   for quoted, spelling in own_includes(path)]
        result.append((path, [t for t in targets if t is not None]))
    return result


def relative_in(tree, path):
    rel = os.path.relpath(path, tree)
    return None if rel.startswith("..") else rel.replace(os.sep, "/")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tree", default=os.path.join(os.path.dirname(__file__), "..", "..", "ui"))
    parser.add_argument("--build", required=True)
    parser.add_argument("--detail", action="store_true")
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    tree = os.path.realpath(args.tree)
    build = os.path.realpath(args.build)
    if not os.path.isfile(os.path.join(build, ".ninja_deps")):
        print(f"no dependency log in {build}: build it with Ninja first")
        return 1 if args.check else 0
    level, uses = read_levels(os.path.join(tree, "CMakeLists.txt"), tree)

    edges = collections.Counter()
    examples = collections.defaultdict(set)
    unknown = collections.defaultdict(set)
    def folder_in_tree(path):
        """The folder of a path under ui/, or None outside it or in a folder left out."""
        rel = relative_in(tree, os.path.realpath(path))
        folder = folder_of(rel) if rel is not None else None
        if folder is None or folder.split("/")[0] in LEFT_OUT:
            return None, rel
        return folder, rel

    for source, headers in includes_by_file(tree, build):
        src, rel = folder_in_tree(source)
        if src is None:
            continue
        if src not in level:
            unknown[src].add(rel)
            continue
        for header in headers:
            target, _ = folder_in_tree(header)
            if target is None or target == src:
                continue
            if target not in level:
                unknown[target].add(rel)
                continue
            edges[(src, target)] += 1
            examples[(src, target)].add(rel)
    for folder in tree_folders(tree) - set(level):
        unknown.setdefault(folder, set())

    pairs = sorted({tuple(sorted(e)) for e in edges if (e[1], e[0]) in edges})
    upward = {e: n for e, n in edges.items() if level[e[0]] < level[e[1]]}
    print(f"two-way folder pairs: {len(pairs)}")
    for a, b in pairs:
        print(f"  {a} <-> {b}  ({edges[(a, b)]} / {edges[(b, a)]} includes)")
    print(f"includes from a lower level into a higher one: {sum(upward.values())}"
          f" ({len(upward)} folder pairs)")
    show(upward, examples, args.detail)

    # Tests are left out here: a test program links what its CMake block names, and the linker
    # refuses one that uses a library it does not link.
    undeclared, undeclared_paths = {}, {}
    for (a, b), paths in examples.items():
        sources = {p for p in paths if "tests" not in p.split("/")}
        if sources and a in uses and b in uses and b not in reach(uses, a):
            undeclared[(a, b)] = len(sources)
            undeclared_paths[(a, b)] = sources
    print(f"includes of files into a library their folder's library does not use: "
          f"{sum(undeclared.values())} ({len(undeclared)} folder pairs)")
    show(undeclared, undeclared_paths, args.detail)

    print(f"folders ui/CMakeLists.txt does not bring in: {len(unknown)}")
    for folder in sorted(unknown):
        print(f"  {folder}")
        if args.detail:
            for path in sorted(unknown[folder]):
                print(f"      {path}")
    if args.check and (pairs or upward or undeclared or unknown):
        return 1
    return 0


def show(counts, paths, detail):
    for (a, b), n in sorted(counts.items(), key=lambda kv: -kv[1]):
        print(f"  {a} -> {b}: {n}")
        if detail:
            for path in sorted(paths[(a, b)]):
                print(f"      {path}")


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
