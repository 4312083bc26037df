#!/usr/bin/python3
"""Completes the command lines of cases.py in a real shell with the generated scripts.

    drive.py SHELL GENERATED [TABLE [PROGRAM=PATH...]]

SHELL is one of:
  bash           sources the script in `bash --norc`, sets COMP_WORDS, COMP_CWORD, COMP_LINE and
                 COMP_POINT as bash splits the line, calls the registered function, reads
                 COMPREPLY;
  bash-readline  types each line and a tab into an interactive `bash --norc` on a terminal, so
                 that readline itself splits the line;
  zsh            types each line and a tab into an interactive `zsh -f` on a terminal, with the
                 function on fpath and `compinit` run: the completion system calls it as it
                 would for a user;
  fish           sources the script in `fish --no-config` and asks `complete -C LINE`.
GENERATED is the folder vesk-gen wrote (bash-completion/, zsh/, fish/ below it). TABLE is
`vesk` (cases.py, the default), `toy` (toy_cases.py, for what toy_gen wrote) or `notes`
(notes_cases.py, for what examples/notes installs). A table whose lists are read from the
programs themselves (cases.py: `cases(executables)`) is given their paths as PROGRAM=PATH. Exits
1 when any line's offer differs from the table, and names each such line.
"""

import fcntl
import importlib
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import types

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
TABLES = {"vesk": "cases", "toy": "toy_cases", "notes": "notes_cases"}
TIMEOUT = 20  # seconds a shell may take over one line; only a hang comes near it

# The characters bash splits words at, besides blanks (COMP_WORDBREAKS).
WORDBREAKS = "\"'><=;|&(:"


def bash_split(line):
    """The words bash gives a completion function for `line`: split at blanks and at word
    breaks outside quotes, quotes kept; a break character is a word of its own."""
    words, word, quote, i = [], "", None, 0
    while i < len(line):
        c = line[i]
        if quote:
            word += c
            if c == quote:
                quote = None
        elif c == "\\" and i + 1 < len(line):
            word += line[i:i + 2]
            i += 1
        elif c in "'\"":
            word += c
            quote = c
        elif c in " \t" or c in WORDBREAKS:
            if word:
                words.append(word)
            word = ""
            if c in WORDBREAKS:
                words.append(c)
        else:
            word += c
        i += 1
    # The word at the cursor: what follows the last blank (empty), else the last piece.
    if word or not line or line[-1] in " \t":
        words.append(word)
    return words


def bash_current(line):
    """The word bash completes (its $2): the text after the last blank or break outside
    quotes, unquoted; and the text before it in the same shell word, which bash keeps."""
    token = line.split(" ")[-1]
    cut = max((token.rfind(c) for c in WORDBREAKS if c not in "'\""), default=-1)
    kept, word = token[:cut + 1], token[cut + 1:]
    return kept, word.replace("'", "").replace('"', "")


def normalise(words):
    return {w[:-1] if w.endswith("/") and len(w) > 1 else w for w in words if w != ""}


def run_bash(table, generated, folder):
    scripts = [os.path.join(generated, "bash-completion", "completions", p)
               for p in table.PROGRAMS]
    driver = r"""
count=$1
shift
for script in "${@:1:count}"; do source "$script"; done
shift "$count"
COMP_LINE=$1 COMP_POINT=${#1}
shift
COMP_WORDS=("$@")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
spec=$(complete -p "${COMP_WORDS[0]}") || exit 3
function=${spec#*-F }
function=${function%% *}
cur=${COMP_WORDS[COMP_CWORD]}
[[ $cur == [=:] ]] && cur=
cur=${cur//\'/}
"$function" "${COMP_WORDS[0]}" "$cur" "${COMP_WORDS[COMP_CWORD-1]}"
printf '%s\n' "${COMPREPLY[@]}"
"""
    results = {}
    for line, _, _ in table.CASES:
        words = bash_split(line)
        out = subprocess.run(["bash", "--norc", "--noprofile", "-c", driver, "bash",
                              str(len(scripts)), *scripts, line, *words], cwd=folder, capture_output=True, text=True,
                             timeout=TIMEOUT)
        if out.returncode != 0:
            raise RuntimeError(f"bash failed on {line!r}: {out.stderr}")
        kept, _ = bash_current(line)
        results[line] = normalise(kept + w for w in out.stdout.split("\n") if w)
    return results


def run_fish(table, generated, folder):
    scripts = [os.path.join(generated, "fish", "vendor_completions.d", p + ".fish")
               for p in table.PROGRAMS]
    results = {}
    for line, _, _ in table.CASES:
        out = subprocess.run(["fish", "--no-config", "-c",
                              "for s in $argv[2..]; source $s; end; complete -C $argv[1]",
                              line, *scripts], cwd=folder, capture_output=True, text=True,
                             timeout=TIMEOUT)
        if out.returncode != 0 or out.stderr:
            raise RuntimeError(f"fish failed on {line!r}: {out.stderr}")
        token = line.split(" ")[-1]
        offered = [row.split("\t")[0] for row in out.stdout.split("\n") if row]
        # Fish ranks fuzzy and case-blind matches after prefix matches and shows them when there
        # is none; the shells have prefix matching in common.
        results[line] = normalise(w for w in offered if w.startswith(token))
    return results


def loads_by_name(shell, programs, generated, work):
    """Whether the shell finds each script by its program's name where it installs, with
    GENERATED as the data folder (XDG_DATA_DIRS): bash-completion's loader for bash, fish's
    vendor completions for fish (which loads them for programs on PATH only). Returns what
    went wrong, or None."""
    bin_folder = os.path.join(work, "bin")
    os.makedirs(bin_folder, exist_ok=True)
    for program in programs:
        stub = os.path.join(bin_folder, program)
        with open(stub, "w") as f:
            f.write("#!/bin/sh\n")
        os.chmod(stub, 0o755)
    env = {"PATH": bin_folder + ":/usr/bin:/bin", "HOME": work, "XDG_DATA_DIRS": generated,
           "XDG_CONFIG_HOME": os.path.join(work, "config"), "LANG": "C.UTF-8"}
    for program in programs:
        if shell == "bash":
            argv = ["bash", "--norc", "--noprofile", "-c",
                    "source /usr/share/bash-completion/bash_completion && "
                    '__load_completion "$1" && complete -p "$1"', "bash", program]
            wanted = f"complete -F _{program} {program}"
        else:
            argv = ["fish", "-c", 'complete -C "$argv[1] --"', program]
            wanted = "--help\t"
        out = subprocess.run(argv, env=env, cwd=work, capture_output=True, text=True,
                             timeout=TIMEOUT)
        if wanted not in out.stdout:
            return f"{program} not loaded by name: {out.stdout!r} {out.stderr!r}"
    return None


class Terminal:
    """An interactive shell on a pseudo-terminal. Each line is typed followed by a tab, which
    the shell is set up to answer by completing and writing what it offered to a file."""

    def __init__(self, argv, setup, capture, folder):
        self.capture = capture
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(folder)
            env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm",
                   "HOME": folder, "LANG": "C.UTF-8"}
            os.execvpe(argv[0], argv, env)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 200, 250, 0, 0))
        self.output = b""
        self.type(f"source {setup}\n".encode())
        self.wait_for("READY")

    def pump(self, seconds):
        """Reads what the shell writes, so that it never blocks on a full terminal."""
        ready, _, _ = select.select([self.fd], [], [], seconds)
        if ready:
            try:
                self.output = (self.output + os.read(self.fd, 65536))[-4096:]
            except OSError:
                pass

    def type(self, data):
        os.write(self.fd, data)

    def wait_for(self, marker):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            self.pump(0.02)
            try:
                with open(self.capture, encoding="utf-8", errors="replace") as f:
                    text = f.read()
            except FileNotFoundError:
                continue
            if text.endswith(marker + "\n"):
                return text[:-len(marker) - 1]
        raise RuntimeError(f"the shell did not answer; it last wrote: {self.output[-600:]!r}")

    def complete(self, line):
        if os.path.exists(self.capture):
            os.unlink(self.capture)
        self.type(line.encode() + b"\t")
        return self.wait_for("DONE").split("\n")

    def close(self):
        try:
            self.type(b"\x15exit\n")
        except OSError:
            pass
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline:
            self.pump(0.05)
            pid, _ = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                return
        os.kill(self.pid, signal.SIGKILL)
        os.waitpid(self.pid, 0)


ZSH_SETUP = r"""
PS1='' RPS1=''
unsetopt beep auto_list list_ambiguous auto_menu
fpath=({site} $fpath)
autoload -Uz compinit
compinit -u -D
# Records each match the completion system adds, after the prefix it leaves in place.
# Calls that only ask (-O, -A, -D) add nothing and are passed on as they are; words given
# quoted (-Q, as file names are) are recorded unquoted.
compadd() {{
  local -a __options=("${{(@)@[1,(i)(-|--)]}}")
  if (( ${{__options[(I)-[OAD]]}} )); then
    builtin compadd "$@"
    return
  fi
  local -a __added
  builtin compadd -O __added "$@"
  local __word
  for __word in "$__added[@]"; do
    (( ${{__options[(I)-[a-zA-Z]#Q[a-zA-Z]#]}} )) && __word=${{(Q)__word}}
    print -r -- "$IPREFIX$__word" >> {capture}
  done
  builtin compadd "$@"
}}
capture-complete() {{
  zle complete-word
  print -r -- DONE >> {capture}
  BUFFER='' CURSOR=0
}}
zle -N capture-complete
bindkey '^I' capture-complete
print -r -- READY > {capture}
"""

BASH_SETUP = r"""
PS1=''
bind 'set bell-style none'
for script in {scripts}; do source "$script"; done
declare -A __function
for program in {programs}; do
  spec=$(complete -p "$program")
  spec=${{spec#*-F }}
  __function[$program]=${{spec%% *}}
  complete -F __capture "$program"
done
# Calls the script's function, writes its offer, and offers nothing to readline.
__capture() {{
  "${{__function[$1]}}" "$@"
  {{ printf '%s\n' "${{COMPREPLY[@]}}"; echo DONE; }} > {capture}
  COMPREPLY=()
}}
bind '"\t": complete'
echo READY > {capture}
"""


def run_terminal(table, shell, generated, folder, work):
    capture = os.path.join(work, "capture")
    setup = os.path.join(work, "setup")
    if shell == "zsh":
        site = os.path.join(generated, "zsh", "site-functions")
        text = ZSH_SETUP.format(site=site, capture=capture)
        argv = ["zsh", "-f", "-i"]
    else:
        scripts = " ".join(os.path.join(generated, "bash-completion", "completions", p)
                           for p in table.PROGRAMS)
        text = BASH_SETUP.format(scripts=scripts, programs=" ".join(table.PROGRAMS),
                                 capture=capture)
        argv = ["bash", "--norc", "--noprofile", "-i"]
    with open(setup, "w") as f:
        f.write(text)
    terminal = Terminal(argv, setup, capture, folder)
    results = {}
    try:
        for line, _, _ in table.CASES:
            offered = terminal.complete(line)
            if shell == "bash-readline":
                terminal.type(b"\x15")  # readline keeps the line: clear it
                kept, _ = bash_current(line)
                offered = [kept + w for w in offered if w]
            results[line] = normalise(offered)
    finally:
        terminal.close()
    return results


def load_table(name, executables):
    """The table's programs, files and lines; `cases(executables)` gives the lines of a table
    that reads its lists from the programs."""
    module = importlib.import_module(TABLES[name])
    cases = module.cases(executables) if hasattr(module, "cases") else module.CASES
    return types.SimpleNamespace(PROGRAMS=module.PROGRAMS, FILES=module.FILES, CASES=cases)


def main():
    executables = dict(a.split("=", 1) for a in sys.argv[4:] if "=" in a)
    if (len(sys.argv) < 3 or sys.argv[1] not in ("bash", "bash-readline", "zsh", "fish")
            or not set(sys.argv[3:4]) <= set(TABLES) or len(executables) != len(sys.argv[4:])):
        sys.exit(__doc__)
    shell, generated = sys.argv[1], os.path.abspath(sys.argv[2])
    table = load_table(sys.argv[3] if len(sys.argv) > 3 else "vesk", executables)
    work = tempfile.mkdtemp(prefix="vesk-completions-")
    try:
        folder = os.path.join(work, "files")
        os.mkdir(folder)
        for name in table.FILES:
            if name.endswith("/"):
                os.mkdir(os.path.join(folder, name))
            else:
                open(os.path.join(folder, name), "w").close()
        if shell == "bash":
            results = run_bash(table, generated, folder)
        elif shell == "fish":
            results = run_fish(table, generated, folder)
        else:
            results = run_terminal(table, shell, generated, folder, work)
        failures = 0
        for line, expected, what in table.CASES:
            got = results[line]
            if got != expected:
                failures += 1
                print(f"{shell}: {line!r} ({what})\n  missing: {sorted(expected - got)}\n"
                      f"  unexpected: {sorted(got - expected)}")
        if shell in ("bash", "fish"):
            problem = loads_by_name(shell, table.PROGRAMS, generated, work)
            if problem:
                failures += 1
                print(f"{shell}: {problem}")
        if os.path.exists(os.path.join(folder, "injected")):
            failures += 1
            print(f"{shell}: a word of the command line was run as a command")
        print(f"{shell}: {len(table.CASES) - failures} of {len(table.CASES)} lines offer what "
              "they should")
        sys.exit(1 if failures else 0)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
