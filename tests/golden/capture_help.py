#!/usr/bin/python3
"""Prints the help of every command as the built tools show it, as one text: each entry a
header line naming the invocation, its exit status and the stream, then the exact bytes.

Usage: capture_help.py VESK CLI_PARSE

The commands come from the same account of the grammar as the corpus (grammar.py), not
from the help output itself, so that a command that disappears from help is noticed.
The tools run with argv[0] set to their usual names, so the file name of the build output
does not show, and with an environment that fixes what might reach the layout.
"""

import os
import signal
import subprocess
import sys

import grammar

TIMEOUT_SECONDS = 60


def invocations():
    """(program, argument words) in capture order."""
    out = [("vesk", [])]
    for words in (["-h"], ["--help"], ["help"], ["-V"], ["--version"]):
        out.append(("vesk", words))
    for path, cmd in grammar.command_paths()[1:] + grammar.alias_paths():
        out.append(("vesk", [*path, "--help"]))
        out.append(("vesk", ["help", *path]))
        if cmd.subcommands:
            out.append(("vesk", [*path]))  # bare: help, as an error
            out.append(("vesk", [*path, "help"]))
            out.append(("vesk", [*path, "help", "help"]))
    out.append(("vesk", ["help", "help"]))
    out.append(("vesk", ["help", "--help"]))
    out.append(("cli_parse", ["--help"]))
    out.append(("cli_parse", ["-h"]))
    return out


def environment():
    env = dict(os.environ)
    for name in ("COLUMNS", "LINES", "TERM"):
        env.pop(name, None)
    env["LC_ALL"] = "C"
    env["NO_COLOR"] = "1"
    return env


def header(title, status, stream):
    return f"==> {title} ({status}, {stream}) <==\n".encode()


def capture(program_path, argv0, words, env):
    title = " ".join([argv0, *words])
    result = subprocess.run(
        [argv0, *words],
        executable=program_path,
        stdin=subprocess.DEVNULL,
        capture_output=True,
        env=env,
        timeout=TIMEOUT_SECONDS,
    )
    code = result.returncode
    status = f"exit {code}" if code >= 0 else f"killed by {signal.Signals(-code).name}"
    out = b""
    for stream, data in (("stdout", result.stdout), ("stderr", result.stderr)):
        if data:
            out += header(title, status, stream) + data
            if not data.endswith(b"\n"):
                out += b"\n[no newline at end]\n"
    return out or header(title, status, "no output")


def main():
    if len(sys.argv) != 3:
        sys.stderr.write("usage: capture_help.py VESK CLI_PARSE\n")
        return 2
    programs = {"vesk": sys.argv[1], "cli_parse": sys.argv[2]}
    env = environment()
    out = sys.stdout.buffer
    for name, words in invocations():
        out.write(capture(programs[name], name, words, env))
    out.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main())
