"""The command lines of the toy tree (toy_gen.cpp), whose words are awkward for shells: what
the vesk grammar cannot show. Same form as cases.py."""

from cases import ALL_FILES, FILES  # noqa: F401  (the folder is the same)

PROGRAMS = ("toy",)

MODES = {"plain", "it's", "a:b", "$(touch injected)", "back\\slash", "two words"}
OPTIONS = {"--mode", "--out", "-v", "--tag", "--quiet", "--help", "-h", "--version", "-V"}

CASES = [
    ("toy ", {"fetch", "help"}, "a hidden command left out"),
    ("toy secret ", {"inner", "help"}, "below a hidden command typed, its visible ones"),
    ("toy -", OPTIONS, "short-only and long-only options"),
    ("toy -v -", OPTIONS - {"-v", "--quiet"}, "a short flag given, and one refused with it"),
    ("toy --tag a --t", {"--tag"}, "a repeatable option"),
    # --quiet is refused together with -v and with --tag, whichever comes first.
    ("toy --quiet -", OPTIONS - {"--quiet", "-v", "--tag"}, "an option with two conflicts given"),
    ("toy --tag a --", OPTIONS - {"--quiet", "-v", "-h", "-V"}, "its second conflict given"),
    ("toy --mode ", MODES, "values with quotes, blanks, colons and shell syntax"),
    ("toy --mode a", {"a:b"}, "a value with a colon"),
    ("toy --mode t", {"two words"}, "a value with a blank"),
    ("toy --mode b", {"back\\slash"}, "a value with a backslash"),
    ("toy --mode=i", {"--mode=it's"}, "a value with a quote, attached"),
    ("toy --out ", ALL_FILES, "an option path"),
    ("toy fetch ", ALL_FILES, "a positional path"),
    ("toy fetch notes.txt ", {"x", "y"}, "positional allowed values"),
    ("toy fetch -- -", set(), "after --, a dash word fills a positional"),
]
