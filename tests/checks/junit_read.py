#!/usr/bin/python3
"""Reads a JUnit report as CI servers do, through junitparser, and prints what it found, one
line per suite, test case and result, with texts as JSON strings (ASCII only) so that the
runner's tests can compare them exactly.

Usage: junit_read.py REPORT.xml
"""
import json
import sys

try:
    from junitparser import Failure, JUnitXml, Skipped, TestSuite
except ImportError:
    sys.exit("junitparser is missing: install python3-junitparser (scripts/deps --tests)")


def text(value):
    return json.dumps(value)


def time_word(value):
    return "time=ok" if isinstance(value, float) and value >= 0 else f"time=bad:{value!r}"


def main():
    report = JUnitXml.fromfile(sys.argv[1])
    suites = [report] if isinstance(report, TestSuite) else list(report)
    for suite in suites:
        print(f"suite {text(suite.name)} tests={suite.tests} failures={suite.failures}"
              f" errors={suite.errors} skipped={suite.skipped} {time_word(suite.time)}")
        for case in suite:
            outcome = "skipped" if case.is_skipped else "passed" if case.is_passed else "failed"
            print(f"case {text(case.classname)} {text(case.name)} {outcome} {time_word(case.time)}")
            for result in case.result:
                kind = ("failure" if isinstance(result, Failure) else
                        "skipped" if isinstance(result, Skipped) else type(result).__name__)
                print(f"  {kind} type={text(result.type)} message={text(result.message)}")
                if result.text is not None:
                    print(f"  text={text(result.text)}")
            if case.system_out is not None:
                print(f"  system-out={text(case.system_out)}")


if __name__ == "__main__":
    main()
