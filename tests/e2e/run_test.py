"""Runs the end-to-end tests of one module as `python3 test_NAME.py -v` does, and marks the end
of each case with a whole line of its own on standard output, "@@case ok Class.test_name" (or
FAIL, ERROR, skip), which tests/report.py reads whatever else the case printed around it.

  python3 tests/e2e/run_test.py test_NAME
"""

import importlib
import os
import sys
import unittest


class MarkedResult(unittest.TextTestResult):
    """A verbose result that also marks each case's outcome."""

    def mark(self, outcome, test):
        name = test.id()
        # Class.method without the module; a class's or module's set-up as unittest names it.
        parts = name.split(".")
        if len(parts) >= 2 and parts[0] == self.module:
            name = ".".join(parts[1:])
        print("\n@@case %s %s" % (outcome, name.replace(" ", "_")), flush=True)

    def addSuccess(self, test):
        super().addSuccess(test)
        self.mark("ok", test)

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self.mark("FAIL", test)

    def addError(self, test, err):
        super().addError(test, err)
        self.mark("ERROR", test)

    def addSubTest(self, test, subtest, err):
        super().addSubTest(test, subtest, err)
        if err is not None:
            self.mark("FAIL", test)

    def addSkip(self, test, reason):
        super().addSkip(test, reason)
        self.mark("skip", test)

    def addExpectedFailure(self, test, err):
        super().addExpectedFailure(test, err)
        self.mark("ok", test)

    def addUnexpectedSuccess(self, test):
        super().addUnexpectedSuccess(test)
        self.mark("FAIL", test)


def main(module_name):
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    module = importlib.import_module(module_name)
    suite = unittest.defaultTestLoader.loadTestsFromModule(module)
    MarkedResult.module = module_name
    result = unittest.TextTestRunner(verbosity=2, resultclass=MarkedResult).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
