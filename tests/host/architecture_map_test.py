"""docs/architecture.md's map of the folders held to the tree: every folder of src/ that holds
code has its row and every row's path exists, and every header of the class library, the model
and the program's folders is named in its folder's row (as `Name` or `Name.h`)."""

import os
import re
import sys
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def folder_rows(text):
    """{path: row text} of the table under "## The folders"."""
    section = text.split("## The folders", 1)[1].split("\n## ", 1)[0]
    rows = {}
    for line in section.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 2 or not cells[0].startswith("`"):
            continue
        for path in re.findall(r"`([^`]+)`", cells[0]):
            rows[path] = line
    return rows


def code_folders(root):
    """The folders under src/ that hold .h or .cpp files, as "src/x/y/"."""
    found = []
    for folder, _, files in os.walk(os.path.join(root, "src")):
        if any(f.endswith((".h", ".cpp")) for f in files):
            found.append(os.path.relpath(folder, root).replace(os.sep, "/") + "/")
    return sorted(found)


class ArchitectureMap(unittest.TestCase):
    def test_every_folder_has_its_row_and_every_header_its_name(self):
        with open(os.path.join(REPO, "docs", "architecture.md"), encoding="utf-8") as f:
            rows = folder_rows(f.read())
        for path in rows:
            with self.subTest(row=path):
                self.assertTrue(os.path.exists(os.path.join(REPO, path.rstrip("/"))), "the map names %s" % path)
        for folder in code_folders(REPO):
            if folder == "src/":
                continue
            with self.subTest(folder=folder):
                if folder == "src/vcl/":
                    self.assertIn("src/vcl/Vcl.h", rows)
                    continue
                self.assertIn(folder, rows, "no row for %s" % folder)
                row = rows[folder]
                names = set(re.findall(r"`([^`]+)`", row))
                missing = [h for h in sorted(os.listdir(os.path.join(REPO, folder)))
                           if h.endswith(".h") and h[:-2] not in names and h not in names]
                self.assertEqual(missing, [], "%s's row names none of these" % folder)


if __name__ == "__main__":
    sys.exit(unittest.main())
