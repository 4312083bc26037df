"""Turns the measurements bench/run collected into its one table (standard library only).

    /usr/bin/python3 bench/report.py OUT --repetitions R --project-repeats R --peer-repeats R \
        --probe-lines N

OUT holds parse_bench.json (Google Benchmark), callgrind/{project,peer,growth}.N (one dump per
case), startup.json and probe.json (hyperfine), rss/NAME.K (GNU time -v) and context.json.
"""

import argparse
import glob
import json
import os
import re
import statistics
import sys

ap = argparse.ArgumentParser()
ap.add_argument("out")
ap.add_argument("--repetitions", type=int, required=True)
ap.add_argument("--project-repeats", type=int, required=True)
ap.add_argument("--peer-repeats", type=int, required=True)
ap.add_argument("--probe-lines", type=int, required=True)
args = ap.parse_args()
out = args.out

# Targets the table is read against.
MEAN_INSTRUCTIONS = 1500
MAX_INSTRUCTIONS = 3000
MEAN_ALLOCATIONS = 1
STARTUP_FACTOR = 3
SUPERVISION_FACTOR = 1.10
N_VECTORS = 47


def load(name):
    with open(os.path.join(out, name)) as f:
        return json.load(f)


# --- Google Benchmark: the median of the repetitions, or the one run.
bench = {}
for b in load("parse_bench.json")["benchmarks"]:
    name = re.sub(r"/(min_time|repeats):[^/]*", "", b.get("run_name", b["name"]))
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
        continue
    if b.get("error_occurred"):
        sys.exit(f"report: benchmark {name} failed: {b.get('error_message')}")
    bench[name] = b


def counter(name, key):
    b = bench.get(name)
    return None if b is None else b.get(key)


# --- callgrind: one dump per case, in the order they were taken.
def dumps(prefix, repeats):
    found = []
    for path in glob.glob(os.path.join(out, "callgrind", prefix + ".*")):
        suffix = path.rsplit(".", 1)[1]
        if not suffix.isdigit():
            continue
        name = total = None
        trigger = "desc: Trigger: Client Request: "
        with open(path) as f:
            for line in f:
                if line.startswith(trigger):
                    name = line[len(trigger):].strip()
                elif line.startswith("totals: "):
                    total = int(line.split()[1])
        if name is not None and total is not None:
            found.append((int(suffix), name, total / repeats))
    return {name: total for _, name, total in sorted(found)}


project_ir = dumps("project", args.project_repeats)
peer_ir = dumps("peer", args.peer_repeats)
growth_ir = dumps("growth", 1)

EXTRA = ("refused/missing_argument", "build_command")


def vectors_of(ir):
    return {k: v for k, v in ir.items() if k not in EXTRA}


ours_v = vectors_of(project_ir)
peer_v = vectors_of(peer_ir)
if len(ours_v) != N_VECTORS:
    sys.exit(f"report: {len(ours_v)} vectors counted, expected {N_VECTORS}")

# Start-up: each command ran in several rounds ("NAME @ROUND"); its times are pooled.
startup_rounds = {}
for r in load("startup.json")["results"]:
    name, _, round_ = r["command"].rpartition(" @")
    startup_rounds.setdefault(name, {})[round_] = r["times"]
startup = {name: sorted(t for times in rounds.values() for t in times)
           for name, rounds in startup_rounds.items()}
probe = load("probe.json")["results"][0]
context = load("context.json")


def rss(name):
    values = []
    for path in glob.glob(os.path.join(out, "rss", name + ".*")):
        with open(path) as f:
            m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", f.read())
        if m:
            values.append(int(m.group(1)))
    return num(statistics.median(values), 0) if values else "—"


# --- formatting
def num(x, digits=None):
    """Thousands separators; `digits` decimals, or as many as a small figure needs."""
    if x is None:
        return "—"
    if x == 0:
        return "0"
    if digits is None:
        ax = abs(x)
        digits = 0 if ax >= 1000 else 1 if ax >= 100 else 2 if ax >= 1 else 3 if ax >= 0.01 else 4
    return f"{x:,.{digits}f}"


def ratio(a, b):
    """a/b; below 0.01 as 1/(b/a), which reads better for figures a thousand times apart."""
    if a is None or b is None or b == 0:
        return "—"
    if a == 0:
        return "0"
    r = a / b
    return f"{r:.2f}" if r >= 0.01 else f"1/{b / a:,.0f}"


def verdict(ok, text):
    return text + (": met" if ok else ": MISSED")


rows = []  # ("title", text) | ("head", cells) | ("row", cells) | ("note", text)


def title(text):
    rows.append(("title", text))


def head(*cells):
    rows.append(("head", list(cells)))


def row(*cells):
    rows.append(("row", [c if isinstance(c, str) else num(c) for c in cells]))


def note(text):
    rows.append(("note", text))


# Check vectors.
ours_ns = counter("check_vectors/project", "ns_per_vector")
peer_ns = counter("check_vectors/cli11", "ns_per_vector")
ours_alloc = counter("check_vectors/project", "allocs_per_vector")
peer_alloc = counter("check_vectors/cli11", "allocs_per_vector")
ours_mean = statistics.mean(ours_v.values())
peer_mean = statistics.mean(peer_v.values()) if peer_v else None
ours_max_name = max(ours_v, key=ours_v.get)
peer_max_name = max(peer_v, key=peer_v.get) if peer_v else None
refused_lines = [
    ("vesk foobar (unknown command)", "unknown_command", "reject_unknown_subcommand"),
    ("vesk setup (missing argument)", "missing_argument", "refused/missing_argument"),
]
all_max = max([ours_v[ours_max_name]] + [project_ir.get(k, 0) for _, _, k in refused_lines])

title(f"Check vectors: the {N_VECTORS} vectors of the parse checks, one fresh declaration each")
head("", "project", "CLI11", "project/CLI11", "", "target")
row("time per vector, ns (mean)", ours_ns, peer_ns, ratio(ours_ns, peer_ns), "", "")
row("instructions per vector (mean)", ours_mean, peer_mean, ratio(ours_mean, peer_mean), "",
    verdict(ours_mean <= MEAN_INSTRUCTIONS, f"<= {MEAN_INSTRUCTIONS:,}"))
row("instructions, largest vector", ours_v[ours_max_name],
    peer_v.get(peer_max_name) if peer_v else None, "", "",
    verdict(all_max <= MAX_INSTRUCTIONS, f"<= {MAX_INSTRUCTIONS:,} (refused too)"))
row("heap allocations per vector (mean)", ours_alloc, peer_alloc, ratio(ours_alloc, peer_alloc),
    "", verdict(ours_alloc is not None and ours_alloc <= MEAN_ALLOCATIONS, f"<= {MEAN_ALLOCATIONS}"))
conv_ns = counter("cli11/input_conversion", "ns_per_vector")
conv_alloc = counter("cli11/input_conversion", "allocs_per_vector")
row("  CLI11's input conversion: ns", "", conv_ns, "", "", "")
row("  CLI11's input conversion: allocations", "", conv_alloc, "", "", "")
note(f"largest: project {ours_max_name}; CLI11 {peer_max_name}; "
     f"smallest: project {min(ours_v, key=ours_v.get)} ({num(min(ours_v.values()))})")

title("Refused vectors (the parser's error, not printed)")
head("", "project", "CLI11", "project/CLI11", "", "target")
for label, bench_name, ir_name in refused_lines:
    a = counter(f"refused/{bench_name}/project", "ns_per_vector")
    b = counter(f"refused/{bench_name}/cli11", "ns_per_vector")
    row(f"{label}: ns", a, b, ratio(a, b), "", "")
    a, b = project_ir.get(ir_name), peer_ir.get(ir_name)
    row(f"{label}: instructions", a, b, ratio(a, b), "",
        verdict(a is not None and a <= MAX_INSTRUCTIONS, f"<= {MAX_INSTRUCTIONS:,}"))
    a = counter(f"refused/{bench_name}/project", "allocs_per_vector")
    b = counter(f"refused/{bench_name}/cli11", "allocs_per_vector")
    row(f"{label}: allocations", a, b, ratio(a, b), "", "")

title("Declaration")
head("", "project", "CLI11", "project/CLI11", "", "target")
a, b = counter("build_command/project", "ns_per_call"), counter("build_command/cli11", "ns_per_call")
row("build the root declaration: ns", a, b, ratio(a, b), "", "")
a, b = project_ir.get("build_command"), peer_ir.get("build_command")
row("build the root declaration: instructions", a, b, ratio(a, b), "", "")
a = counter("build_command/project", "allocs_per_call")
b = counter("build_command/cli11", "allocs_per_call")
row("build the root declaration: allocations", a, b, ratio(a, b), "", verdict(a == 0, "0"))
a, b = counter("help/root/project", "ns_per_call"), counter("help/root/cli11", "ns_per_call")
row("root help, declared and rendered: ns", a, b, ratio(a, b), "", "")
a = counter("help/root/project", "allocs_per_call")
b = counter("help/root/cli11", "allocs_per_call")
row("root help, declared and rendered: allocations", a, b, ratio(a, b), "", "")

title("Growth with the length of the vector (project)")
for kind, bench_name, unit, label in [
    ("trailing_list", "trailing_list", "ns_per_word", "vesk live amend-signoff doyle w1..wN"),
    ("filters", "filters", "ns_per_filter", "cli_parse f1..fN (runner options)"),
    (None, "copy_words", "ns_per_word", "reference: N words copied into strings"),
]:
    head(label, "ms per parse", unit.replace("_", " "), "x N=1,000",
         "instructions per item" if kind else "", "x N=1,000" if kind else "")
    base_ns = base_ir = None
    for n in (1000, 10000, 100000, 1000000):
        b = bench.get(f"{bench_name}/{n}")
        per = counter(f"{bench_name}/{n}", unit)
        ms = b["cpu_time"] / 1e6 if b and b.get("time_unit") == "ns" else None
        base_ns = per if n == 1000 else base_ns
        if kind is None:
            row(f"  N = {n:,}", ms, per, ratio(per, base_ns), "", "")
            continue
        ir = growth_ir.get(f"{kind}/{n}")
        ir = ir / n if ir is not None else None
        base_ir = ir if n == 1000 else base_ir
        row(f"  N = {n:,}", ms, per, ratio(per, base_ns), ir, ratio(ir, base_ir))

title("Process start-up: one hyperfine -N invocation; peak memory from /usr/bin/time -v")
head("", "median ms", "min ms", "x hello-world", "peak RSS KiB", "target")
median = {name: statistics.median(times) for name, times in startup.items()}
hello = median["hello-world"]
labels = {
    "hello-world": "hello-world (static C++)",
    "cli_parse": "cli_parse (48 checks, default threads, supervised)",
    "cli_parse unsupervised": "cli_parse --force-run-in-process",
    "48 threads": "48 empty threads, as many at once (floor)",
    "48 threads in a child": "the same in a forked child (floor, supervised)",
    "48 checks": "48 checks that return at once, supervised",
    "48 checks, one crash": "the same and one that crashes",
    "vesk send a b": "vesk send a b",
}
for name, label in labels.items():
    target = ""
    if name == "cli_parse":
        target = verdict(median[name] <= STARTUP_FACTOR * hello, f"<= {STARTUP_FACTOR}x")
    row(label, median[name] * 1e3, startup[name][0] * 1e3, ratio(median[name], hello),
        rss(name.replace(" ", "_").replace(",", "")), target)
hello_rounds = startup_rounds["hello-world"]
per_round = sorted(statistics.median(times) / statistics.median(hello_rounds[k])
                   for k, times in startup_rounds["cli_parse"].items())
note(f"{len(startup['cli_parse']):,} runs each, in {len(per_round)} rounds taking turns; "
     f"medians over all runs")
note(f"cli_parse x hello-world round by round: {per_round[0]:.2f} to {per_round[-1]:.2f}, "
     f"median {statistics.median(per_round):.2f}")
note(f"cli_parse over the floor of its 48 thread starts: "
     f"{ratio(median['cli_parse'], median['48 threads'])}")
supervision = median["cli_parse"] / median["cli_parse unsupervised"]
note(f"supervised x unsupervised cli_parse: {supervision:.3f} "
     f"{verdict(supervision <= SUPERVISION_FACTOR, f'<= {SUPERVISION_FACTOR}x')}; "
     f"a test process costs {(median['cli_parse'] - median['cli_parse unsupervised']) * 1e3:.3f} ms")
# The child floor only forks and hears one byte: no supervisor does less, and cli_parse's test
# process has more of its parent's memory to copy on write.
least_process = median["48 threads in a child"] - median["48 threads"]
note(f"the least a test process costs: {least_process * 1e3:.3f} ms, so supervised x "
     f"unsupervised cli_parse cannot go below "
     f"{1 + least_process / median['cli_parse unsupervised']:.3f}, nor cli_parse below "
     f"{ratio(median['48 threads in a child'], hello)} hello-world, on this machine")
process_start = max(median["cli_parse"] - median["cli_parse unsupervised"], 1e-9)
crash = median["48 checks, one crash"] - median["48 checks"]
note(f"a crash costs {crash * 1e3:.3f} ms: {crash / process_start:.1f} test process starts "
     f"(one fresh process for the rest and one re-run per check in flight, at most "
     f"{1 + context['cpus']} with {context['cpus']} threads)")
note(f"peak RSS: median of {len(glob.glob(os.path.join(out, 'rss', 'hello-world.*')))} runs")

title("vesk-probe: JSON lines in, one answer per line")
head("", "lines", "median s", "vectors per s", "", "")
row("the check vectors, cycled", f"{args.probe_lines:,}", num(probe["median"], 3),
    args.probe_lines / probe["median"], "", "")

# --- layout: one grid, the widths taken over every row.
cols = max(len(c) for k, c in rows if k in ("head", "row"))
width = [0] * cols
for kind, cells in rows:
    if kind in ("head", "row"):
        for i, c in enumerate(cells):
            width[i] = max(width[i], len(c))


def line(cells):
    parts = [cells[0].ljust(width[0])]
    for i in range(1, cols):
        c = cells[i] if i < len(cells) else ""
        parts.append(c.ljust(width[i]) if i == cols - 1 else c.rjust(width[i]))
    return "  ".join(parts).rstrip()


total = sum(width) + 2 * (cols - 1)
print(f"vesk-cli benchmarks, one run of bench/run: {context['date']}, commit {context['commit']}, "
      f"{context['cpus']} CPUs, load {context['load']}")
print("Release build. Times and memory are noisy on a shared machine: compare them within this run")
print(f"(ns: CPU time, median of {args.repetitions} repetitions in random order). Instructions are "
      f"the stable figure: callgrind, {args.project_repeats} parses per vector, "
      f"{args.peer_repeats} for CLI11.")
for kind, cells in rows:
    if kind == "title":
        print()
        print(cells)
        print("-" * total)
    elif kind == "head":
        print(line(cells))
    elif kind == "row":
        print(line(cells))
    else:
        print("  " + cells)
