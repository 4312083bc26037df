#!/usr/bin/python3
"""Prints the golden corpus: argument vectors for `vesk-probe`, one JSON array of strings per
line, element 0 the program name. The output is fixed: hand-written cases for every command
first, then random combinations drawn from per-command word pools, each command from a
generator seeded with its own path, so that a command added to the grammar adds its own lines
and moves no other. Every line is distinct. Changing this script changes the corpus, so
`compare --update` must follow.

Usage: corpus.py [--count]   (--count: print only the number of lines)
"""

import json
import random
import sys

import grammar
from grammar import FLAG, LIST, NUMERIC

SEED = 20240611
# Random vectors per command: this many for each of its arguments and one more (about 6,000 in
# all for today's grammar).
RANDOM_PER_WEIGHT = 45
PROG = "vesk"

# Values that every text slot gets to see at least once.
ODD_TEXTS = [
    "",
    " ",
    "café",
    "naïve résumé",
    "日本語",
    "🦀",
    "👩‍💻",
    "e\u0301",  # combining accent
    "\u202eevil",  # right-to-left override
    "\ufeffbom",
    "\u00a0",
    "\u200b",
    "\U0010ffff",
    "\ufffd",
    "a\tb",
    "line\nbreak",
    "cr\r",
    "nul\u0000byte",
    "\u001b[31mred\u001b[0m",
    "\u007f",
    "\u0085",
    "quote\"back\\slash",
    "it's",
    "=",
    "a=b",
    "-",
]
OPTION_LOOKING = ["-x", "--x", "---", "-1", "--=", "--all", "-h", "--help", "-V", "--", "-m"]
GOOD_NUMBERS = ["0", "1", "480", "600", "4294967295", "4294967296", "18446744073709551615"]
BAD_NUMBERS = [
    "18446744073709551616",
    "99999999999999999999999",
    "-1",
    "-0",
    "+1",
    "abc",
    "",
    " 1",
    "1 ",
    "1.5",
    "1e3",
    "0x10",
    "00",
    "007",
    "١٢",  # Arabic-Indic digits
    "１",  # full-width digit
    "5s",
]

# A plausible value for each positional or option id.
SAMPLE = {
    "id": "doyle",
    "mode": "wait",
    "target": "target",
    "from": "from",
    "reply_to": "myid",
    "session_id": "abc-123-uuid",
    "sender": "sender",
    "my_id": "myid",
    "has_psyche": "1",
    "self_id": "selfid",
    "time_spec": "10m",
    "message_file": "/tmp/body.txt",
    "message": "hello",
    "old": "1.10.9",
    "session_name": "sess",
    "pulse_psyche": "1",
    "spine_id": "spine",
    "touch_id": "touch",
    "session_uuid": "0b7e5a2c-1d2f-4e8a-9c3b-5f6a7b8c9d0e",
    "psyche_id": "psyche",
    "project": "proj",
    "src": "src",
    "new_id": "new",
    "resolve": "waffle",
    "seconds": "120",
    "period": "480",
    "gen": "3",
    "timeout": "600",
    "pulse_interval": "30",
}


def sample(arg):
    return SAMPLE.get(arg.id, arg.id)


class Corpus:
    def __init__(self):
        self.lines = {}  # line -> None; a dict keeps the first-seen order

    def add(self, words, prog=PROG, ascii_only=False):
        """Adds the vector; says whether it was new."""
        vec = [prog, *words]
        line = json.dumps(vec, ensure_ascii=ascii_only, separators=(",", ":"))
        new = line not in self.lines
        self.lines.setdefault(line, None)
        return new

    def __len__(self):
        return len(self.lines)


def required_positionals(cmd):
    return [sample(a) for a in cmd.positionals if a.required]


def all_positionals(cmd):
    """Every positional given; a trailing list gets two words."""
    out = []
    for a in cmd.positionals:
        out += [sample(a), "world"] if a.kind == LIST else [sample(a)]
    return out


def option_words(arg, value=None):
    if arg.kind == FLAG:
        return [arg.option]
    return [arg.option, sample(arg) if value is None else value]


def all_options(cmd):
    """Every option given once, leaving out the side of a conflict that names the other."""
    ids = [o.id for o in cmd.options]
    out = []
    for a in cmd.options:
        if not any(c in ids for c in a.conflicts):
            out += option_words(a)
    return out


def interleavings(positionals, opts):
    """`opts` placed before, between and after the positionals."""
    for i in range(len(positionals) + 1):
        yield positionals[:i] + opts + positionals[i:]


def near_misses(name):
    out = [name.upper(), name.capitalize(), name[:-1], name[:2], name + "s", name + "-"]
    if len(name) > 2:
        out.append(name[1] + name[0] + name[2:])
        out.append(name[0] + name[2] + name[1] + name[3:])
    if "-" in name:
        out.append(name.replace("-", "_"))
        out.append(name.replace("-", ""))
    if name.startswith("_"):
        out.append(name[1:])
    out += [" " + name, name + " ", "-" + name, "--" + name]
    return out


def root_cases(c):
    add = c.add
    add([])
    for words in (
        [""],
        ["--"],
        ["-"],
        ["--", ""],
        ["--", "send", "target"],
        ["--", "--help"],
        ["--", "help"],
        ["--", "--"],
        ["-h"],
        ["--help"],
        ["help"],
        ["-V"],
        ["--version"],
        ["-h", "-V"],
        ["-V", "-h"],
        ["--version", "--help"],
        ["--help", "--version"],
        ["-hV"],
        ["-Vh"],
        ["-hh"],
        ["-VV"],
        ["-h", "-h"],
        ["--help", "--help"],
        ["--version", "--version"],
        ["-h", "foo"],
        ["-V", "foo"],
        ["-V", "send"],
        ["-h", "send", "target"],
        ["--help", "live", "start"],
        ["--version", "live"],
        ["--help=1"],
        ["--help="],
        ["--version=x"],
        ["-h=1"],
        ["-V=1"],
        ["-hx"],
        ["-Vx"],
        ["-v"],
        ["-H"],
        ["--HELP"],
        ["--Version"],
        ["--vers"],
        ["--hel"],
        ["--h"],
        ["-help"],
        ["-version"],
        ["--all"],
        ["--bogus"],
        ["--bogus", "send", "target"],
        ["-x"],
        ["-m", "x"],
        ["send", "target", "-V"],
        ["send", "-V"],
        ["send", "--version"],
        ["live", "-V"],
        ["live", "--version"],
        ["live", "start", "doyle", "-V"],
        ["live", "start", "doyle", "--version"],
        ["live", "list", "--version"],
        ["whoami", "-V"],
        ["_psyche-wrapper", "-V"],
        ["help", "-V"],
        ["help", "--version"],
        ["help", "--help"],
        ["help", "-h"],
        ["help", "help"],
        ["help", "help", "help"],
        ["help", "help", "send"],
        ["help", "foo"],
        ["help", "sned"],
        ["help", ""],
        ["help", "--"],
        ["help", "--", "send"],
        ["help", "-x"],
        ["help", "--bogus"],
        ["help", "Live"],
        ["help", "live"],
        ["help", "live", "start"],
        ["help", "live", "start", "extra"],
        ["help", "live", "foo"],
        ["help", "live", "help"],
        ["help", "live", "help", "start"],
        ["help", "live", "", "start"],
        ["help", "send", "extra"],
        ["help", "send", "target"],
        ["help", "deliver"],
        ["help", "ask"],
        ["help", "whoami", "x"],
        ["help", "send", "live"],
        ["help", "live", "start", "--help"],
        ["help", "live", "list", "--all"],
        ["help", "café"],
        ["help", "🦀"],
        ["help", "a\nb"],
    ):
        add(words)
    # Words that name no command, and misspellings of the real ones.
    for word in (
        "foo",
        "foobar",
        "sned",
        "Send",
        "SEND",
        "se",
        "s",
        "sendx",
        "deliverr",
        "Deliver",
        "as",
        "Ask",
        "live-start",
        "live start",
        "send target",
        "list_working",
        "psyche-wrapper",
        "echo-commune",
        "hook",
        "hook-",
        "_",
        "help2",
        "Help",
        "HELP",
        "version",
        "h",
        "V",
        "send=1",
        "--send",
        "-send",
        "--send=x",
        "start",
        "commune",
        "pulse-wait",
        "café",
        "🦀",
        "\u0000",
        "send\u0000",
        "\t",
        "\n",
        "send\n",
    ):
        add([word])
        add([word, "target"])
    for cmd in grammar.TOP:
        for word in near_misses(cmd.name):
            add([word])
    for sub in grammar.LIVE:
        for word in near_misses(sub.name):
            add(["live", word])
    live_words = ("", "foo", "--", "-", "Start", "strat", "st", "help2", "live", "send")
    live_words += ("--bogus", "-x")
    for word in live_words:
        add(["live", word])
        add(["live", word, "doyle"])
    for words in (
        ["live", "--"],
        ["live", "--", "start", "doyle"],
        ["live", "--", "--help"],
        ["live", "-h"],
        ["live", "--help"],
        ["live", "help"],
        ["live", "help", "start"],
        ["live", "help", "help"],
        ["live", "help", "foo"],
        ["live", "help", "start", "extra"],
        ["live", "help", "--help"],
        ["live", "help", "-V"],
        ["live", "-h", "start"],
        ["live", "start", "-h", "doyle"],
        ["live", "-hV"],
        ["live", "--help=1"],
        ["live", "--all"],
        ["live", "--period", "5", "start", "doyle"],
        ["live", "live"],
        ["live", "live", "start"],
        ["help", "live", "live"],
    ):
        add(words)
    # The program name is never matched; only its file-name part shows in usage lines.
    progs = ("/usr/local/bin/vesk", "./vesk", "vesk.exe", "", "C:\\bin\\vesk.exe", "/", "dir/")
    progs += ("vesk-2",)
    vectors = ([], ["--help"], ["sned"], ["send", "target"], ["live", "start"])
    for prog in (*progs, "café", "a b"):
        for words in (*vectors, ["live", "list", "--all", "--offline"]):
            c.add(words, prog=prog)


def command_cases(c, path, cmd):
    """Hand-written cases for one leaf command reached by the words `path`."""

    def add(words):
        c.add([*path, *words])

    pos = cmd.positionals
    opts = cmd.options
    req = required_positionals(cmd)
    full_pos = all_positionals(cmd)
    full_opts = all_options(cmd)

    add([])
    add(req)
    add(full_pos)
    add(full_pos + full_opts)
    for order in interleavings(full_pos, full_opts):
        add(order)
    # Each optional positional on its own.
    for i in range(len(req), len(pos) + 1):
        add(full_pos[:i])
    # Missing required positionals, one less each time.
    for i in range(len(req)):
        add(req[:i])
        add(req[:i] + full_opts)
    # Extra positionals.
    add(full_pos + ["extra"])
    add(full_pos + ["extra", "more"])
    add(req + full_opts + ["extra"])
    # Unknown options, before and after the positionals.
    for bogus in ("--bogus", "--bogus=1", "-x", "-", "---", "--ALL", "-all", "--" + cmd.name):
        add([bogus] + req)
        add(req + [bogus])
    # Options that belong to other commands.
    own = [o.option for o in opts] + ["-" + o.short for o in opts if o.short]
    foreigns = ("--all", "--period", "--reply-to", "--message", "-m", "--fix", "--force", "--timeout")
    for foreign in foreigns:
        if foreign not in own:
            add(req + [foreign, "5"])
    # Each option alone, at every place, in both forms; flags given values.
    for o in opts:
        for order in interleavings(req, option_words(o)):
            add(order)
        if o.kind == FLAG:
            for v in ("1", "", "true", "false", "0"):
                add(req + [o.option + "=" + v])
            add(req + [o.option, o.option])
            add([o.option] + req + [o.option])
            add(req + [o.option, "extra"])
        else:
            val = sample(o)
            for order in interleavings(req, [o.option + "=" + val]):
                add(order)
            add(req + [o.option + "="])
            add(req + [o.option, ""])
            add(req + [o.option])  # value missing at the end
            add([o.option] + req)  # value taken from the first positional
            add(req + [o.option, "--help"])
            add(req + [o.option + "=--help"])
            add(req + [o.option, "-h"])
            add(req + [o.option, "--"])
            add(req + [o.option, "-1"])
            add(req + [o.option, "--bogus"])
            add(req + [o.option + "=a=b"])
            add(req + [o.option, val, o.option, val])
            add(req + [o.option + "=" + val, o.option, "other"])
            add(req + [o.option, val, "--", "extra"])
            for v in ODD_TEXTS if o.kind not in NUMERIC else []:
                add(req + [o.option, v])
        add(req + ["--" + o.id.replace("_", "-").upper()])
        add(req + [o.option + "x"])
        add(req + [o.option[:-1]])  # no prefix matching of long names
        if o.id != o.id.replace("_", "-"):
            add(req + ["--" + o.id])
        add(req + [o.option[1:]])  # one hyphen only
    # Number edges for numeric arguments, positional or named.
    for a in cmd.args:
        if a.kind not in NUMERIC:
            continue
        for v in GOOD_NUMBERS + BAD_NUMBERS:
            if a.long:
                add(req + [a.option, v])
                add(req + [a.option + "=" + v])
            else:
                idx = pos.index(a)
                words = [sample(p) for p in pos[: len(req)]]
                words[idx] = v
                add(words)
                add(words[: idx + 1] + ["--"] + words[idx + 1 :])
    # Odd texts in every text positional.
    for i, a in enumerate(pos):
        if a.kind in NUMERIC:
            continue
        for v in ODD_TEXTS + OPTION_LOOKING:
            words = full_pos[: max(i + 1, len(req))]
            words = words[:i] + [v] + words[i + 1 :]
            add(words)
            add(["--"] + words)
    # Help and version at this level, in every position.
    for h in ("-h", "--help"):
        add([h])
        for order in interleavings(req, [h]):
            add(order)
        add(full_pos + full_opts + [h])
        add(req + ["--", h])
        add(req + [h, "extra", "more"])
        add(["extra", "more", "more2", "more3", "more4", "more5", h])
        add(req + [h + "=1"])
    add(["help"])
    add(req + ["help"])
    for v in ("-V", "--version"):
        add([v])
        add(req + [v])
    # `--` in various places.
    add(["--"])
    add(["--"] + req)
    add(req + ["--"])
    add(req + ["--", "--"])
    add(full_pos + ["--"])
    add(["--"] + full_pos + ["extra"])
    add(req[:1] + ["--"] + req[1:])
    add(["--"] + full_opts)
    add(req + ["--"] + full_opts)
    add(req + ["--", "-h"])
    add(req + ["--", "-"])
    add(req + ["--", ""])
    add(["--", "--"] + req)
    # Everything given twice.
    add(full_pos + full_opts + full_opts)
    add(req + req)


def special_cases(c):
    add = c.add
    # The one short option, `-m` of `live signoff`, in all its forms.
    base = ["live", "signoff", "doyle"]
    for words in (
        ["-m", "x"],
        ["-mx"],
        ["-m=x"],
        ["--message", "x"],
        ["--message=x"],
        ["-m", "hello world"],
        ["-mhello world"],
        ["-m=hello=world"],
        ["-m"],
        ["-m="],
        ["-m", ""],
        ["-m", "-x"],
        ["-m", "--help"],
        ["-m", "-h"],
        ["-m", "--"],
        ["-m-"],
        ["-m--"],
        ["-mm"],
        ["-mh"],
        ["-hm"],
        ["-mV"],
        ["-m", "x", "-m", "y"],
        ["-m", "x", "--message", "y"],
        ["-mx", "-my"],
        ["-M", "x"],
        ["-m", "café"],
        ["-mcafé"],
        ["-m🦀"],
        ["-m", "x", "1"],
        ["1", "-m", "x"],
        ["1", "-mx"],
        ["1", "--message=x"],
        ["1", "-m", "x", "extra"],
        ["-m", "x", "--", "1"],
        ["--", "1", "-m", "x"],
        ["--message"],
        ["--message="],
        ["--messages", "x"],
        ["--mess", "x"],
        ["-message", "x"],
    ):
        add(base + words)
    for words in (
        ["live", "signoff", "-m", "x", "doyle"],
        ["live", "signoff", "-mx", "doyle", "1"],
        ["live", "signoff", "-m=x", "doyle", "1"],
        ["live", "signoff", "--message", "x", "doyle", "1"],
        ["live", "signoff", "--message=x", "doyle", "1"],
        ["live", "signoff", "-m", "x"],
        ["live", "signoff", "-m"],
        ["live", "signoff", "doyle", "1", "-m", "x", "-h"],
        ["live", "-m", "x", "signoff", "doyle"],
        ["-m", "x", "live", "signoff", "doyle"],
        ["signoff", "doyle", "-m", "x"],
        ["live", "amend-signoff", "doyle", "-m", "x"],
    ):
        add(words)
    # Trailing lists: once the first message word is read, everything else is a message word.
    for cmd_words in (["live", "amend-signoff", "doyle"], ["new-alarm", "selfid", "10m"]):
        for tail in (
            [],
            ["extra", "work", "done"],
            ["extra", "--all"],
            ["extra", "--help"],
            ["extra", "-h"],
            ["extra", "-V"],
            ["extra", "--"],
            ["extra", "--", "x"],
            ["--", "--all"],
            ["--", "-h"],
            ["--", "--"],
            ["--all"],
            ["--help"],
            ["-h"],
            ["-x"],
            ["-"],
            ["", ""],
            [""],
            ["extra", "--message-file", "f"],
            ["extra", "--message-file=f"],
            ["extra", "-m", "x"],
            ["extra", "help"],
            ["help"],
            ["extra", "extra", "extra"],
            ["café", "🦀", "a\nb", "\u0000"],
            ["--message-file", "f"],
            ["--message-file", "f", "extra"],
            ["--message-file", "f", "--", "--message-file"],
            ["--message-file=f", "extra", "-h"],
            ["--message-file"],
            [str(i) for i in range(40)],
        ):
            add(cmd_words + tail)
    for words in (
        ["new-alarm", "--message-file", "f", "selfid", "10m"],
        ["new-alarm", "selfid", "--message-file", "f", "10m"],
        ["new-alarm", "selfid", "--message-file", "f", "10m", "hello"],
        ["new-alarm", "--message-file", "f", "--message-file", "g", "selfid", "10m"],
        ["new-alarm", "--message-file=", "selfid", "10m"],
        ["new-alarm", "--message-file", "", "selfid", "10m"],
        ["new-alarm", "--message-file", "-", "selfid", "10m"],
        ["new-alarm", "--message-file", "/dev/null", "selfid", "10m"],
        ["new-alarm", "--message-file", "C:\\x\\y.txt", "selfid", "10m"],
        ["new-alarm", "--message-file", "~/body", "selfid", "10m"],
        ["new-alarm", "--message-file", "a\u0000b", "selfid", "10m"],
        ["new-alarm", "selfid"],
        ["new-alarm", "selfid", "--", "10m", "--message-file", "f"],
        ["new-alarm", "--", "selfid", "10m", "--message-file", "f"],
        ["new-alarm", "selfid", "10m", "--", "--", "--"],
        ["live", "amend-signoff", "--", "doyle", "--", "x"],
        ["live", "amend-signoff", "--help", "doyle", "x"],
        ["live", "amend-signoff", "-", "x"],
        ["live", "amend-signoff", "--all", "doyle", "x"],
    ):
        add(words)
    # The one conflict, both orders, with and without the other flags, at both levels.
    for path in (["list"], ["live", "list"]):
        for words in (
            ["--all", "--offline"],
            ["--offline", "--all"],
            ["--all", "--here", "--offline"],
            ["--offline", "--verbose", "--all", "--here"],
            ["--all", "--all", "--offline"],
            ["--all=1", "--offline"],
            ["--all", "--offline=1"],
            ["--all", "--offline", "-h"],
            ["-h", "--all", "--offline"],
            ["--all", "--offline", "-V"],
            ["--all", "--offline", "--bogus"],
            ["--bogus", "--all", "--offline"],
            ["--all", "--offline", "extra"],
            ["--all", "--", "--offline"],
            ["--offline", "--here", "--verbose"],
            ["--all", "--here", "--verbose"],
            ["--here", "--verbose", "--here"],
        ):
            add(path + words)
    # Wrapper numbers: `period` is 64-bit, `gen` 32-bit.
    for period in ("0", "480", "18446744073709551615", "18446744073709551616", "-1", "abc", ""):
        for gen in ("0", "3", "4294967295", "4294967296", "18446744073709551615", "-1", "abc", ""):
            add(["_psyche-wrapper", "selfid", period, gen, "sess"])
    for words in (
        ["_psyche-wrapper", "selfid", "480", "3", "sess", "1"],
        ["_psyche-wrapper", "selfid", "480", "3", "sess", "0"],
        ["_psyche-wrapper", "selfid", "480", "3", "sess", ""],
        ["_psyche-wrapper", "selfid", "480", "3", "sess", "yes"],
        ["_psyche-wrapper", "selfid", "480", "3", "sess", "1", "x"],
        ["_psyche-wrapper", "selfid", "480", "3"],
        ["_psyche-wrapper", "selfid", "abc", "3"],
        ["_psyche-wrapper", "selfid", "480", "abc"],
        ["_psyche-wrapper", "selfid", "abc", "abc"],
        ["_psyche-wrapper", "selfid", "--", "-1", "3", "sess"],
        ["_psyche-wrapper", "--pulse-psyche", "selfid", "480", "3", "sess"],
        ["_psyche-wrapper", "--period", "480", "selfid", "480", "3", "sess"],
        ["live", "pulse-wait", "--", "-1"],
        ["live", "pulse-wait", "120", "120"],
        ["live", "start", "doyle", "--period", "5", "--period", "6"],
        ["live", "start", "--period", "5", "doyle"],
        ["live", "start", "doyle", "--period", "5"],
        ["live", "start", "doyle", "--pulse-psyche", "--pulse-psyche"],
        ["live", "fork", "src"],
        ["live", "fork", "src", "new", "--period", "0", "--pulse-psyche"],
        ["live", "fork", "--pulse-psyche", "src", "--period=9", "new"],
        ["live", "stop", "myid", "--all"],
        ["live", "stop", "--all", "myid"],
        ["poll", "--once", "myid"],
        ["poll", "myid", "--once"],
        ["poll", "myid", "listen", "--setup", "--live", "--psyche"],
        ["poll", "myid", "--pulse-interval", "0"],
        ["poll", "myid", "--timeout", "0", "--pulse-interval", "18446744073709551615"],
        ["poll", "myid", "--session-id", "--once"],
        ["poll", "myid", "--session-id=--once"],
        ["send", "target", "from", "--reply-to", "myid", "--deferred"],
        ["send", "--deferred", "target", "--reply-to=myid", "from"],
        ["ring", "target", "--deferred"],
        ["ring", "target", "--reply-to", "myid"],
        ["ask", "target", "--reply-to", "myid"],
        ["deliver", "target", "from", "--reply-to", "myid", "--deferred"],
        ["whoami", "extra"],
        ["whoami", "--"],
        ["whoami", "--", "extra"],
        ["_echo-commune", "--force", "u", "s", "p"],
        ["_echo-commune", "u", "--force", "s", "--forward-to-self", "p"],
        ["_echo-commune", "u", "s", "p", "--forward-to-self", "--force"],
        ["_echo-commune", "u", "s", "p", "--force=1"],
        ["_echo-commune", "u", "s", "p", "q"],
        ["_echo-commune", "u", "s"],
        ["stash", "myid", "has_psyche"],
        ["signoff", "myid", "--has-psyche", "1"],
        ["version-remind", "1.10.9", "1.10.8"],
        ["version-remind", "--old", "1.10.9"],
    ):
        add(words)
    # A few vectors written with \u escapes only, so surrogate pairs reach the probe's reader.
    for words in (
        ["send", "🦀", "café"],
        ["live", "signoff", "doyle", "-m", "👩‍💻 done"],
        ["help", "🦀"],
    ):
        c.add(words, ascii_only=True)
    # Long vectors and long words.
    add(["live", "amend-signoff", "doyle"] + ["w%d" % i for i in range(500)])
    add(["send", "x" * 10000])
    add(["send", "target", "--reply-to", "é" * 3000])
    add(["new-alarm", "selfid", "10m"] + ["--message-file"] * 100)
    add(["-h"] * 50)
    add(["--"] * 50)
    add(["live"] * 50)
    add(["help"] * 50)


NOISE = ["extra", "x", "", "café", "🦀", "-x", "--bogus", "--all", "--period", "5", "-1", "help"]
NOISE += ["a\tb", "--", "-"]


def word_pool(cmd):
    """Loose words a random vector for `cmd` may be drawn from: its own options and values
    mostly, with some noise. Help requests are left out: the hand-written cases cover them,
    and their long answers would swell the golden file."""
    pool = []
    for o in cmd.options:
        pool += [o.option] * 3
        if o.kind == FLAG:
            pool += [o.option + "=1"]
        else:
            pool += [o.option + "=" + sample(o), o.option + "="]
        if o.short:
            pool += ["-" + o.short] * 3 + ["-" + o.short + "x", "-" + o.short + "=x"]
    for a in cmd.positionals:
        pool += [sample(a)] * 3
        if a.kind in NUMERIC:
            pool += GOOD_NUMBERS + BAD_NUMBERS[:8]
    return pool + NOISE


def random_value(rng, arg):
    """Mostly a plausible value, sometimes an edge one."""
    r = rng.random()
    if arg.kind in NUMERIC:
        return rng.choice(GOOD_NUMBERS) if r < 0.8 else rng.choice(BAD_NUMBERS)
    if r < 0.75:
        return sample(arg)
    return rng.choice(ODD_TEXTS) if r < 0.92 else rng.choice(OPTION_LOOKING)


def structured_vector(rng, cmd):
    """Positionals and options of `cmd` in a random order: mostly well-formed, so that the
    answers are records or the one error a small change provokes."""
    units = []
    pos = cmd.positionals
    n_req = sum(a.required for a in pos)
    if rng.random() < 0.85:
        n_pos = rng.randrange(n_req, len(pos) + 1)
    else:
        n_pos = rng.randrange(0, len(pos) + 2)
    for i in range(n_pos):
        if i < len(pos) and pos[i].kind == LIST:
            units.append([random_value(rng, pos[i]) for _ in range(rng.randrange(1, 4))])
        elif i < len(pos):
            units.append([random_value(rng, pos[i])])
        else:
            units.append(["extra"])
    positional_units = units
    option_units = []
    for o in cmd.options:
        if rng.random() >= 0.5:
            continue
        if o.kind == FLAG:
            option_units.append([o.option] if rng.random() < 0.95 else [o.option + "=1"])
            continue
        v = random_value(rng, o)
        forms = [[o.option, v], [o.option + "=" + v]]
        if o.short:
            forms += [["-" + o.short, v], ["-" + o.short + v], ["-" + o.short + "=" + v]]
        option_units.append(rng.choice(forms))
    # Options go anywhere among the positionals, which keep their order.
    words_units = list(positional_units)
    for u in option_units:
        words_units.insert(rng.randrange(0, len(words_units) + 1), u)
    words = [w for u in words_units for w in u]
    if rng.random() < 0.15:
        words.insert(rng.randrange(0, len(words) + 1), rng.choice(NOISE))
    if rng.random() < 0.1:
        words.insert(rng.randrange(0, len(words) + 1), "--")
    return words


def random_cases(c):
    leaves = [(p, cmd) for p, cmd in grammar.command_paths() if not cmd.subcommands]
    leaves += grammar.alias_paths()
    for path, cmd in leaves:
        # Its own generator and count: another command's lines do not depend on this one's.
        rng = random.Random(f"{SEED} {' '.join(path)}")
        quota = RANDOM_PER_WEIGHT * (1 + len(cmd.args))
        pool = word_pool(cmd)
        added = attempts = 0
        while added < quota:
            attempts += 1
            assert attempts < 50 * quota, f"the word pool of {path} is too small for its quota"
            if rng.random() < 0.7:
                words = structured_vector(rng, cmd)
            else:
                words = [rng.choice(pool) for _ in range(rng.randrange(0, 8))]
            # Now and then a corrupted path: a near miss of the command's name in its place.
            where = path
            if rng.random() < 0.02:
                where = (*path[:-1], rng.choice(near_misses(path[-1])))
            added += c.add([*where, *words])


def build():
    c = Corpus()
    root_cases(c)
    for path, cmd in grammar.command_paths():
        if not cmd.subcommands:
            command_cases(c, path, cmd)
    for path, cmd in grammar.alias_paths():
        command_cases(c, path, cmd)
    special_cases(c)
    random_cases(c)
    return list(c.lines)


def main():
    lines = build()
    if sys.argv[1:] == ["--count"]:
        print(len(lines))
        return
    out = sys.stdout.buffer
    out.write("".join(line + "\n" for line in lines).encode("utf-8"))
    out.flush()


if __name__ == "__main__":
    main()
