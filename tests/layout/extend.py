#!/usr/bin/python3
"""The two everyday changes to the runner, made in a scratch copy of the tree, and what they
cost:

- a report format: a file of its own and its word in platform/CMakeLists.txt, nothing else;
  then `--format`, `--report FORMAT:PATH` and `--help` have it;
- a runner flag: its member and its row, nothing else, no installed header among them; then
  nothing that includes only installed headers (the ABI test) compiles again, and the ABI test
  passes with VESK_ABI and its records as they were.

    extend.py SOURCE_DIR WORK_DIR CXX

Exits non-zero, saying why, when a change needs more than that; 77 (skipped) when SOURCE_DIR
is no git checkout. WORK_DIR is removed when all went well.
"""

import os
import re
import shutil
import subprocess
import sys

FORMAT_FILE = "platform/vesk/checks/names_reporter.cpp"
FORMAT_SOURCE = r"""// names: the name of each check as it ends, and how.

#include <memory>
#include <span>
#include <string>
#include <utility>

#include <vesk/checks/format.hpp>

namespace vesk::checks::inline VESK_ABI::detail {

namespace {

class Names final : public Reporter {
 public:
  explicit Names(Writer& out) : out_(out) {}

  void check_finished(const CheckReport& report) override {
    static constexpr const char* kWords[] = {" ok\n", " failed\n", " ignored\n"};
    out_.write(report.entry->name);
    out_.write(kWords[static_cast<int>(report.status)]);
    out_.flush();
  }

 private:
  Writer& out_;
};

std::unique_ptr<Reporter> make_names(const ReportStyle&, Writer& out) {
  return std::make_unique<Names>(out);
}

std::unique_ptr<FileReporter> make_names_file(const ReportStyle& style, std::string path) {
  return keep_in_file(make_names, style, std::move(path));
}

constexpr ReportFormat kFormats[] = {
    {.name = "names", .stream = make_names, .file = make_names_file, .owns_stdout = true},
};

}  // namespace

std::span<const ReportFormat> names_reporter_formats() {
  return kFormats;
}

}  // namespace vesk::checks::inline VESK_ABI::detail
"""


class Failed(Exception):
    pass


def run(*args, cwd=None, check=True):
    result = subprocess.run(args, cwd=cwd, capture_output=True, text=True)
    if check and result.returncode != 0:
        raise Failed(f"{' '.join(args)} failed:\n{result.stdout}{result.stderr}")
    return result


def edit(path, old, new):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if text.count(old) != 1:
        raise Failed(f"{path} does not hold {old!r} once")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new))


def changed_files(src):
    status = run("git", "status", "--porcelain", "--untracked-files=all", cwd=src).stdout
    return sorted(line[3:] for line in status.splitlines())


def build(build_dir, *targets):
    """Builds `targets`; returns the steps ninja ran, by what they made."""
    out = run("ninja", "-C", build_dir, *targets).stdout
    return re.findall(r"^\[\d+/\d+\] (?:Building CXX object|Linking CXX [a-z ]+?) (\S+)$", out,
                      re.MULTILINE)


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    source, work, cxx = sys.argv[1:]
    src = os.path.join(work, "src")
    build_dir = os.path.join(work, "build")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(src)

    # The tree as it stands, committed in a repository of its own, so that git counts the files
    # each change touches.
    listed = run("git", "ls-files", "-z", "--cached", "--others", "--exclude-standard",
                 cwd=source, check=False)
    if listed.returncode != 0:
        print(f"extend.py: {source} is no git checkout", file=sys.stderr)
        return 77
    listed = listed.stdout
    for name in filter(None, listed.split("\0")):
        if os.path.isfile(os.path.join(source, name)):
            os.makedirs(os.path.dirname(os.path.join(src, name)), exist_ok=True)
            shutil.copy2(os.path.join(source, name), os.path.join(src, name))
    git = ("git", "-c", "user.name=extend", "-c", "user.email=extend@localhost")
    run("git", "init", "-q", cwd=src)
    run("git", "add", "-A", cwd=src)
    run(*git, "commit", "-q", "-m", "the tree", cwd=src)

    run("cmake", "-S", src, "-B", build_dir, "-G", "Ninja", f"-DCMAKE_CXX_COMPILER={cxx}",
        "-DCMAKE_BUILD_TYPE=Debug", "-DVESK_WERROR=ON")
    fixture = os.path.join(build_dir, "tests", "checks", "checks_fixture")
    build(build_dir, "checks_fixture", "layout_tests")

    # A report format.
    with open(os.path.join(src, FORMAT_FILE), "w", encoding="utf-8") as f:
        f.write(FORMAT_SOURCE)
    edit(os.path.join(src, "platform/CMakeLists.txt"), "junit_reporter tap_reporter)",
         "junit_reporter tap_reporter names_reporter)")
    touched = changed_files(src)
    if touched != sorted(["platform/CMakeLists.txt", FORMAT_FILE]):
        raise Failed(f"the format touched {touched}")
    build(build_dir, "checks_fixture")
    report = os.path.join(work, "names.txt")
    shown = run(fixture, "--format", "names", "--test-threads", "1", "--exact", "a", "b",
                "--report", f"names:{report}", check=False)
    if shown.stdout != "a ok\nb failed\n" or shown.returncode != 101:
        raise Failed(f"--format names printed {shown.stdout!r}, status {shown.returncode}")
    with open(report, encoding="utf-8") as f:
        if f.read() != shown.stdout:
            raise Failed("--report names:PATH differs from --format names")
    if "|tap|names>" not in run(fixture, "--help").stdout:
        raise Failed("--help does not offer names")
    print(f"a report format: {len(touched)} files ({', '.join(touched)}); "
          "--format names, --report names:PATH and --help have it")
    run("git", "checkout", "-q", "--", ".", cwd=src)
    run("git", "clean", "-q", "-f", cwd=src)
    build(build_dir, "checks_fixture", "layout_tests")

    # A runner flag.
    edit(os.path.join(src, "platform/vesk/checks/detail/options.hpp"),
         "  bool fail_fast = false;", "  bool fail_fast = false;\n  bool example = false;")
    edit(os.path.join(src, "platform/vesk/checks/options.cpp"),
         'args::option(&Options::fail_fast, "fail_fast")',
         'args::option(&Options::example, "example").help("An example"),\n'
         '            args::option(&Options::fail_fast, "fail_fast")')
    touched = changed_files(src)
    steps = build(build_dir, "checks_fixture", "layout_tests")
    compiles = [s for s in steps if s.endswith(".o")]
    if any("detail/" not in name for name in touched if name.endswith(".hpp")):
        raise Failed(f"the flag touched a public header: {touched}")
    if any("abi_test" in step for step in compiles):
        raise Failed("the ABI test compiled again: a header it includes changed")
    run(fixture, "--example", "--exact", "a")
    run(os.path.join(build_dir, "tests", "layout_tests"))
    print(f"a runner flag: {len(touched)} files ({', '.join(touched)}), no public header; "
          f"{len(compiles)} compiles and {len(steps) - len(compiles)} links for the fixture and "
          "the ABI test, which passes with VESK_ABI and its records unchanged")
    shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failed as failure:
        print(f"extend.py: {failure}", file=sys.stderr)
        sys.exit(1)
