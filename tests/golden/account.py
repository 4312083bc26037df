#!/usr/bin/python3
"""Holds grammar.py, the hand-kept account of the `vesk` grammar, against the commands the
built program declares: every command and `live` subcommand, hidden ones too, with its alias
and whether it is hidden, in declaration order. grammar.py stays written by hand; this only
makes sure it leaves no command out and invents none.

Usage: account.py DECLARED

DECLARED is the program that prints the declared commands (declared.cpp), one per line:
PATH, ALIAS and `hidden` or `shown`, separated by tabs.
"""

import subprocess
import sys

import grammar


def from_account():
    """{path: (aliases, hidden)} in the order grammar.py lists them."""
    out = {}
    for path, cmd in grammar.command_paths()[1:]:
        out[" ".join(path)] = (tuple(cmd.aliases), cmd.hidden)
    return out


def from_program(declared):
    """{path: (aliases, hidden)} in the order the program declares them."""
    out = {}
    text = subprocess.run([declared], check=True, capture_output=True, text=True).stdout
    for line in text.splitlines():
        path, alias, visibility = line.split("\t")
        out[path] = ((alias,) if alias else (), visibility == "hidden")
    if not out:
        sys.exit(f"account: {declared} declared no command")
    return out


def shown(path):
    return f"`vesk {path}`"


def differences(account, program):
    problems = []
    for path in program:
        if path not in account:
            problems.append(f"grammar.py lacks {shown(path)}, which the program declares")
    for path in account:
        if path not in program:
            problems.append(f"grammar.py has {shown(path)}, which the program does not declare")
    for path in account.keys() & program.keys():
        (a_aliases, a_hidden), (p_aliases, p_hidden) = account[path], program[path]
        if a_aliases != p_aliases:
            problems.append(
                f"{shown(path)}: grammar.py gives the aliases {list(a_aliases)}, "
                f"the program {list(p_aliases)}"
            )
        if a_hidden != p_hidden:
            word = {True: "hidden", False: "shown"}
            problems.append(
                f"{shown(path)}: grammar.py has it {word[a_hidden]}, "
                f"the program {word[p_hidden]}"
            )
    # Order matters only once both list the same commands: help and the corpus follow it.
    if not problems and list(account) != list(program):
        problems.append(
            "grammar.py lists the commands in another order than the program declares them: "
            + ", ".join(program)
        )
    return problems


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: account.py DECLARED")
    account = from_account()
    problems = differences(account, from_program(sys.argv[1]))
    for problem in problems:
        print(f"account: {problem}", file=sys.stderr)
    if problems:
        return 1
    print(f"account: grammar.py lists the {len(account)} declared commands")
    return 0


if __name__ == "__main__":
    sys.exit(main())
