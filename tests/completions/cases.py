"""The command lines every shell completes, and what each must offer.

A line ends where the cursor stands. The offer is the set of whole words that may replace the
word at the cursor (for `--format=te`, `--format=terse`), directories without their final
slash. Lines run in a folder that holds FILES.
"""

PROGRAMS = ("vesk", "cli_parse")

# The folder the lines are completed in: a path argument offers these.
FILES = ["notes.txt", "a b.txt", "$(touch injected)", "nested/"]
ALL_FILES = {"notes.txt", "a b.txt", "$(touch injected)", "nested"}

VISIBLE = {
    "setup", "poll", "send", "ring", "list", "whoami", "stop", "cleanup-session", "gsd-setup",
    "reboot", "session-resume", "plugin-session-start", "live", "new-alarm", "list-working",
    "doctor", "help",
}
LIVE = {
    "start", "stop", "list", "commune", "pulse-wait", "list-psyches", "psyche-download",
    "clear-psyche", "suppress-drift", "revive", "boot-spine", "signoff", "amend-signoff", "fork",
    "pick-spec", "help",
}
SEND_OPTIONS = {"--reply-to", "--deferred", "--help"}
RUNNER_OPTIONS = {
    "--exact", "--skip", "--exclude-should-panic", "--list", "--format", "--quiet", "--report",
    "--logfile", "--report-time", "--ensure-time", "--nocapture", "--no-capture", "--show-output",
    "--ignored", "--include-ignored", "--color", "--test-threads", "--shuffle", "--shuffle-seed",
    "--shard-count", "--shard-index", "--fail-fast", "--retries", "--timeout",
    "--force-run-in-process", "--no-tests", "--test", "--bench", "--unstable", "--help",
}

# (command line, offer, what it shows)
CASES = [
    # Subcommands: the visible ones and `help`; hidden commands and aliases are never offered.
    ("vesk ", VISIBLE, "root commands"),
    ("vesk li", {"list", "live", "list-working"}, "root commands by prefix"),
    ("vesk re", {"reboot"}, "hidden `reply` left out"),
    ("vesk s", {"setup", "send", "stop", "session-resume"}, "hidden `signoff`, `stash` left out"),
    ("vesk as", set(), "alias `ask` left out"),
    ("vesk live ", LIVE, "live subcommands"),
    ("vesk live s", {"start", "stop", "suppress-drift", "signoff"}, "live subcommands by prefix"),
    ("vesk help ", VISIBLE, "help names the root commands"),
    ("vesk help live ", LIVE, "help names the live subcommands"),
    ("vesk help live start ", set(), "help names nothing below a leaf"),
    ("vesk help help ", set(), "help of help takes nothing"),
    # Options, per command; the root's version option; built-ins everywhere.
    ("vesk -", {"--help", "-h", "--version", "-V"}, "root options"),
    ("vesk send --", SEND_OPTIONS, "options of send"),
    ("vesk send -", SEND_OPTIONS | {"-h"}, "long and short options of send"),
    ("vesk send target ", set(), "options only after a dash"),
    ("vesk deliver --", SEND_OPTIONS, "an alias still works when typed"),
    ("vesk reply --", {"--help"}, "a hidden command still works when typed"),
    ("vesk ring --", {"--help"}, "ring has no send options"),
    ("vesk poll me --once --", {"--setup", "--live", "--psyche", "--timeout", "--session-id",
                               "--pulse-interval", "--help"}, "an option given is not offered again"),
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
    ("vesk send '$(touch injected)' --", SEND_OPTIONS, "a quoted word with shell syntax"),
    # Allowed values: the runner's options.
    ("cli_parse --format ", {"pretty", "terse", "json", "junit"}, "allowed values"),
    ("cli_parse --color a", {"auto", "always"}, "allowed values by prefix"),
    ("cli_parse --format=", {"--format=pretty", "--format=terse", "--format=json", "--format=junit"},
     "allowed values attached with ="),
    ("cli_parse --format=te", {"--format=terse"}, "attached, by prefix"),
    ("cli_parse --", RUNNER_OPTIONS, "runner options"),
    ("cli_parse --format json --form", set(), "a value option given is not offered again"),
    ("cli_parse --skip x --sk", {"--skip"}, "a repeatable option is offered again"),
    ("cli_parse --ignored --i", set(), "conflicting options"),
    ("cli_parse -q -", (RUNNER_OPTIONS - {"--quiet"}) | {"-h", "-Z"}, "short flag given"),
]
