import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layers.py")

README = """\
# A tree

## Layout

```
run                   the commands
platform/             the ground
common/               the shared layer
components/<Library>/ one folder per component
simulator/            the server
ui/                   the program
bench/                benchmarks
tests/e2e/            tests across libraries
tests/support/        the test support
```

Tests sit beside what they test. The folders above stand from the ground up: each includes only
folders listed before it (bench/ and tests/ include all). A folder's tests include what their
folder includes and, above it, only `tests/support/` and `simulator/`: what they drive it with.

## Next
"""

UI_CMAKE = """\
add_subdirectory(core)
add_subdirectory(widgets)
pelk_ui_library(watch)
pelk_ui_library(web)
pelk_ui_library(books USES watch)
add_subdirectory(main)
"""

# A clean tree: each file and what it includes, as spelled and as the compiler found it.
LOG = "platform/include/pelk/platform/log.h"
LINK = "common/include/pelk/records/link.h"
DECODER = "components/Feed/src/decoder.h"
FEED = "simulator/include/pelk/sim/feed.h"
ROOT = "tests/support/include/pelk/testsupport/root.h"
CLEAN = {
    LOG: [],
    "platform/src/library.cpp": [('"pelk/platform/log.h"', LOG), ("<link.h>", "/usr/include/link.h")],
    LINK: [('"pelk/platform/log.h"', LOG)],
    DECODER: [('"pelk/records/link.h"', LINK)],
    "components/Feed/src/decoder.cpp": [('"decoder.h"', DECODER)],
    "components/Feed/tests/decoder_test.cpp": [('"decoder.h"', DECODER), ('"pelk/sim/feed.h"', FEED),
                                               ('"pelk/testsupport/root.h"', ROOT)],
    FEED: [('"pelk/records/link.h"', LINK)],
    ROOT: [('"pelk/sim/feed.h"', FEED)],
    "bench/feed_bench.cpp": [('"pelk/testsupport/root.h"', ROOT)],
    "ui/core/forms/Form.h": [],
    "ui/widgets/Grid.h": [('"core/forms/Form.h"', "ui/core/forms/Form.h")],
    "ui/watch/frmMW.h": [('"widgets/Grid.h"', "ui/widgets/Grid.h")],
    "ui/books/frmBook.cpp": [('"../watch/frmMW.h"', "ui/watch/frmMW.h")],
    "ui/web/Page.h": [("<widgets/Grid.h>", "ui/widgets/Grid.h")],
}


def compile_log(root, files):
    """The dependency log of compiling every .cpp: what it read, directly or not."""
    lines = []
    for path in files:
        if not path.endswith(".cpp"):
            continue
        read, todo = [], [path]
        while todo:
            f = todo.pop()
            if f not in read:
                read.append(f)
                todo.extend(found for _, found in files.get(f, []))
        lines.append(f"{path}.o: #deps {len(read)}, deps mtime 1 (VALID)")
        lines.extend(f"    {f if f.startswith('/') else root + '/' + f}" for f in read)
    return "\n".join(lines) + "\n"


def write_tree(root, files):
    for path, includes in files.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), "w", encoding="utf-8") as f:
            f.write("#pragma once\n" if path.endswith(".h") else "")
            f.write("".join(f"#include {spelled}\n" for spelled, _ in includes))
    with open(os.path.join(root, "README.md"), "w", encoding="utf-8") as f:
        f.write(README)
    with open(os.path.join(root, "ui", "CMakeLists.txt"), "w", encoding="utf-8") as f:
        f.write(UI_CMAKE)
    os.makedirs(os.path.join(root, "build"))
    with open(os.path.join(root, "build", "CMakeCache.txt"), "w", encoding="utf-8"):
        pass


def run_check(planted, objects=None):
    """The check's exit code and output over the clean tree with the planted files on top: the
    whole tree, or one target's objects ("x.cpp.o" for the compile of x.cpp), which then writes
    its stamp when it passes (the output says "stamp" at its end)."""
    files = {**CLEAN, **planted}
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, files)
        build = os.path.join(root, "build")
        with open(os.path.join(build, "deps.txt"), "w", encoding="utf-8") as f:
            f.write(compile_log(root, files))
        stamp = os.path.join(build, "target.stamp")
        target = [] if objects is None else ["--stamp", stamp, "--objects", *objects]
        done = subprocess.run([sys.executable, CHECK, "--source", root, "--build", build,
                               "--deps", os.path.join(build, "deps.txt"), *target],
                              capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr + ("stamp" if os.path.exists(stamp) else "")


class Layers(unittest.TestCase):
    def test_a_tree_that_keeps_every_rule_passes(self):
        self.assertEqual(run_check({}), (0, ""))

    def test_each_planted_include_fails_naming_its_rule(self):
        cases = [
            ("a lower folder includes a higher one",
             {"common/src/x.cpp": [('"pelk/sim/feed.h"', FEED)]},
             "includes of a folder listed later in README.md's layout: 1\n  common -> simulator"),
            ("a folder's tests reach above what the README lets them",
             {"components/Feed/tests/page_test.cpp": [('"web/Page.h"', "ui/web/Page.h")]},
             "includes of a folder listed later in README.md's layout: 1\n"
             "  tests of components -> ui"),
            ("a top-level folder the layout does not list",
             {"extras/x.cpp": []},
             "top-level folders README.md's layout does not list: 1\n  extras"),
            ("a ui folder includes one of a higher level",
             {"ui/watch/x.cpp": [('"books/frmBook.cpp"', "ui/books/frmBook.cpp")]},
             "ui/ includes from a lower level into a higher one: 1\n  watch -> books"),
            ("two ui folders include each other",
             {"ui/web/x.cpp": [('"watch/frmMW.h"', "ui/watch/frmMW.h")],
              "ui/watch/y.cpp": [('"web/Page.h"', "ui/web/Page.h")]},
             "ui/ folder pairs that include each other: 2\n  watch <-> web"),
            ("a ui library includes one it does not use",
             {"ui/books/x.cpp": [('"web/Page.h"', "ui/web/Page.h")]},
             "ui/ includes into a library the folder's library does not use: 1\n  books -> web"),
            ("a ui folder with no level",
             {"ui/extras/x.cpp": []},
             "ui/ folders ui/CMakeLists.txt does not bring in: 1\n  extras"),
        ]
        for what, planted, finding in cases:
            with self.subTest(what):
                code, out = run_check(planted)
                self.assertEqual(code, 1, out)
                self.assertIn(finding + "\n", out)

    def test_a_targets_check_reads_what_its_compiles_read(self):
        upward = {"common/src/x.cpp": [('"pelk/sim/feed.h"', FEED)]}
        in_a_header = {LINK: [('"pelk/platform/log.h"', LOG), ('"pelk/sim/feed.h"', FEED)]}
        err = "ui/core/err/Err.h"
        # Each way of the pair in a target of its own: a check of either finds both.
        both_ways = {err: [],
                     "ui/core/forms/Form.cpp": [('"core/err/Err.h"', err)],
                     "ui/core/err/Err.cpp": [('"core/forms/Form.h"', "ui/core/forms/Form.h")]}
        cases = [
            ("its own source", upward, ["common/src/x.cpp.o"], 1,
             "includes of a folder listed later in README.md's layout: 1\n  common -> simulator"),
            ("another target's source", upward, ["components/Feed/src/decoder.cpp.o"], 0,
             "stamp"),
            ("a header of a lower folder its source includes", in_a_header,
             ["components/Feed/src/decoder.cpp.o"], 1,
             "  common -> simulator\n      common/include/pelk/records/link.h: " + FEED),
            ("a same-level ui/ folder it includes", both_ways, ["ui/core/forms/Form.cpp.o"], 1,
             "ui/ folder pairs that include each other: 2\n  core/err <-> core/forms"),
            ("an object the log does not hold", {}, ["common/src/gone.cpp.o"], 1,
             "no record of what these objects read in the dependency log:"),
        ]
        for what, planted, objects, code, finding in cases:
            with self.subTest(what):
                got, out = run_check(planted, objects)
                self.assertEqual(got, code, out)
                self.assertIn(finding, out)
                self.assertEqual(out.endswith("stamp"), code == 0, out)

    @unittest.skipUnless(shutil.which("ninja") and shutil.which("cc"), "no ninja or cc")
    def test_a_targets_check_reads_ninjas_own_log(self):
        # Compiled by Ninja, so that the check reads the binary log the build writes.
        files = {**CLEAN, LINK: [('"pelk/platform/log.h"', LOG), ('"pelk/sim/feed.h"', FEED)]}
        sources = ["components/Feed/src/decoder.cpp", "platform/src/library.cpp"]
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, files)
            build = os.path.join(root, "build")
            folders = " ".join(f"-I../{d}" for d in ("platform/include", "common/include",
                                                     "simulator/include"))
            with open(os.path.join(build, "build.ninja"), "w", encoding="utf-8") as f:
                f.write(f"rule cc\n  command = cc -x c {folders} -MD -MF $out.d -c $in -o $out\n"
                        "  deps = gcc\n  depfile = $out.d\n")
                f.write("".join(f"build {s}.o: cc ../{s}\n" for s in sources))
            built = subprocess.run(["ninja", "-C", build], capture_output=True, text=True)
            self.assertEqual(built.returncode, 0, built.stdout)

            def check(source):
                return subprocess.run([sys.executable, CHECK, "--source", root, "--build", build,
                                       "--objects", f"{source}.o"], capture_output=True, text=True)

            decoder, library = check(sources[0]), check(sources[1])
            self.assertEqual(decoder.returncode, 1, decoder.stdout)
            self.assertIn("  common -> simulator\n", decoder.stdout)
            self.assertEqual((library.returncode, library.stdout), (0, ""))

    def test_the_rules_file_changes_only_with_the_rules(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            rules = os.path.join(root, "build", "rules.txt")

            def write():
                subprocess.run([sys.executable, CHECK, "--source", root, "--write-rules", rules],
                               check=True)
                with open(rules, encoding="utf-8") as f:
                    return f.read(), os.stat(rules).st_mtime_ns

            text, written = write()
            with open(os.path.join(root, "README.md"), "a", encoding="utf-8") as f:
                f.write("More words on the next part.\n")
            self.assertEqual(write(), (text, written))
            with open(os.path.join(root, "ui", "CMakeLists.txt"), "a", encoding="utf-8") as f:
                f.write("pelk_ui_library(extras)\n")
            self.assertNotEqual(write()[0], text)


if __name__ == "__main__":
    unittest.main()
