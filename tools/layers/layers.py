#!/usr/bin/env python3
"""Checks how the folders of the tree include each other, from what the compiler resolved.

Two sets of rules, each read from the file that states it:

The tree (README.md, its layout). Each top-level folder includes only the folders listed before
it; the folders the README says include all include anything. A folder's tests and fuzz targets
(a tests/ or fuzz/ folder anywhere below it) include what their folder may and, above it, only
the folders the README names for tests. Every top-level folder that holds a source is listed.

The window layer (ui/CMakeLists.txt). A folder of ui/ is its first path part ("watch"), or two
for core and shell ("core/forms"). The levels are the order in which ui/CMakeLists.txt brings
the folders in: add_subdirectory(core) (every core folder one level), add_subdirectory(widgets),
then each pelk_ui_library(<folder>) in turn and add_subdirectory(main) last. No folder includes
one of a higher level or one that includes it back, no library's sources include a library it
does not use (directly or through the libraries it uses), and every folder has its level (a
header directly in ui/shell/ has none).

Every source and header is read, included anywhere or not, and each of its own #include lines
counts for its own folder: a header's includes are the header's, never those of the sources that
include it. An include is resolved as the compiler resolved it (the build's dependency log,
`ninja -t deps`), so it counts however it is spelled ("../books/x.h", <books/x.h>, through an
include path).

    tools/layers/layers.py --build build [--source .] [--report]

Prints what breaks a rule and exits 1; --report prints the counts when nothing does. --deps
reads the dependency log's text from a file instead of asking ninja.
"""
import argparse
import collections
import os
import re
import subprocess
import sys

SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".c")
TEST_FOLDERS = {"tests", "fuzz"}
UI = "ui"
UI_LEFT_OUT = {"testsupport"}
UI_CORE_LEVEL = "core"


# The tree's rules, from README.md.

class Layout:
    """The levels of the top-level folders and the reach of the folders and tests above them."""

    def __init__(self, levels, include_all, test_reach):
        self.levels = levels          # top-level folder -> level
        self.include_all = include_all  # folders (path prefixes) that include anything
        self.test_reach = test_reach  # folders (path prefixes) tests reach above their own


def prefixes(text):
    """The folders a sentence names ("`tests/support/`, tools/ and ..."), without the slash."""
    return [p.rstrip("/") for p in re.findall(r"([\w.-]+(?:/[\w.-]+)*/)", text)]


def read_layout(readme):
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    _, found, section = text.partition("\n## Layout\n")
    parts = section.split("```")
    if not found or len(parts) < 3:
        raise SystemExit(f"{readme}: no layout block under '## Layout'")
    levels = {}
    for line in parts[1].splitlines():
        if not line.strip() or line[0].isspace():
            continue
        names = re.split(r"\s{2,}", line.strip(), maxsplit=1)[0]
        folders = [n.strip().split("/")[0] for n in names.split(",") if "/" in n]
        rank = len(set(levels.values()))
        for folder in folders:
            levels.setdefault(folder, rank)
    prose = "```".join(parts[2:]).split("\n## ", 1)[0]
    prose = " ".join(prose.split())
    include_all = re.search(r"\(([^()]*) include all\)", prose)
    test_reach = re.search(r"above it,? only ([^:]*):", prose)
    if not levels or include_all is None or test_reach is None:
        raise SystemExit(f"{readme}: the layout does not say which folders include all "
                         "(\"(... include all)\") or what tests reach (\"above it, only ...:\")")
    return Layout(levels, prefixes(include_all.group(1)), prefixes(test_reach.group(1)))


def under(path, folders):
    return any(path == f or path.startswith(f + "/") for f in folders)


def is_test(path):
    return any(part in TEST_FOLDERS for part in path.split("/")[1:-1])


# The window layer's rules, from ui/CMakeLists.txt.

def ui_folder(path):
    """The folder of a path below ui/ ("watch/x.h" -> "watch", "core/forms/x.h" -> "core/forms")."""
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


def read_ui_levels(cmake, tree):
    """Each folder's level and each library folder's direct uses, in ui/CMakeLists.txt's order."""
    with open(cmake, encoding="utf-8") as f:
        text = f.read()
    level, uses = {}, {}
    for kind, name, tail in STATEMENT.findall(text):
        if name in UI_LEFT_OUT:
            continue
        rank = len(set(level.values()))
        if kind == "add_subdirectory" and name == UI_CORE_LEVEL:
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


def ui_folders(tree, files):
    """The folders of ui/ on disk: each subfolder of core/ and shell/, and shell/ itself when a
    source sits directly in it (it belongs to no folder)."""
    known = set()
    for d in os.listdir(tree):
        if not os.path.isdir(os.path.join(tree, d)) or d in UI_LEFT_OUT:
            continue
        if d in ("core", "shell"):
            known |= {d + "/" + s for s in os.listdir(os.path.join(tree, d))
                      if os.path.isdir(os.path.join(tree, d, s))}
            if any(f.count("/") == 2 and f.startswith(f"{UI}/{d}/") for f in files):
                known.add(d)
        else:
            known.add(d)
    return known


def reach(uses, start):
    seen, todo = set(), list(uses.get(start, []))
    while todo:
        f = todo.pop()
        if f not in seen:
            seen.add(f)
            todo.extend(uses.get(f, []))
    return seen


# What each file includes, as the build resolved it.

def tree_files(source):
    """Every source and header of the tree, relative to it; build folders and hidden ones left out."""
    found = set()
    for root, dirs, names in os.walk(source):
        dirs[:] = [d for d in dirs if not d.startswith(".") and d != "__pycache__"
                   and not os.path.isfile(os.path.join(root, d, "CMakeCache.txt"))]
        rel = os.path.relpath(root, source)
        found.update(n if rel == "." else rel + "/" + n for n in names
                     if n.endswith(SOURCE_ENDINGS))
    return found


def compiled_objects(deps_text, build, source, files):
    """For each object the log holds, the tree files its compile read (its source first)."""
    seen = {}

    def rel(line):
        path = seen.get(line)
        if path is None:
            path = os.path.relpath(os.path.normpath(os.path.join(build, line)), source)
            seen[line] = path = path if path in files else ""
        return path

    objects, current = [], None
    for line in deps_text.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            current = []
            objects.append(current)
        elif (path := rel(line.strip())):
            current.append(path)
    return [o for o in objects if o]


INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def own_includes(path):
    """The spellings of a file's own #include lines, as (quoted, spelling)."""
    with open(path, encoding="utf-8", errors="replace") as f:
        return [(q == '"', name) for q, name in INCLUDE.findall(f.read())]


class Resolver:
    """Finds the file an #include line of a file names, as the build resolved it."""

    def __init__(self, files, objects):
        self.files = files
        self.objects = [set(o) for o in objects]
        self.by_name = collections.defaultdict(list)
        for path in files:
            self.by_name[path.rsplit("/", 1)[-1]].append(path)
        self.taken_by = collections.defaultdict(list)  # file -> the objects that read it
        for i, o in enumerate(self.objects):
            for path in o:
                self.taken_by[path].append(i)

    def resolve(self, including, quoted, spelling):
        if quoted:
            beside = os.path.normpath(os.path.join(os.path.dirname(including), spelling))
            if beside in self.files:
                return beside
        tail = "/" + os.path.normpath(spelling).lstrip("./")
        matches = [p for p in self.by_name.get(tail.rsplit("/", 1)[-1], ())
                   if ("/" + p).endswith(tail)]
        compiled = self.taken_by.get(including, ())
        if matches and compiled:
            # The one the compiler took where it read the including file: <link.h> is the
            # system's, not a header of the tree that ends the same way.
            taken = [p for p in matches if any(p in self.objects[i] for i in compiled)]
            if taken or not quoted:
                matches = taken
        return matches[0] if len(matches) == 1 else None


def includes_by_file(source, files, objects):
    """(file, [files it includes itself]) for every source and header of the tree."""
    resolver = Resolver(files, objects)
    result = []
    for path in sorted(files):
        targets = (resolver.resolve(path, quoted, spelling)
                   for quoted, spelling in own_includes(os.path.join(source, path)))
        result.append((path, [t for t in targets if t is not None and t != path]))
    return result


# The checks. Each returns its findings as (title, {key: [examples]}).

def check_tree(layout, includes, files):
    upward, unknown = collections.defaultdict(list), collections.defaultdict(list)
    for path in files:
        top = path.split("/")[0]
        if "/" in path and top not in layout.levels:
            unknown[top].append(path)
    for path, targets in includes:
        top = path.split("/")[0]
        if top not in layout.levels or under(path, layout.include_all):
            continue
        for target in targets:
            other = target.split("/")[0]
            if other == top or other not in layout.levels:
                continue
            if layout.levels[other] < layout.levels[top]:
                continue
            if is_test(path) and under(target, layout.test_reach):
                continue
            kind = "tests of " + top if is_test(path) else top
            upward[(kind, other)].append(f"{path}: {target}")
    return [("includes of a folder listed later in README.md's layout", upward),
            ("top-level folders README.md's layout does not list", unknown)]


def check_ui(level, uses, includes, files, tree):
    def folder(path):
        if not path.startswith(UI + "/"):
            return None
        f = ui_folder(path[len(UI) + 1:])
        return None if f is None or f.split("/")[0] in UI_LEFT_OUT else f

    edges = collections.defaultdict(list)
    unknown = collections.defaultdict(list)
    for path, targets in includes:
        src = folder(path)
        if src is None:
            continue
        if src not in level:
            unknown[src].append(path)
            continue
        for target in targets:
            dst = folder(target)
            if dst is None or dst == src:
                continue
            if dst not in level:
                unknown[dst].append(path)
                continue
            edges[(src, dst)].append(f"{path}: {target}")
    for f in ui_folders(tree, files) - set(level):
        unknown.setdefault(f, [])

    two_way = {f"{a} <-> {b}": edges[(a, b)] + edges[(b, a)] for a, b in edges
               if (b, a) in edges and a < b}
    upward = {e: paths for e, paths in edges.items() if level[e[0]] < level[e[1]]}
    # Tests are left out here: a test program links what its CMake block names, and the linker
    # refuses one that uses a library it does not link.
    undeclared = {}
    for (a, b), paths in edges.items():
        sources = [p for p in paths if "tests" not in p.split(":")[0].split("/")]
        if sources and a in uses and b in uses and b not in reach(uses, a):
            undeclared[(a, b)] = sources
    return [("ui/ folder pairs that include each other", two_way),
            ("ui/ includes from a lower level into a higher one", upward),
            ("ui/ includes into a library the folder's library does not use", undeclared),
            ("ui/ folders ui/CMakeLists.txt does not bring in", unknown)]


def show(findings, everything):
    broken = False
    for title, found in findings:
        count = sum(max(len(v), 1) for v in found.values())
        if found or everything:
            print(f"{title}: {count}")
        for key, examples in sorted(found.items()):
            broken = True
            print("  " + (" -> ".join(key) if isinstance(key, tuple) else key))
            for example in sorted(examples):
                print(f"      {example}")
    return broken


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", default=os.path.join(here, "..", ".."))
    parser.add_argument("--build", required=True)
    parser.add_argument("--ninja", default="ninja")
    parser.add_argument("--deps", help="the text of `ninja -t deps`, read from this file")
    parser.add_argument("--report", action="store_true")
    args = parser.parse_args()
    source = os.path.realpath(args.source)
    build = os.path.realpath(args.build)
    if args.deps:
        with open(args.deps, encoding="utf-8") as f:
            deps = f.read()
    elif os.path.isfile(os.path.join(build, ".ninja_deps")):
        # -n: only read the log; a tool run may otherwise rewrite it under the running build.
        deps = subprocess.run([args.ninja, "-C", build, "-n", "-t", "deps"], check=True,
                              capture_output=True, text=True).stdout
    else:
        print(f"no dependency log in {build}: build it with Ninja first")
        return 1

    files = tree_files(source)
    includes = includes_by_file(source, files, compiled_objects(deps, build, source, files))
    layout = read_layout(os.path.join(source, "README.md"))
    findings = check_tree(layout, includes, files)
    ui = os.path.join(source, UI)
    if os.path.isfile(os.path.join(ui, "CMakeLists.txt")):
        level, uses = read_ui_levels(os.path.join(ui, "CMakeLists.txt"), ui)
        findings += check_ui(level, uses, includes, files, ui)
    return 1 if show(findings, args.report) else 0


if __name__ == "__main__":
    sys.exit(main())
