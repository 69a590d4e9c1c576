#!/usr/bin/env python3
"""Lists the member functions that a class declares and nothing defines.

The declarations are read from the tree's sources (the class bodies of every header and source);
a member counts as defined when a built object file defines it (nm: the definitions a macro
writes too) or a source defines it out of its class (the ones the compiler inlined away), with
as many parameters. Pure virtuals, defaulted and deleted members, Qt signals (moc defines them),
friends and the members of templates are not listed.

  undefined_members.py --tree SRC --build BUILD [--check]

--check exits 1 when one is listed.
"""

import argparse
import os
import re
import subprocess
import sys

SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inl")
SKIPPED_FOLDERS = {".git", "node_modules"}

ACCESS = re.compile(r"^(public|protected|private)(\s+(slots|Q_SLOTS))?$|^(signals|Q_SIGNALS)$")
CLASS_HEAD = re.compile(r"^(template\s*<.*>\s*)?(class|struct|union)\b(.*)$", re.S)
NAMESPACE_HEAD = re.compile(r'^(inline\s+)?namespace\b|^extern\s+"C"\s*$')
BODY = "\x00"  # stands for a brace block in a statement
MACRO = re.compile(r"^[A-Z][A-Z0-9_]+\b")
NOT_A_NAME = {
    "alignas", "decltype", "noexcept", "operator", "sizeof", "static_assert", "void",
    "requires", "return", "if", "while", "for", "switch",
}


def strip_code(text):
    """The text without comments, literals and preprocessor lines; newlines kept."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c in " \t":
            out.append(c)
            i += 1
            continue
        if line_start and c == "#":
            # A directive, with its continuation lines.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                i += 1
            continue
        line_start = False
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("\n" * text.count("\n", i, end))
            i = end
            continue
        raw = re.match(r'(u8|u|U|L)?R"([^(\s]*)\(', text[i:i + 24])
        if raw:
            close = ")" + raw.group(2) + '"'
            end = text.find(close, i + raw.end())
            end = n if end < 0 else end + len(close)
            out.append('""' + "\n" * text.count("\n", i, end))
            i = end
            continue
        separator = c == "'" and i > 0 and text[i - 1].isalnum() and text[i + 1:i + 2].isalnum()
        if c in "\"'" and not separator:
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
            continue
        if c == "\n":
            line_start = True
        out.append(c)
        i += 1
    return "".join(out)


def skip_block(text, i):
    """The index after the brace block that opens at text[i]."""
    depth = 0
    n = len(text)
    while i < n:
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return n


def strip_macros(statement):
    """The statement without the leading macro uses (Q_OBJECT, Q_PROPERTY(...), PELK_API ...)."""
    s = statement.strip()
    while True:
        m = MACRO.match(s)
        if not m:
            return s
        rest = s[m.end():].lstrip()
        if rest.startswith("("):
            depth = 0
            for k, ch in enumerate(rest):
                depth += ch == "("
                depth -= ch == ")"
                if depth == 0:
                    rest = rest[k + 1:]
                    break
        s = rest.lstrip()


def class_name(head):
    """The class's own name from the text after class/struct/union, or ''."""
    base = re.split(r"(?<!:):(?!:)", head, maxsplit=1)[0]
    base = re.sub(r"\[\[.*?\]\]|alignas\s*\([^)]*\)", " ", base)
    words = [w for w in re.findall(r"[A-Za-z_]\w*", base) if w != "final"]
    return words[-1] if words else ""


def matching_paren(s, i):
    depth = 0
    for k in range(i, len(s)):
        depth += s[k] == "("
        depth -= s[k] == ")"
        if depth == 0:
            return k
    return -1


def arity(params):
    """How many parameters a parameter list holds."""
    params = params.strip()
    if params in ("", "void"):
        return 0
    depth, commas = 0, 0
    for ch in params:
        if ch in "([{<":
            depth += 1
        elif ch in ")]}>":
            depth -= 1
        elif ch == "," and depth == 0:
            commas += 1
    return commas + 1


def declared_member(statement):
    """The member function a class-level statement without a body declares, or None."""
    s = strip_macros(statement)
    s = re.sub(r"\[\[.*?\]\]", " ", s).strip()
    if not s or re.match(r"(friend|using|typedef|static_assert|template|enum|Q_SIGNAL)\b", s):
        return None
    op = re.search(r"\boperator\s*(\(\)|\[\]|[^\s\w(]+|\s[\w:<>*&\s]+?)\s*\(", s)
    if op:
        name = "operator" + re.sub(r"\s+", "", op.group(1))
        paren = op.end() - 1
    else:
        # The first parenthesis outside template arguments.
        angle = 0
        paren = -1
        for k, ch in enumerate(s):
            if ch == "<":
                angle += 1
            elif ch == ">":
                angle -= 1
            elif ch == "=" and angle == 0:
                return None  # a data member with its value
            elif ch == "(" and angle == 0:
                paren = k
                break
        if paren < 0:
            return None
        m = re.search(r"(~?\s*[A-Za-z_]\w*)\s*$", s[:paren])
        if not m:
            return None
        name = re.sub(r"\s+", "", m.group(1))
        if name in NOT_A_NAME:
            return None
        if re.match(r"\(\s*[*&]", s[paren:]):
            return None  # a pointer to a function
    close = matching_paren(s, paren)
    if close < 0:
        return None
    tail = s[close + 1:]
    if re.search(r"=\s*(0|default|delete)\s*$", tail):
        return None
    return f"{name}/{arity(s[paren + 1:close])}"


def scan(text, on_member, on_definition):
    """Walks the class bodies of a source: on_member(classes, "name/parameters") for each member
    declared without a body, on_definition(qualified, parameters) for each definition outside a
    class."""
    # Scope stack entries: ("ns",), ("class", name, templated, access).
    scopes = [("ns",)]
    statement = []
    i, n = 0, len(text)
    paren = 0
    while i < n:
        c = text[i]
        top = scopes[-1]
        in_class = top[0] == "class"
        if c == "(":
            paren += 1
        elif c == ")":
            paren = max(paren - 1, 0)
        if paren > 0 or c in "()":
            statement.append(c)
            i += 1
            continue
        if c == "{":
            head = strip_macros(re.sub(r"\s+", " ", "".join(statement)))
            ch = CLASS_HEAD.match(head)
            if ch and not head.startswith("enum"):
                templated = bool(ch.group(1)) or any(s[0] == "class" and s[2] for s in scopes)
                scopes.append(("class", class_name(ch.group(3)), templated, "private"))
                statement = []
                i += 1
                continue
            if not in_class and NAMESPACE_HEAD.match(head):
                scopes.append(("ns",))
                statement = []
                i += 1
                continue
            if not in_class:
                q = re.search(
                    r"((?:\w+\s*::\s*)+)(~?\s*\w+|operator\s*[^\s(]+(?:\s*\(\))?)\s*\(", head)
                close = matching_paren(head, q.end() - 1) if q else -1
                if close > 0 and not head.startswith("template"):
                    on_definition(re.sub(r"\s+", "", q.group(1) + q.group(2)),
                                  arity(head[q.end():close]))
            # A body or a braced value: skipped; a statement that goes on after it is not a
            # declaration.
            i = skip_block(text, i)
            rest = text[i:i + 64].lstrip()
            if rest[:1] in (";", ",", ".", ")") or (rest[:1] == "{" and in_class):
                statement = [BODY]
            else:
                statement = []
            continue
        if c == "}":
            if len(scopes) > 1:
                scopes.pop()
            statement = []
            i += 1
            continue
        if c == ";":
            if in_class:
                body = "".join(statement)
                if BODY not in body and top[3] != "signals":
                    name = declared_member(re.sub(r"\s+", " ", body))
                    if name and not top[2]:
                        on_member([s[1] for s in scopes if s[0] == "class"], name)
            statement = []
            i += 1
            continue
        if c == ":" and in_class and text[i + 1:i + 2] != ":" and text[i - 1:i] != ":":
            word = strip_macros(re.sub(r"\s+", " ", "".join(statement)))
            a = ACCESS.match(word)
            if a:
                access = "signals" if a.group(4) else a.group(1)
                scopes[-1] = top[:3] + (access,)
                statement = []
                i += 1
                continue
        statement.append(c)
        i += 1


def source_files(tree, build):
    build = os.path.realpath(build)
    for root, dirs, files in os.walk(tree):
        dirs[:] = sorted(
            d for d in dirs
            if d not in SKIPPED_FOLDERS and not d.startswith("build")
            and os.path.realpath(os.path.join(root, d)) != build)
        for f in sorted(files):
            if f.endswith(SOURCE_ENDINGS):
                yield os.path.join(root, f)


def suffixes(qualified, count):
    """Class::name/count and every longer qualified tail of a defined name."""
    parts = [p for p in qualified.split("::") if p]
    return {"::".join(parts[k:]) + f"/{count}" for k in range(len(parts) - 1)}


def strip_template_args(name):
    out, depth = [], 0
    for ch in name:
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        elif depth == 0:
            out.append(ch)
    return "".join(out)


def defined_in_objects(build):
    """The qualified names of the functions the build's object files define."""
    objects = []
    for root, dirs, files in os.walk(build):
        objects += [os.path.join(root, f) for f in files if f.endswith(".o")]
    names = set()
    for k in range(0, len(objects), 400):
        out = subprocess.run(["nm", "-C", "--defined-only", *objects[k:k + 400]],
                             capture_output=True, text=True, check=False).stdout
        for line in out.splitlines():
            parts = line.split(" ", 2)
            if len(parts) < 3 or parts[1] not in "TtWw":
                continue
            sym = parts[2].replace("(anonymous namespace)", "")
            m = re.match(r"(.*?\boperator\s*(?:\(\)|[^\s(]+|\s[^(]+))\(|(.*?)\(", sym)
            if not m:
                continue
            qualified = strip_template_args(m.group(1) or m.group(2))
            qualified = re.sub(r"\s+", "", qualified)
            close = matching_paren(sym, m.end() - 1)
            names.update(suffixes(qualified, arity(sym[m.end():close])))
    return names


def undefined_members(tree, build):
    """(source, Class::name/parameters) of every member declared and never defined."""
    declared = set()
    defined = defined_in_objects(build)
    for path in source_files(tree, build):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = strip_code(f.read())
        rel = os.path.relpath(path, tree)

        def member(classes, name, rel=rel):
            if classes[-1]:
                declared.add((rel, "::".join(classes + [name])))

        def definition(qualified, count):
            defined.update(suffixes(qualified, count))

        scan(text, member, definition)
    return sorted(d for d in declared if d[1] not in defined)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--tree", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    found = undefined_members(args.tree, args.build)
    for rel, member in found:
        name, count = member.rsplit("/", 1)
        print(f"{rel}: {name} ({count} parameters) is declared and never defined")
    print(f"{len(found)} member functions declared and never defined")
    return 1 if args.check and found else 0


if __name__ == "__main__":
    sys.exit(main())
