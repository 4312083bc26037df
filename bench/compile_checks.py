#!/usr/bin/python3
"""What a check costs to compile, beside GoogleTest's and doctest's, and how the cost grows.

Writes files of N one-assertion checks in each style (a vesk::checks suite, a vesk::checks
table with registry_of, GoogleTest's TEST, doctest's TEST_CASE) and an empty file of each (its
includes only), compiles each at -O0 as a check file is compiled while it is worked on, and
prints a table: the time and, under callgrind, the instructions per check over the empty
file's. Instructions do not move with the machine's load; times of one run compare with one
another. The suite and the table are also compiled at 1,000 and 10,000 checks, with the
compiler's default limits, to show the growth is linear.

    bench/compile_checks.py OUT_DIR --include PLATFORM_DIR [--runs 3] [--no-callgrind]
"""

import argparse
import json
import os
import re
import statistics
import subprocess
import sys

CXX = os.environ.get("CXX", "g++")

# Each style: what a file starts with, how one check is written, and what ends the file.
STYLES = {
    "vesk::checks suite": (
        '#include <vesk/checks/checks.hpp>\nusing namespace vesk::checks;\nint f(int);\n'
        'const Suite<"s"> s = {\n',
        '    {{"check_{i}", [] {{ expect_eq(f({i}), {i}); }}}},\n',
        "};\n",
    ),
    "vesk::checks table": (
        "#include <vesk/checks/checks.hpp>\nusing namespace vesk::checks;\nint f(int);\n"
        "constexpr Check table[] = {\n",
        '    {{"check_{i}", [] {{ expect_eq(f({i}), {i}); }}}},\n',
        "};\nconst void* registry = &registry_of<table>;\n",
    ),
    "GoogleTest": (
        "#include <gtest/gtest.h>\nint f(int);\n",
        "TEST(S, check_{i}) {{ EXPECT_EQ(f({i}), {i}); }}\n",
        "",
    ),
    "doctest": (
        "#include <doctest/doctest.h>\nint f(int);\n",
        'TEST_CASE("check_{i}") {{ CHECK(f({i}) == {i}); }}\n',
        "",
    ),
}
EMPTY = {
    "vesk::checks suite": "#include <vesk/checks/checks.hpp>\nint f(int);\n",
    "vesk::checks table": "#include <vesk/checks/checks.hpp>\nint f(int);\n",
    "GoogleTest": "#include <gtest/gtest.h>\nint f(int);\n",
    "doctest": "#include <doctest/doctest.h>\nint f(int);\n",
}
PEER_CHECKS = 500  # per file, for the per-check comparison
CALLGRIND_CHECKS = 100  # callgrind runs the compiler some fifty times slower
SCALE = (1000, 10000)


def slug(style):
    return re.sub(r"[^a-z]+", "_", style.lower()).strip("_")


def write(out, style, n):
    path = os.path.join(out, f"{slug(style)}_{n}.cpp")
    if n == 0:
        text = EMPTY[style]
    else:
        head, row, tail = STYLES[style]
        text = head + "".join(row.format(i=i) for i in range(n)) + tail
    with open(path, "w") as f:
        f.write(text)
    return path


def command(path, include):
    return [CXX, "-std=c++20", "-O0", "-I", include, "-c", path, "-o", "/dev/null"]


def seconds(paths, include, runs, out):
    """The median wall time of compiling each file, the files taking turns."""
    args = ["hyperfine", "-N", "--style", "none", "--runs", str(runs), "--export-json",
            os.path.join(out, "times.json")]
    for path in paths:
        args += ["--command-name", path, " ".join(command(path, include))]
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(out, "times.json")) as f:
        results = json.load(f)["results"]
    return {r["command"]: statistics.median(r["times"]) for r in results}


def instructions(path, include, out):
    """Instructions the compiler ran for `path`, counted by callgrind (driver and cc1plus)."""
    prefix = os.path.join(out, "callgrind." + os.path.basename(path))
    run = subprocess.run(
        ["valgrind", "--tool=callgrind", "--trace-children=yes",
         f"--callgrind-out-file={prefix}.%p"] + command(path, include),
        capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"compile_checks: {path} did not compile under callgrind:\n{run.stderr}")
    return sum(int(n) for n in re.findall(r"Collected : (\d+)", run.stderr))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--include", required=True)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--no-callgrind", action="store_true")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)

    files = {(style, n): write(args.out, style, n) for style in STYLES for n in (0, PEER_CHECKS)}
    for style in ("vesk::checks suite", "vesk::checks table"):
        for n in SCALE:
            files[(style, n)] = write(args.out, style, n)
    print("compile_checks: compiling each file, the files taking turns", file=sys.stderr)
    times = seconds(list(files.values()), args.include, args.runs, args.out)

    counts = {}
    if not args.no_callgrind:
        print("compile_checks: callgrind", file=sys.stderr)
        for style in STYLES:
            for n in (0, CALLGRIND_CHECKS):
                path = write(args.out, style, n)
                counts[(style, n)] = instructions(path, args.include, args.out)

    print(f"| compiling at -O0 | empty file (s) | {PEER_CHECKS} checks (s) | per check (ms) "
          f"| instructions per check (millions, {CALLGRIND_CHECKS} checks) |")
    print("| --- | --- | --- | --- | --- |")
    per_check = {}
    for style in STYLES:
        empty = times[files[(style, 0)]]
        full = times[files[(style, PEER_CHECKS)]]
        per_check[style] = (full - empty) / PEER_CHECKS
        count = "n/a"
        if counts:
            count = "%.1f" % ((counts[(style, CALLGRIND_CHECKS)] - counts[(style, 0)]) /
                              CALLGRIND_CHECKS / 1e6)
        print(f"| {style} | {empty:.2f} | {full:.2f} | {per_check[style] * 1000:.2f} | {count} |")
    print()
    print("| growth | 1,000 checks (s) | 10,000 checks (s) | per check at 10,000 / at 1,000 |")
    print("| --- | --- | --- | --- |")
    for style in ("vesk::checks suite", "vesk::checks table"):
        empty = times[files[(style, 0)]]
        small = times[files[(style, SCALE[0])]]
        large = times[files[(style, SCALE[1])]]
        ratio = ((large - empty) / SCALE[1]) / ((small - empty) / SCALE[0])
        print(f"| {style} | {small:.2f} | {large:.2f} | {ratio:.2f} |")
    with open(os.path.join(args.out, "compile.json"), "w") as f:
        json.dump({"seconds": {f"{s}@{n}": t for (s, n), p in files.items()
                               for t in [times[p]]},
                   "instructions": {f"{s}@{n}": c for (s, n), c in counts.items()}}, f, indent=1)


if __name__ == "__main__":
    main()
