#!/usr/bin/python3
"""Checks the manual pages vesk-gen wrote, with mandoc and man.

    pages.py MAN1 VERSION PROGRAM=EXECUTABLE...   the pages of these programs
    pages.py MAN1 VERSION --only PAGE...          exactly these pages (a toy tree)

Every page in MAN1 must pass `mandoc -Tlint` without a word and render with `man -l` without a
complaint, showing its version. With programs, the pages must be exactly one per command that
the program's help lists (recursively, but for `help`), so none for a hidden command; each
page's synopsis must be the usage line that the command's own help shows.
"""

import os
import re
import subprocess
import sys

ENV = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "MANWIDTH": "250", "MANPAGER": "cat",
       "PAGER": "cat", "HOME": "/nonexistent"}


def listed_commands(help_text):
    """The names in the Commands section of a help text (rows start with two blanks)."""
    names, inside = [], False
    for row in help_text.split("\n"):
        if row == "Commands:":
            inside = True
        elif inside and not row.startswith(" "):
            inside = False
        elif inside and re.match(r"  \S", row):
            names.append(row.split()[0])
    return names


def commands_of(program, executable):
    """Maps each page name that help calls for to the command's usage line."""
    pages, pending = {}, [[]]
    while pending:
        path = pending.pop()
        out = subprocess.run([executable, *path, "--help"], capture_output=True, text=True,
                             env=ENV, timeout=60)
        usage = re.search(r"^Usage: (.*)$", out.stdout, re.M)
        if out.returncode != 0 or not usage:
            raise RuntimeError(f"{program} {' '.join(path)} --help: {out.stderr}")
        # The usage names the program as it was run; the page names it as installed.
        shown = usage.group(1).split(" ", 1)
        pages["-".join([program, *path]) + ".1"] = " ".join([program, *shown[1:]])
        pending += [path + [name] for name in listed_commands(out.stdout) if name != "help"]
    return pages


def plain(text):
    """man's output without the typographic dashes a formatter may choose."""
    return text.replace("\u2010", "-").replace("\u2212", "-")


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    man1, version, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    expected = {}  # page → usage line to find in it, or None
    if rest[0] == "--only":
        expected = {page: None for page in rest[1:]}
    else:
        for spec in rest:
            program, _, executable = spec.partition("=")
            expected.update(commands_of(program, executable))
    found = sorted(name for name in os.listdir(man1) if name.endswith(".1"))
    problems = []
    if set(found) != set(expected):
        problems.append(f"pages without a command: {sorted(set(found) - set(expected))}; "
                        f"commands without a page: {sorted(set(expected) - set(found))}")
    for name in found:
        page = os.path.join(man1, name)
        lint = subprocess.run(["mandoc", "-Tlint", page], capture_output=True, text=True,
                              env=ENV, timeout=60)
        if lint.returncode != 0 or lint.stdout or lint.stderr:
            problems.append(f"{name}: mandoc -Tlint: {lint.stdout}{lint.stderr}")
        shown = subprocess.run(["man", "-l", page], capture_output=True, text=True, env=ENV,
                               timeout=60)
        text = plain(shown.stdout)
        if shown.returncode != 0 or shown.stderr or "NAME" not in text:
            problems.append(f"{name}: man -l: status {shown.returncode}: {shown.stderr}")
        elif f" {version} " not in text:
            problems.append(f"{name}: the version {version} is not shown")
        usage = expected.get(name)
        if usage and usage not in text:
            problems.append(f"{name}: the synopsis is not {usage!r}:\n{text}")
    for problem in problems:
        print(problem)
    print(f"{len(found)} pages, {len(problems)} problems")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
