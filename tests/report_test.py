"""The report of scripts/test.sh (tests/report.py) read over ctest -V transcripts of the shapes
ctest, GoogleTest and tests/e2e/run_test.py print: every case named, a program that failed with
no failed case counted as a failure, and the last line over every pass.
  python3 tests/report_test.py
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "report.py")

GTEST = """test 1
    Start  1: host.codec
1: [ RUN      ] Codec.Reads
1: [       OK ] Codec.Reads (2 ms)
1: [ RUN      ] Codec.Writes
1: x.cpp:9: Failure
1: [  FAILED  ] Codec.Writes (5 ms)
1: [  FAILED  ] Codec.Writes
1/3 Test  #1: host.codec .......................***Failed    0.20 sec
"""
E2E = """test 7
    Start  7: e2e.spine
7: test_a (test_spine.Spine.test_a) ... X Error of failed request
7: @@case ok Spine.test_a
7: ok
7: @@case FAIL Spine.test_b
7: @@case FAIL Spine.test_b
7: @@case skip Spine.test_c
2/3 Test  #7: e2e.spine ........................***Failed   12.02 sec
"""
CRASH = """test 9
    Start  9: win.selector_test
9: [       OK ] Selector.First (40 ms)
3/3 Test  #9: win.selector_test ................***Exception: SegFault  1.00 sec
"""
QUIET = """test 4
    Start  4: host.quiet
1/1 Test  #4: host.quiet .......................   Passed    0.01 sec
"""


class ReportTest(unittest.TestCase):
    def run_pass(self, results, name, transcript, status):
        log = os.path.join(self.dir, name + ".log")
        command = [sys.executable, "-c", "import sys; sys.stdout.write(sys.argv[1]); sys.exit(int(sys.argv[2]))",
                   transcript, str(status)]
        shown = subprocess.run([sys.executable, REPORT, "run", name, log, results, "--"] + command,
                               stdout=subprocess.PIPE, check=False)
        self.assertEqual(shown.returncode, status)
        with open(log) as f:
            self.assertEqual(f.read(), transcript, "the log holds the whole output")
        return [line for line in shown.stdout.decode().splitlines() if not line.startswith(" ")]

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="report-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def test_each_case_and_the_last_line(self):
        # (pass, transcript, its status, the lines printed)
        ended = "(the pass ended with status 2: see %s)" % os.path.join(self.dir, "four monitors.log")
        rows = [
            ("host", GTEST + QUIET, 8, ["ok      host          host.codec: Codec.Reads",
                                        "FAILED  host          host.codec: Codec.Writes",
                                        "ok      host          host.quiet"]),
            ("openbox", E2E, 8, ["ok      openbox       e2e.spine: Spine.test_a",
                                 "FAILED  openbox       e2e.spine: Spine.test_b",
                                 "skipped openbox       e2e.spine: Spine.test_c"]),
            ("bare display", CRASH, 8, [
                "ok      bare display  win.selector_test: Selector.First",
                "FAILED  bare display  win.selector_test: (Exception: SegFault, no case failed: see the log)"]),
            ("four monitors", "testenv: could not start Xephyr\n", 2, ["FAILED  four monitors " + ended]),
        ]
        results = os.path.join(self.dir, "results")
        for name, transcript, status, lines in rows:
            with self.subTest(name):
                self.assertEqual(self.run_pass(results, name, transcript, status), lines)
        summary = subprocess.run([sys.executable, REPORT, "summary", results], stdout=subprocess.PIPE)
        self.assertEqual(summary.returncode, 1)
        lines = summary.stdout.decode().splitlines()
        self.assertEqual(lines[-1], "4 passed, 4 failed")
        self.assertEqual(lines[:-1], [
            "Failed:", "  host: host.codec: Codec.Writes", "  openbox: e2e.spine: Spine.test_b",
            "  bare display: win.selector_test: (Exception: SegFault, no case failed: see the log)",
            "  four monitors: " + ended])

    def test_all_green_ends_with_status_0(self):
        results = os.path.join(self.dir, "results")
        self.run_pass(results, "host", QUIET, 0)
        summary = subprocess.run([sys.executable, REPORT, "summary", results], stdout=subprocess.PIPE)
        self.assertEqual((summary.returncode, summary.stdout.decode()), (0, "1 passed, 0 failed\n"))


if __name__ == "__main__":
    unittest.main()
