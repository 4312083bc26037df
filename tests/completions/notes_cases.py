"""The command lines of examples/notes, completed with the files it installs (package tests):
a nested command set, an option's choices, a conflict and a path option. Same form as
cases.py."""

from cases import ALL_FILES, FILES  # noqa: F401  (the folder is the same)

PROGRAMS = ("notes",)

COMMANDS = {"add", "list", "tag", "help"}
LIST_OPTIONS = {"--limit", "--format", "--since", "--all", "--archived", "--help"}

CASES = [
    ("notes ", COMMANDS, "the commands, the alias `ls` left out"),
    ("notes tag ", {"add", "remove", "help"}, "a nested set"),
    ("notes list --format ", {"plain", "json", "table"}, "an option's choices"),
    ("notes ls --format=j", {"--format=json"}, "choices by prefix, after an alias"),
    ("notes list --", LIST_OPTIONS, "the options of list"),
    ("notes list --all --", LIST_OPTIONS - {"--all", "--archived"}, "a conflict"),
    ("notes --dir ", ALL_FILES, "a path option offers files"),
]
