#!/usr/bin/python3
"""Checks of vesk-gen as a process.

    vesk_gen.py reference VESK_GEN DOCS   DOCS (docs/commands.md) is what vesk-gen writes today
    vesk_gen.py tables MARKDOWN...        every table row of each file has its two cells
    vesk_gen.py options VESK_GEN          its own command line: help, and refusals
    vesk_gen.py generator GENERATOR LIBRARY FUNCTION
                                          the generator vesk_generate_docs built for the toy
                                          tree wrote in FUNCTION what toy_gen wrote in LIBRARY
                                          through the library; its command line refuses what
                                          it cannot write

When the reference differs, the difference is shown; to update the file, run from the source
folder: build/default/tools/vesk-gen --reference > docs/commands.md
"""

import difflib
import os
import re
import subprocess
import sys
import tempfile


def run(*argv):
    return subprocess.run(list(argv), capture_output=True, text=True, timeout=60)


def reference(vesk_gen, docs):
    out = run(vesk_gen, "--reference")
    if out.returncode != 0 or out.stderr:
        return [f"vesk-gen --reference: status {out.returncode}: {out.stderr}"]
    with open(docs, encoding="utf-8", newline="") as f:
        committed = f.read()
    if committed == out.stdout:
        return []
    diff = difflib.unified_diff(committed.splitlines(), out.stdout.splitlines(),
                                "docs/commands.md", "vesk-gen --reference", lineterm="", n=1)
    return ["docs/commands.md differs from the declarations; update it with\n"
            "  build/default/tools/vesk-gen --reference > docs/commands.md\n" +
            "\n".join(list(diff)[:80])]


def tables(files):
    """A `|` that is not escaped ends a cell: a text holding one would break its table."""
    problems = []
    for name in files:
        with open(name, encoding="utf-8") as f:
            for number, row in enumerate(f, 1):
                if not row.startswith("|"):
                    continue
                cells = re.split(r"(?<!\\)\|", row.rstrip("\n"))[1:-1]
                if len(cells) != 2:
                    problems.append(f"{name}:{number}: {len(cells)} cells: {row}")
    return problems


def command_line(program, usage, refusals_in):
    """PROGRAM --help shows USAGE; each refusal that refusals_in(folder, a file in it) lists,
    (arguments, status, words the message must hold), ends with that status and those words
    on standard error, and nothing on standard output."""
    problems = []
    shown = run(program, "--help")
    if shown.returncode != 0 or usage not in shown.stdout:
        problems.append(f"--help: status {shown.returncode}: {shown.stdout}{shown.stderr}")
    with tempfile.TemporaryDirectory() as work:
        blocker = os.path.join(work, "file")
        open(blocker, "w").close()
        for argv, status, words in refusals_in(work, blocker):
            out = run(program, *argv)
            if out.returncode != status or words not in out.stderr or out.stdout:
                problems.append(f"{argv}: wanted status {status} and {words!r} on standard "
                                f"error; got {out.returncode}: {out.stdout!r} {out.stderr!r}")
    return problems


def options(vesk_gen):
    problems = command_line(vesk_gen, "Usage: vesk-gen [OPTIONS] [OUTDIR]", lambda work, blocker: [
        ([], 2, "nothing to do"),
        (["--date", "2024-1-01", work], 2, "YYYY-MM-DD"),
        (["--date", "yesterday", "--reference"], 2, "YYYY-MM-DD"),
        # Dates that are not in the calendar: manual page readers cannot show them.
        (["--date", "2024-13-45", "--reference"], 2, "'2024-13-45'"),
        (["--date", "2023-02-29", work], 2, "a day of the calendar"),
        (["--date", "2024-04-31", work], 2, "a day of the calendar"),
        (["--bogus"], 2, "--bogus"),
        (["--date"], 2, "--date"),
        ([os.path.join(blocker, "below")], 1, "cannot write"),
    ])
    # A leap day is a day of the calendar.
    with tempfile.TemporaryDirectory() as work:
        leap = run(vesk_gen, "--date", "2024-02-29", os.path.join(work, "pages"))
        if leap.returncode != 0 or leap.stderr:
            problems.append(f"--date 2024-02-29: status {leap.returncode}: {leap.stderr}")
    return problems


def files_below(root):
    out = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                out[os.path.relpath(path, root)] = f.read()
    return out


def generator(program, library, function):
    problems = []
    wrote = files_below(function)
    for name, text in files_below(library).items():
        if name in ("toy.md", "stamp"):
            continue
        if wrote.pop(name, None) != text:
            problems.append(f"{name}: the generator did not write what the library wrote")
    wrote.pop("stamp", None)
    if wrote:
        problems.append(f"the generator wrote more: {sorted(wrote)}")
    # The references differ only in their preambles: the library's names the command that
    # rewrites it.
    with open(os.path.join(library, "toy.md"), encoding="utf-8") as f:
        by_library = f.read()
    with open(function + ".md", encoding="utf-8") as f:
        by_function = f.read()
    if by_library[by_library.index("\n## "):] != by_function[by_function.index("\n## "):]:
        problems.append("the generator's reference differs from the library's")

    problems += command_line(program, "--exit-status <CODE=MEANING>", lambda work, blocker: [
        ([], 2, "nothing to do"),
        (["--date", "2023-02-29", work], 2, "a day of the calendar"),
        (["--exit-status", "0", work], 2, "'0'"),
        (["--exit-status", "=fine", work], 2, "CODE=MEANING"),
        (["--program", "../up", work], 2, "'../up'"),
        (["--program", "..", work], 2, "a file name"),
        (["--program", "", work], 2, "a file name"),
        (["--reference", os.path.join(blocker, "toy.md")], 1, "cannot write"),
        ([os.path.join(blocker, "below")], 1, "cannot write"),
    ])
    with tempfile.TemporaryDirectory() as work:
        # Named otherwise, with a version and statuses of its own.
        out = run(program, "--program", "other", "--program-version", "9.9", "--exit-status",
                  "3=Three = three", os.path.join(work, "other"))
        page = os.path.join(work, "other", "man", "man1", "other-fetch.1")
        if out.returncode != 0 or not os.path.exists(page):
            problems.append(f"--program other: status {out.returncode}: {out.stderr}")
        else:
            with open(page, encoding="utf-8") as f:
                text = f.read()
            for words in ('"other 9.9"', ".B 3\nThree = three\n"):
                if words not in text:
                    problems.append(f"other-fetch.1 does not hold {words!r}:\n{text}")
    return problems


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "reference":
        problems = reference(sys.argv[2], sys.argv[3])
    elif len(sys.argv) >= 3 and sys.argv[1] == "tables":
        problems = tables(sys.argv[2:])
    elif len(sys.argv) == 3 and sys.argv[1] == "options":
        problems = options(sys.argv[2])
    elif len(sys.argv) == 5 and sys.argv[1] == "generator":
        problems = generator(*sys.argv[2:])
    else:
        sys.exit(__doc__)
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
