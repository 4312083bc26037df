#!/usr/bin/python3
"""vesk_discover_checks as CTest users meet it.

    discover.py package CMAKE CTEST BUILD WORK CXX
        installs BUILD into WORK/prefix, configures and builds discover/ (a suite of its own
        against the installed package, registered once after the build and once when CTest
        starts) and runs CTest on it: a test per check, each ending as its check does, the
        flaky one passing on a retry, JUnit, a renamed check, a listing that fails.
    discover.py registered CTEST BUILD CLI_PARSE
        every check of cli_parse is a test of the project's own CTest list.
"""

import json
import re
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PREFIXES = ("post_build.", "pre_test.")
FAILING = {"math::fails", "flaky::first_run_fails", "hang::forever"}


def run(*command, expect=0, env=None):
    out = subprocess.run(command, capture_output=True, text=True, errors="replace", timeout=300,
                         env=env)
    if expect is not None and out.returncode != expect:
        sys.exit(f"{' '.join(command)}\nended with {out.returncode}, not {expect}:\n"
                 f"{out.stdout}{out.stderr}")
    return out


def checks_of(executable):
    """The names the executable lists, in its order."""
    lines = run(executable, "--list", "--format", "json").stdout.splitlines()
    return [r["name"] for r in map(json.loads, lines) if r.get("type") == "test"]


def tests_of(ctest, build):
    """CTest's tests by name, each with its command and properties."""
    shown = json.loads(run(ctest, "--test-dir", build, "--show-only=json-v1").stdout)
    tests = {}
    for test in shown["tests"]:
        if test["name"] in tests:
            sys.exit(f"two tests are named {test['name']!r}")
        tests[test["name"]] = test
    return tests


def registered_problems(tests, checks, prefix, executable, options):
    """What is wrong with the tests of `checks`: each is PREFIX+name and runs exactly it."""
    problems = []
    for check in checks:
        test = tests.get(prefix + check)
        want = [executable, "--exact", "--no-tests", "fail", *options, "--", check]
        if test is None:
            problems.append(f"no test {prefix + check!r}")
        elif test["command"] != want:
            problems.append(f"{prefix + check!r} runs {test['command']}")
    return problems


def registered(ctest, build, cli_parse):
    cli_parse = os.path.abspath(cli_parse)
    checks = checks_of(cli_parse)
    tests = tests_of(ctest, build)
    problems = registered_problems(tests, checks, "cli_parse.", cli_parse, [])
    problems += [f"{name!r} is no check of cli_parse" for name in tests
                 if name.startswith("cli_parse.") and name[len("cli_parse."):] not in checks]
    if len(checks) != 48:
        problems.append(f"cli_parse lists {len(checks)} checks")
    return problems


def outcomes_of(report):
    """Test name -> (passed, failed or skipped; output), as a CI server reads a JUnit report."""
    try:
        from junitparser import JUnitXml
    except ImportError:
        sys.exit("junitparser is missing: install python3-junitparser (scripts/deps --tests)")
    suite = JUnitXml.fromfile(report)
    return {case.name: ("skipped" if case.is_skipped else "passed" if case.is_passed else
                        "failed", case.system_out or "") for case in suite}


def as_junit(name):
    """A test name as it comes back from CTest's JUnit report: CTest writes a character XML
    cannot carry as [NON-XML-CHAR-0xN], and XML reads line breaks and tabs in an attribute as
    spaces."""
    name = "".join(f"[NON-XML-CHAR-0x{ord(c):X}]" if ord(c) < 0x20 and c not in "\t\n\r" else c
                   for c in name)
    return re.sub("[\t\n\r]", " ", name)


def expected_outcome(check):
    """How a check of discover/ ends on its first run: the slow ones are ignored."""
    if check.startswith("slow::"):
        return "skipped"
    return "failed" if check in FAILING else "passed"


def package(cmake, ctest, build_dir, work, cxx):
    shutil.rmtree(work, ignore_errors=True)
    prefix, build = os.path.join(work, "prefix"), os.path.join(work, "build")
    run(cmake, "--install", build_dir, "--prefix", prefix)

    def configure(*options, expect=0):
        run(cmake, "-S", os.path.join(HERE, "discover"), "-B", build, "-G", "Ninja",
            f"-DCMAKE_CXX_COMPILER={cxx}", "-DCMAKE_BUILD_TYPE=Release",
            f"-DCMAKE_PREFIX_PATH={prefix}", *options)
        return run(cmake, "--build", build, expect=expect)

    def ctest_run(*options, expect=0):
        return run(ctest, "--test-dir", build, *options, expect=expect)

    def forget_first_runs():
        for name in PREFIXES:
            marker = os.path.join(build, name[:-1] + ".marker")
            if os.path.exists(marker):
                os.remove(marker)

    configure()
    suite = os.path.join(build, "suite")
    checks = checks_of(suite)
    tests = tests_of(ctest, build)
    problems = []
    for prefix in PREFIXES:
        problems += registered_problems(tests, checks, prefix, suite, ["--timeout", "1"])
    if len(tests) != 2 * len(checks):
        problems.append(f"{len(tests)} tests for {len(checks)} checks registered twice")
    listed = ctest_run("-N").stdout
    if f"Total Tests: {2 * len(checks)}\n" not in listed:
        problems.append(f"ctest -N lists:\n{listed}")

    # One run of everything, as a CI job runs it.
    report = os.path.join(work, "report.xml")
    forget_first_runs()
    ctest_run("-j2", "--output-junit", report, expect=8)
    outcomes = outcomes_of(report)
    if sorted(outcomes) != sorted(map(as_junit, tests)):
        problems.append(f"the JUnit report has the cases {sorted(outcomes)}")
    for prefix in PREFIXES:
        for check in checks:
            outcome, output = outcomes.get(as_junit(prefix + check), ("missing", ""))
            if outcome != expected_outcome(check):
                problems.append(f"{prefix + check!r} {outcome}, not {expected_outcome(check)}:\n"
                                f"{output}")
    hung = outcomes.get("post_build.hang::forever", ("", ""))[1]
    if "note: timed out after 1 s" not in hung:
        problems.append(f"the runner's --timeout did not end hang::forever:\n{hung}")

    # A flaky check fails its first run and passes when CTest tries again.
    forget_first_runs()
    ctest_run("-R", "flaky", expect=8)
    forget_first_runs()
    again = ctest_run("-R", "flaky", "--repeat", "until-pass:2", expect=None)
    if again.returncode != 0 or again.stdout.count("***Failed") != 2:
        problems.append(f"--repeat until-pass:2 did not pass the flaky check:\n{again.stdout}")

    # A renamed check: both lists follow the rebuilt executable, and the old name's command
    # fails against it rather than passing as "0 tests".
    stale = tests["post_build.renamed::old"]["command"]
    configure("-DFIXTURE_RENAMED=ON")
    renamed = tests_of(ctest, build)
    for prefix in PREFIXES:
        if prefix + "renamed::new" not in renamed or prefix + "renamed::old" in renamed:
            problems.append(f"after the rename CTest lists {sorted(renamed)}")
    out = run(*stale, expect=101)
    if "running 0 tests" not in out.stdout or "error: no tests to run" not in out.stderr:
        problems.append(f"the renamed check's old command said:\n{out.stdout}{out.stderr}")
    passed = ctest_run("-R", "renamed")
    if "100% tests passed, 0 tests failed out of 2" not in passed.stdout:
        problems.append(f"the renamed check under its new name:\n{passed.stdout}")

    # A listing that fails fails the build, and CTest, which lists again, runs nothing.
    failed = configure("-DFIXTURE_DISCOVERY_ARGS=--no-such-option", expect=1)
    if "vesk_discover_checks: listing the checks of" not in failed.stdout:
        problems.append(f"the failed listing was reported as:\n{failed.stdout}")
    after = ctest_run(expect=8)
    if "--no-such-option" not in after.stderr or "Start " in after.stdout:
        problems.append(f"CTest after a failed listing:\n{after.stdout}{after.stderr}")
    return problems


def main():
    modes = {"package": (package, 5), "registered": (registered, 3)}
    if len(sys.argv) < 2 or sys.argv[1] not in modes or len(sys.argv) != 2 + modes[sys.argv[1]][1]:
        sys.exit(__doc__)
    problems = modes[sys.argv[1]][0](*sys.argv[2:])
    if problems:
        sys.exit("\n".join(problems))
    print(f"{sys.argv[1]}: ok")


if __name__ == "__main__":
    main()
