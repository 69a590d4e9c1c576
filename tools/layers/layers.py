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

Each file's own #include lines count for its own folder: a header's includes are the header's,
never those of the sources that include it. An include is resolved as the compiler resolved it
(the build's dependency log), so it counts however it is spelled ("../books/x.h", <books/x.h>,
through an include path).

    tools/layers/layers.py --build build [--source .] [--report]
    tools/layers/layers.py --build build --objects OBJECT... --stamp FILE
    tools/layers/layers.py --source . --write-rules FILE

The first reads every source and header of the tree, included anywhere or not. The second is a
step of the build of one target: it reads each file the compiles of those objects read, and the
files of a same-level ui/ folder they include (for the pairs that include each other), and
writes the stamp when nothing breaks. The third writes what the rules are, and leaves the file as
it is when they have not changed, so that an edit of README.md elsewhere checks nothing again.

Prints what breaks a rule and exits 1; --report prints the counts when nothing does. The
dependency log is read as a file and never written: the build that checks is still writing it.
--deps reads the log's text (`ninja -t deps`) from a file instead.
"""
import argparse
import collections
import os
import re
import struct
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


def deps_from_text(text):
    """(output, [inputs]) for each record of the text `ninja -t deps` prints."""
    records, current = [], None
    for line in text.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            current = []
            records.append((line.split(": #deps", 1)[0], current))
        else:
            current.append(line.strip())
    return records


DEPS_LOG_SIGNATURE = b"# ninjadeps\n"
DEPS_LOG_VERSION = 4
DEPS_RECORD = 0x80000000


def deps_from_log(path):
    """(output, [inputs]) for each output of Ninja's binary dependency log, its last record;
    None for a log of another version. A record a running build has not finished writing at the
    end of the log is left out: it is not a fault, and the log is never written here."""
    with open(path, "rb") as f:
        data = f.read()
    head = len(DEPS_LOG_SIGNATURE)
    if (not data.startswith(DEPS_LOG_SIGNATURE) or len(data) < head + 4
            or struct.unpack_from("<i", data, head)[0] != DEPS_LOG_VERSION):
        return None
    names, last = [], {}
    view = memoryview(data)
    at = head + 4
    while at + 4 <= len(data):
        (size,) = struct.unpack_from("<I", data, at)
        body, at = at + 4, at + 4 + (size & ~DEPS_RECORD)
        if at > len(data):
            break
        if size & DEPS_RECORD:
            # The output's id, its time stamp (8 bytes), then the ids of what it read.
            last[struct.unpack_from("<i", data, body)[0]] = view[body + 12:at].cast("i")
        else:
            # A path padded to four bytes, then the complement of its id.
            if ~struct.unpack_from("<I", data, at - 4)[0] & 0xFFFFFFFF != len(names):
                break
            names.append(bytes(view[body:at - 4]).rstrip(b"\0").decode("utf-8", "replace"))
    known = len(names)
    return [(names[out], [names[i] for i in ids if i < known])
            for out, ids in last.items() if out < known]


def compiled_objects(records, build, source, files, wanted=None):
    """For each object the log holds (those of wanted, when given), the tree files its compile
    read, its source first."""
    seen = {}

    def rel(line):
        path = seen.get(line)
        if path is None:
            path = os.path.relpath(os.path.normpath(os.path.join(build, line)), source)
            seen[line] = path = path if path in files else ""
        return path

    objects, missing = [], set(wanted or ())
    for output, inputs in records:
        if wanted is not None:
            output = os.path.normpath(os.path.join(build, output))
            if output not in wanted:
                continue
            missing.discard(output)
        objects.append([p for p in map(rel, inputs) if p])
    return [o for o in objects if o], sorted(missing)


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


def includes_by_file(source, resolver, checked):
    """(file, [files it includes itself]) for each file of checked."""
    result = []
    for path in sorted(checked):
        targets = (resolver.resolve(path, quoted, spelling)
                   for quoted, spelling in own_includes(os.path.join(source, path)))
        result.append((path, [t for t in targets if t is not None and t != path]))
    return result


def ui_path_folder(path):
    """The ui/ folder of a path of the tree, or None outside ui/ (and in its test support)."""
    if not path.startswith(UI + "/"):
        return None
    f = ui_folder(path[len(UI) + 1:])
    return None if f is None or f.split("/")[0] in UI_LEFT_OUT else f


def same_level_partners(includes, level, files, checked):
    """The files not yet checked of each ui/ folder that a checked file includes at its own
    level: a pair that includes each other both ways may have the other way in a file that no
    compile of this target reads."""
    wanted = set()
    for path, targets in includes:
        src = ui_path_folder(path)
        for target in targets:
            dst = ui_path_folder(target)
            if src in level and dst in level and src != dst and level[src] == level[dst]:
                wanted.add(dst)
    return {f for f in files if f not in checked and ui_path_folder(f) in wanted}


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


def check_ui(level, uses, includes, files, tree, whole_tree=True):
    folder = ui_path_folder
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
    # The folders on disk that no compile reads are the whole tree's to find.
    if whole_tree:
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


def read_rules(source):
    """The layout of README.md and, where ui/ has its CMakeLists.txt, ui/'s levels and uses."""
    layout = read_layout(os.path.join(source, "README.md"))
    ui = os.path.join(source, UI)
    if not os.path.isfile(os.path.join(ui, "CMakeLists.txt")):
        return layout, None
    return layout, read_ui_levels(os.path.join(ui, "CMakeLists.txt"), ui)


def write_rules(source, path):
    """Writes the rules as text, unless the file holds them already."""
    layout, ui = read_rules(source)
    text = repr((sorted(layout.levels.items()), layout.include_all, layout.test_reach,
                 ui and sorted(ui[0].items()), ui and sorted(ui[1].items()))) + "\n"
    if os.path.isfile(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def read_deps(args, build, wanted):
    if args.deps:
        with open(args.deps, encoding="utf-8") as f:
            return deps_from_text(f.read())
    log = os.path.join(build, ".ninja_deps")
    if not os.path.isfile(log):
        return None
    records = deps_from_log(log)
    if records is None:
        # A log of another Ninja: ask it (-n: a tool run may otherwise rewrite the log).
        text = subprocess.run([args.ninja, "-C", build, "-n", "-t", "deps",
                               *(os.path.relpath(o, build) for o in sorted(wanted or ()))],
                              check=True, capture_output=True, text=True).stdout
        records = deps_from_text(text)
    return records


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", default=os.path.join(here, "..", ".."))
    parser.add_argument("--build")
    parser.add_argument("--ninja", default="ninja")
    parser.add_argument("--deps", help="the text of `ninja -t deps`, read from this file")
    parser.add_argument("--objects", nargs="*", help="check what the compiles of these read")
    parser.add_argument("--stamp", help="written when nothing breaks a rule")
    parser.add_argument("--write-rules", metavar="FILE")
    parser.add_argument("--report", action="store_true")
    args = parser.parse_args()
    source = os.path.realpath(args.source)
    if args.write_rules:
        write_rules(source, args.write_rules)
        return 0
    if not args.build:
        parser.error("--build is needed")
    build = os.path.realpath(args.build)
    wanted = None
    if args.objects is not None:
        wanted = {os.path.normpath(os.path.join(build, o)) for o in args.objects}
    records = read_deps(args, build, wanted)
    if records is None:
        print(f"no dependency log in {build}: build it with Ninja first")
        return 1

    files = tree_files(source)
    objects, missing = compiled_objects(records, build, source, files, wanted)
    if missing:
        # The build records what an object read as soon as it is compiled.
        print("no record of what these objects read in the dependency log:")
        for o in missing:
            print(f"  {o}")
        return 1
    layout, ui_rules = read_rules(source)
    resolver = Resolver(files, objects)
    checked = files if wanted is None else {p for o in objects for p in o}
    includes = includes_by_file(source, resolver, checked)
    if wanted is not None and ui_rules:
        partners = same_level_partners(includes, ui_rules[0], files, checked)
        includes += includes_by_file(source, resolver, partners)
        checked = checked | partners
    findings = check_tree(layout, includes, checked)
    if ui_rules:
        findings += check_ui(*ui_rules, includes, files, os.path.join(source, UI),
                             whole_tree=wanted is None)
    if show(findings, args.report):
        return 1
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8"):
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
