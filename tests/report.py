"""The test run's report, as scripts/test.sh prints it: one line per test case, each pass's whole
output kept in a log, and at the end the failed cases named above one last line,
"N passed, N failed".

  python3 tests/report.py run PASS LOG RESULTS -- COMMAND [ARGS...]
      Runs COMMAND (a `ctest -V` of one pass, perhaps inside scripts/testenv.sh), its output
      going to LOG; prints a line per case as each ends and adds it to RESULTS. Exits with
      COMMAND's status.
  python3 tests/report.py summary RESULTS
      Prints the failed cases of every pass and the last line; exits 1 when any failed.

A case is a GoogleTest test of a test program ("[       OK ] Suite.Name (5 ms)"), an end-to-end
test method (the lines tests/e2e/run_test.py marks), or a ctest test that reported no cases of
its own. A ctest test that failed with none of its cases failed (a crash, a time-out, an error
before its first case) is a failed case of its own, and so is a pass whose command failed
without any failed case (its environment did not come up, say).
"""

import os
import re
import signal
import subprocess
import sys

# ctest -V: "      Start  3: e2e.spine", the test's lines as "3: ...", and its result line
# " 3/26 Test  #3: e2e.spine ........   Passed   12.02 sec" (or "***Failed", "***Timeout", ...).
START = re.compile(r"^\s*Start\s+(\d+): (\S+)$")
OUTPUT = re.compile(r"^(\d+): (.*)$")
RESULT = re.compile(r"^\s*\d+/\d+ Test\s+#(\d+): (\S+) \.*\s*(.*?)\s+([\d.]+) sec$")
GTEST_CASE = re.compile(r"\[\s+(OK|FAILED|SKIPPED)\s+\] (\S+) \(\d+ ms\)$")
E2E_CASE = re.compile(r"@@case (ok|FAIL|ERROR|skip) (\S+)")
STATUS = {"OK": "ok", "FAILED": "FAILED", "SKIPPED": "skipped", "ok": "ok", "FAIL": "FAILED",
          "ERROR": "FAILED", "skip": "skipped"}


class Pass:
    """The cases of one pass as its output goes by."""

    def __init__(self, name, results):
        self.name = name
        self.results = results
        self.tests = {}  # ctest number -> name
        self.cases = {}  # ctest name -> {case: status}, in the order they ended
        self.failed = 0

    def record(self, test, case, status):
        label = "%s: %s" % (test, case) if case else test
        print("%-7s %-13s %s" % (status, self.name, label), flush=True)
        if status != "skipped":
            self.results.write("%s\t%s: %s\n" % ("failed" if status == "FAILED" else "passed", self.name, label))
            self.results.flush()
        if status == "FAILED":
            self.failed += 1

    def line(self, text):
        started = START.match(text)
        if started:
            self.tests[started.group(1)] = started.group(2)
            self.cases.setdefault(started.group(2), {})
            return
        output = OUTPUT.match(text)
        if output and output.group(1) in self.tests:
            test = self.tests[output.group(1)]
            case = GTEST_CASE.search(output.group(2)) or E2E_CASE.search(output.group(2))
            if case:
                status, name = STATUS[case.group(1)], case.group(2)
                seen = self.cases[test]
                # (A case with several failed subtests is marked once for each.)
                if seen.get(name) != status and seen.get(name) != "FAILED":
                    seen[name] = status
                    self.record(test, name, status)
            return
        result = RESULT.match(text)
        if result:
            test, outcome = result.group(2), result.group(3)
            seen = self.cases.setdefault(test, {})
            passed = outcome == "Passed"
            if not passed and "FAILED" not in seen.values():
                self.record(test, "(%s, no case failed: see the log)" % outcome.lstrip("*"), "FAILED")
            elif passed and not seen:
                self.record(test, "", "ok")


def run(name, log_path, results_path, command):
    with open(log_path, "w", encoding="utf-8", errors="replace") as log, \
            open(results_path, "a", encoding="utf-8") as results:
        this = Pass(name, results)
        # Ctrl-C reaches COMMAND through the process group; this waits for it to tear down, and
        # then ends by the same signal, so that the shell that started it stops too.
        interrupted = []
        signal.signal(signal.SIGINT, lambda *_: interrupted.append(1))
        child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 stdin=subprocess.DEVNULL)
        for raw in child.stdout:
            text = raw.decode("utf-8", "replace").rstrip("\r\n")
            log.write(text + "\n")
            log.flush()
            this.line(text)
        status = child.wait()
        if interrupted:
            signal.signal(signal.SIGINT, signal.SIG_DFL)
            os.kill(os.getpid(), signal.SIGINT)
        if status != 0 and this.failed == 0:
            this.record("(the pass ended with status %d: see %s)" % (status, log_path), "", "FAILED")
            with open(log_path, encoding="utf-8", errors="replace") as f:
                for text in f.read().splitlines()[-15:]:
                    print("        | " + text)
    return status


def summary(results_path):
    passed, failed = 0, []
    try:
        with open(results_path, encoding="utf-8") as f:
            for text in f:
                outcome, label = text.rstrip("\n").split("\t", 1)
                if outcome == "passed":
                    passed += 1
                else:
                    failed.append(label)
    except FileNotFoundError:
        pass
    if failed:
        print("Failed:")
        for label in failed:
            print("  " + label)
    print("%d passed, %d failed" % (passed, len(failed)), flush=True)
    return 1 if failed else 0


def main(argv):
    if len(argv) >= 6 and argv[0] == "run" and argv[4] == "--":
        return run(argv[1], argv[2], argv[3], argv[5:])
    if len(argv) == 2 and argv[0] == "summary":
        return summary(argv[1])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
