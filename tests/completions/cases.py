"""The command lines every shell completes, and what each must offer.

A line ends where the cursor stands. The offer is the set of whole words that may replace the
word at the cursor (for `--format=te`, `--format=terse`), directories without their final
slash. Lines run in a folder that holds FILES.

The full lists (every visible command of `vesk` and of `vesk live`, every option of a command
or of the runner, the runner's formats) are read from the programs' own help, not written here, so a command or
option added to a declaration is completed-tested at once; the help is rendered apart from the
completion scripts, so a script that drops a name still fails. Small offers (prefixes,
conflicts, files) are written by hand.
"""

import subprocess

PROGRAMS = ("vesk", "cli_parse")

# The folder the lines are completed in: a path argument offers these.
FILES = ["notes.txt", "a b.txt", "$(touch injected)", "nested/"]
ALL_FILES = {"notes.txt", "a b.txt", "$(touch injected)", "nested"}


def help_text(executable, *words):
    """The help `executable WORDS --help` prints, off a terminal and without colour."""
    out = subprocess.run([executable, *words, "--help"], capture_output=True, text=True,
                         env={"PATH": "/usr/bin:/bin", "NO_COLOR": "1", "LANG": "C.UTF-8"},
                         timeout=20)
    if out.returncode != 0:
        raise RuntimeError(f"{executable} {' '.join(words)} --help failed: {out.stderr}")
    return out.stdout


def section(help, title):
    """The entry lines of one section of a help text (`Commands:`, `Options:`): those indented
    by two blanks, or by six for an option without a short name; wrapped descriptions are
    indented further."""
    lines = help.split("\n")
    start = lines.index(title) + 1
    entries = []
    for line in lines[start:]:
        if not line.startswith(" "):
            break
        if line[2] != " " or line.startswith("      --"):
            entries.append(line.strip())
    return entries


def listed_commands(help):
    return {entry.split(" ")[0] for entry in section(help, "Commands:")}


def listed_long_options(help):
    """Every `--name` the Options section lists, without its value name."""
    return {word.rstrip(",").split("=")[0] for entry in section(help, "Options:")
            for word in entry.split("  ")[0].split(" ") if word.startswith("--")}


def listed_choices(help, option):
    """The values `option` takes, as its placeholder lists them (`--format <a|b|c>`)."""
    for entry in section(help, "Options:"):
        spec = entry.split("  ")[0]
        if spec.startswith(option + " <"):
            return set(spec[len(option) + 2:-1].split("|"))
    raise RuntimeError(f"{option} lists no values")


def cases(executables):
    """The table, (command line, offer, what it shows), for the programs at `executables`
    (`{"vesk": PATH, "cli_parse": PATH}`)."""
    vesk, cli_parse = executables["vesk"], executables["cli_parse"]
    visible = listed_commands(help_text(vesk))  # `help` included
    live = listed_commands(help_text(vesk, "live"))
    send = listed_long_options(help_text(vesk, "send"))
    poll = listed_long_options(help_text(vesk, "poll"))
    runner_help = help_text(cli_parse)
    runner = listed_long_options(runner_help)
    formats = listed_choices(runner_help, "--format")
    return [
        # Subcommands: the visible ones and `help`; hidden commands and aliases are never offered.
        ("vesk ", visible, "root commands"),
        ("vesk li", {"list", "live", "list-working"}, "root commands by prefix"),
        ("vesk re", {"reboot"}, "hidden `reply` left out"),
        ("vesk s", {"setup", "send", "stop", "session-resume"},
         "hidden `signoff`, `stash` left out"),
        ("vesk as", set(), "alias `ask` left out"),
        ("vesk live ", live, "live subcommands"),
        ("vesk live s", {"start", "stop", "suppress-drift", "signoff"},
         "live subcommands by prefix"),
        ("vesk help ", visible, "help names the root commands"),
        ("vesk help live ", live, "help names the live subcommands"),
        ("vesk help live start ", set(), "help names nothing below a leaf"),
        ("vesk help help ", set(), "help of help takes nothing"),
        # Options, per command; the root's version option; built-ins everywhere.
        ("vesk -", {"--help", "-h", "--version", "-V"}, "root options"),
        ("vesk send --", send, "options of send"),
        ("vesk send -", send | {"-h"}, "long and short options of send"),
        ("vesk send target ", set(), "options only after a dash"),
        ("vesk deliver --", send, "an alias still works when typed"),
        ("vesk reply --", {"--help"}, "a hidden command still works when typed"),
        ("vesk ring --", {"--help"}, "ring has no send options"),
        ("vesk poll me --once --", poll - {"--once"}, "an option given is not offered again"),
        ("vesk live signoff me -m bye -", {"--help", "-h"}, "given by its short name"),
        ("vesk live signoff me -mbye --", {"--help"}, "short option with its value attached"),
        ("vesk poll me --timeout ", set(), "a number: neither options nor commands"),
        ("vesk poll me --timeout --", set(), "the option's value, whatever it looks like"),
        # Conflicts: --all and --offline are never offered together.
        ("vesk list --all --", {"--here", "--verbose", "--help"}, "after --all, no --offline"),
        ("vesk list --offline --", {"--here", "--verbose", "--help"}, "after --offline, no --all"),
        ("vesk live list --here --all -", {"--verbose", "--help", "-h"}, "the same under live"),
        # Paths, the end of options and trailing lists.
        ("vesk new-alarm me 10m --message-file ", ALL_FILES, "a path argument offers files"),
        ("vesk new-alarm me 10m --message-file no", {"notes.txt"}, "files by prefix"),
        ("vesk new-alarm me 10m --message-file a", {"a b.txt"}, "a file name with a blank"),
        ("vesk new-alarm me 10m --message-file=no", {"--message-file=notes.txt"},
         "a path attached with ="),
        ("vesk new-alarm me 10m --", {"--message-file", "--help"}, "before the trailing list"),
        ("vesk new-alarm me 10m hello --", set(), "inside a trailing list"),
        ("vesk new-alarm me 10m hello --message-file ", set(), "a trailing list takes every word"),
        ("vesk live amend-signoff me note -", set(), "inside the other trailing list"),
        ("vesk send -- ", set(), "after --"),
        ("vesk send -- --", set(), "after --, a dash word is a value"),
        ("vesk -- ", set(), "after -- at the root"),
        # Words with blanks and shell syntax are compared, never run.
        ("vesk send '$(touch injected)' --", send, "a quoted word with shell syntax"),
        # Allowed values: the runner's options.
        ("cli_parse --format ", formats, "allowed values"),
        ("cli_parse --color a", {"auto", "always"}, "allowed values by prefix"),
        ("cli_parse --format=",
         {"--format=" + name for name in formats},
         "allowed values attached with ="),
        ("cli_parse --format=te", {"--format=terse"}, "attached, by prefix"),
        ("cli_parse --", runner, "runner options"),
        ("cli_parse --format json --form", set(), "a value option given is not offered again"),
        ("cli_parse --skip x --sk", {"--skip"}, "a repeatable option is offered again"),
        ("cli_parse --ignored --i", set(), "conflicting options"),
        ("cli_parse -q -", (runner - {"--quiet"}) | {"-h", "-Z"}, "short flag given"),
    ]
