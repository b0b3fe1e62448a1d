#!/bin/bash
# Packs the program for Windows users: build/dist/recorte-<version>.zip with recorte.exe,
# README.txt (docs/README-Windows.txt: what it is, how to use it, what it writes, the hints) and
# LICENSE.txt side by side (no folder inside, so Explorer's "Extract All" gives one folder with
# the three files). The version is the top CMakeLists.txt's project(VERSION).
# Entries carry SOURCE_DATE_EPOCH as their time when it is set, so the zip can be reproduced.
#   scripts/dist.sh            (after `make build`; RECORTE_EXE names another executable)
set -euo pipefail
# Tools only from absolute PATH entries.
[[ ${BASH_SOURCE[0]} == */* ]] && here=${BASH_SOURCE[0]%/*} || here=.
. "$here/safe-path.sh"
exe=${RECORTE_EXE:-$repo/build/win32/recorte.exe}
[ -f "$exe" ] || { echo "dist: no program at $exe (run make build)" >&2; exit 1; }

exec python3 - "$repo" "$exe" <<'PY'
import os
import re
import sys
import time
import zipfile

repo, exe = sys.argv[1:3]
with open(os.path.join(repo, "CMakeLists.txt")) as f:
    found = re.search(r"project\(\s*\w+\s+VERSION\s+([0-9][0-9.]*)", f.read())
if not found:
    sys.exit("dist: no project(... VERSION x.y.z) in CMakeLists.txt")
version = found.group(1)

# Name in the zip, file; the texts get Windows line ends so that any editor shows them right,
# and the UTF-8 README a byte-order mark, so that Notepad reads its accents as UTF-8.
contents = [("recorte.exe", exe, False),
            ("README.txt", os.path.join(repo, "docs", "README-Windows.txt"), True),
            ("LICENSE.txt", os.path.join(repo, "LICENSE"), True)]
epoch = os.environ.get("SOURCE_DATE_EPOCH")

out_dir = os.path.join(repo, "build", "dist")
os.makedirs(out_dir, exist_ok=True)
path = os.path.join(out_dir, "recorte-%s.zip" % version)
partial = path + ".part"
with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for name, source, is_text in contents:
        with open(source, "rb") as f:
            data = f.read()
        if is_text:
            data = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
        if name == "README.txt" and not data.startswith(b"\xef\xbb\xbf"):
            data = b"\xef\xbb\xbf" + data
        stamp = int(epoch) if epoch else os.path.getmtime(source)
        # Zip times carry no zone (UTC here), go in two-second steps and start in 1980.
        entry = zipfile.ZipInfo(name, time.gmtime(max(stamp, 315532800))[:6])
        entry.create_system = 0          # made on "MS-DOS": Windows reads the attributes below
        entry.external_attr = 0x20       # FILE_ATTRIBUTE_ARCHIVE, an ordinary file
        entry.compress_type = zipfile.ZIP_DEFLATED
        z.writestr(entry, data)
os.replace(partial, path)
print("dist: %s (%d bytes)" % (os.path.relpath(path, repo), os.path.getsize(path)))
with zipfile.ZipFile(path) as z:
    for info in z.infolist():
        print("  %-12s %8d bytes" % (info.filename, info.file_size))
PY
