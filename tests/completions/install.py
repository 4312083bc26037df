#!/usr/bin/python3
"""Installs the build into a fresh prefix and checks that the shells and man find what vesk-gen
wrote, each by its own lookup, with PREFIX/share as the data folder:

    install.py CMAKE BUILD

bash through bash-completion's loader, fish through its vendor completions, zsh through
compinit and fpath, man through its search path (-M), the pages compressed. cli_parse, kept
off the path, gets no completions and no page there.
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive import loads_by_name  # noqa: E402

PROGRAMS = ("vesk",)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    cmake, build = sys.argv[1:]
    problems = []
    with tempfile.TemporaryDirectory() as work:
        prefix = os.path.join(work, "prefix")
        out = subprocess.run([cmake, "--install", build, "--prefix", prefix],
                             capture_output=True, text=True, timeout=120)
        if out.returncode != 0:
            sys.exit(f"cmake --install: {out.stdout}{out.stderr}")
        share = os.path.join(prefix, "share")
        for shell in ("bash", "fish"):
            problem = loads_by_name(shell, PROGRAMS, share, work)
            if problem:
                problems.append(f"{shell}: {problem}")
        zsh = subprocess.run(
            ["zsh", "-f", "-c", 'fpath=("$1" $fpath); autoload -Uz compinit; compinit -u -D; '
             'print -r -- $_comps[vesk] $_comps[cli_parse]', "zsh",
             os.path.join(share, "zsh", "site-functions")],
            capture_output=True, text=True, timeout=60, cwd=work)
        if zsh.stdout.split() != ["_vesk"]:
            problems.append(f"zsh: compinit did not find the functions: {zsh.stdout}{zsh.stderr}")
        env = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8", "MANPAGER": "cat", "HOME": work}
        for page in ("vesk", "vesk-live-start", "vesk-probe"):
            man = subprocess.run(["man", "-M", os.path.join(share, "man"), page],
                                 capture_output=True, text=True, env=env, timeout=60)
            if man.returncode != 0 or "SYNOPSIS" not in man.stdout:
                problems.append(f"man {page}: status {man.returncode}: {man.stderr}")
        for folder, _, files in os.walk(share):
            for name in files:
                if "cli_parse" in name:
                    problems.append(f"installed for cli_parse: {os.path.join(folder, name)}")
                elif folder.endswith("man1") and not name.endswith(".1.gz"):
                    problems.append(f"a page not compressed: {name}")
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
