"""What the golden corpus knows about the `vesk` command line: commands, aliases, hidden
entries and every argument, written down by hand as test data. It is deliberately not read
from the C++ tables, so that it stays an independent account of the grammar: the corpus and
the help capture are both built from it.

Kept by hand on purpose (see docs/adding-a-command.md): a declaration mistake in the C++ tables
(an argument dropped, a flag made to take a value, a command hidden) shows as a difference in
the golden files instead of being copied into them. The count asserts at the end are part of
that account: a new command or argument changes them here, by hand, with the row that
declares it."""

from __future__ import annotations

from dataclasses import dataclass, field

# Kinds of argument values, as the records hold them.
TEXT = "text"  # required text, or text with a default
OPT_TEXT = "opt_text"  # optional text
FLAG = "flag"  # presence sets true, takes no value
U64 = "u64"  # unsigned 64-bit, required or defaulted
OPT_U64 = "opt_u64"  # optional unsigned 64-bit
U32 = "u32"  # unsigned 32-bit, required
PATH = "path"  # optional path
LIST = "list"  # trailing list of text

NUMERIC = (U64, OPT_U64, U32)


@dataclass(frozen=True)
class Arg:
    id: str
    kind: str
    long: bool = False  # named (`--id-with-hyphens`) rather than positional
    short: str = ""  # one-character short option, without the hyphen
    default: str | None = None
    conflicts: tuple[str, ...] = ()

    @property
    def option(self) -> str:
        return "--" + self.id.replace("_", "-")

    @property
    def required(self) -> bool:
        return self.kind in (TEXT, U64, U32) and self.default is None

    @property
    def takes_value(self) -> bool:
        return self.kind != FLAG


@dataclass(frozen=True)
class Command:
    name: str
    args: tuple[Arg, ...] = ()
    aliases: tuple[str, ...] = ()
    hidden: bool = False
    subcommands: tuple["Command", ...] = field(default=())

    @property
    def positionals(self) -> list[Arg]:
        return [a for a in self.args if not a.long]

    @property
    def options(self) -> list[Arg]:
        return [a for a in self.args if a.long]


def pos(id_, kind=TEXT, default=None):
    return Arg(id_, kind, default=default)


def opt(id_, kind, short="", default=None, conflicts=()):
    return Arg(id_, kind, long=True, short=short, default=default, conflicts=conflicts)


# Arguments two commands share (`live start` and `live revive`; `list` and `stop` and their
# `live` namesakes): the help texts differ, the grammar does not.
_START_ARGS = (pos("id"), opt("period", OPT_U64), opt("pulse_psyche", FLAG))
_STOP_ARGS = (pos("id", OPT_TEXT), opt("all", FLAG))
_LIST_ARGS = (
    opt("all", FLAG),
    opt("offline", FLAG, conflicts=("all",)),
    opt("here", FLAG),
    opt("verbose", FLAG),
)

LIVE = (
    Command("start", _START_ARGS),
    Command("stop", _STOP_ARGS),
    Command("list", _LIST_ARGS),
    Command("commune", (pos("self_id", OPT_TEXT),)),
    Command("pulse-wait", (pos("seconds", U64),)),
    Command("list-psyches"),
    Command("psyche-download", (pos("self_id", OPT_TEXT),)),
    Command("clear-psyche", (pos("self_id", OPT_TEXT),)),
    Command("suppress-drift", (pos("self_id"), pos("project"))),
    Command("revive", _START_ARGS),
    Command("boot-spine", (pos("id"),)),
    Command(
        "signoff",
        (pos("id"), pos("has_psyche", OPT_TEXT), opt("message", OPT_TEXT, short="m")),
    ),
    Command("amend-signoff", (pos("self_id"), pos("message", LIST))),
    Command(
        "fork",
        (pos("src"), pos("new_id"), opt("period", OPT_U64), opt("pulse_psyche", FLAG)),
    ),
    Command("pick-spec", (opt("resolve", OPT_TEXT),)),
)

_WRAPPER_IDS = (pos("spine_id"), pos("touch_id"))
_SIGNOFF = (pos("id"), pos("has_psyche", OPT_TEXT))

TOP = (
    Command("setup", (pos("id"), pos("mode", default="listen"))),
    Command(
        "poll",
        (
            pos("id"),
            pos("mode", default="listen"),
            opt("setup", FLAG),
            opt("live", FLAG),
            opt("psyche", FLAG),
            opt("timeout", U64, default="500"),
            opt("session_id", OPT_TEXT),
            opt("pulse_interval", OPT_U64),
            opt("once", FLAG),
        ),
    ),
    Command(
        "send",
        (pos("target"), pos("from", OPT_TEXT), opt("reply_to", OPT_TEXT), opt("deferred", FLAG)),
        aliases=("deliver",),
    ),
    Command("ring", (pos("target"), pos("from", OPT_TEXT)), aliases=("ask",)),
    Command("list", _LIST_ARGS),
    Command("whoami"),
    Command("stop", _STOP_ARGS),
    Command("cleanup-session", (pos("session_id", OPT_TEXT),)),
    Command("gsd-setup"),
    Command("reboot", (pos("id", OPT_TEXT),)),
    Command("signoff", _SIGNOFF, hidden=True),
    Command("stash", _SIGNOFF, hidden=True),
    Command("reply", (pos("sender"), pos("my_id", OPT_TEXT)), hidden=True),
    Command("session-resume"),
    Command("plugin-session-start"),
    Command("live", subcommands=LIVE),
    Command(
        "new-alarm",
        (pos("self_id"), pos("time_spec"), opt("message_file", PATH), pos("message", LIST)),
    ),
    Command("version-remind", (pos("old"),), hidden=True),
    Command("hook-subagent-start", hidden=True),
    Command("hook-subagent-stop", hidden=True),
    Command("list-working", (pos("self_id", OPT_TEXT),)),
    Command(
        "_psyche-wrapper",
        (
            pos("self_id"),
            pos("period", U64),
            pos("gen", U32),
            pos("session_name"),
            pos("pulse_psyche", default="0"),
        ),
        hidden=True,
    ),
    Command("_spine-wrapper", _WRAPPER_IDS, hidden=True),
    Command("_touch-wrapper", _WRAPPER_IDS, hidden=True),
    Command("hook-check", hidden=True),
    Command("hook-idle", hidden=True),
    Command("hook-prompt", hidden=True),
    Command("doctor", (opt("fix", FLAG),)),
    Command(
        "_echo-commune",
        (
            opt("force", FLAG),
            opt("forward_to_self", FLAG),
            pos("session_uuid"),
            pos("self_id"),
            pos("psyche_id"),
        ),
        hidden=True,
    ),
)

ROOT = Command("vesk", subcommands=TOP)
VERSION = "1.11.10"


def command_paths():
    """Every command as (path words, Command), root first, then the top-level commands in
    declaration order, each `live` subcommand right after `live`."""
    out = [((), ROOT)]
    for cmd in TOP:
        out.append(((cmd.name,), cmd))
        for sub in cmd.subcommands:
            out.append(((cmd.name, sub.name), sub))
    return out


def alias_paths():
    """Each alias as (path words, Command it selects)."""
    return [((alias,), cmd) for cmd in TOP for alias in cmd.aliases]


assert len(TOP) == 29 and len(LIVE) == 15
assert sum(c.hidden for c in TOP) == 13
assert sum(len(c.args) for c in TOP) == 52
