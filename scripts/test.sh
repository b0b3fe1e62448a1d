#!/bin/bash
# Runs every test suite: the native ones, then the Windows ones and the end-to-end ones inside a
# private test environment (its own virtual display and Wine prefix), then the end-to-end ones
# once more in a second environment whose display has a window manager (openbox), then those
# that need several monitors in a third (RECORTE_MONITORS=4).
set -euo pipefail
# Tools only from absolute PATH entries.
[[ ${BASH_SOURCE[0]} == */* ]] && here=${BASH_SOURCE[0]%/*} || here=.
. "$here/safe-path.sh"
cd "$repo"

# CTEST_ARGS narrows a run, e.g. CTEST_ARGS="-R e2e.closing".
ctest --preset host ${CTEST_ARGS:-}
export ROOTPATTERN="$repo/build/host/tests/tools/rootpattern"
# The known desktop goes up once the environment is; the tests check it is there.
status=0
scripts/testenv.sh sh -c '"$ROOTPATTERN" && ctest --preset win32 -LE monitors '"${CTEST_ARGS:-}" || status=$?

# The end-to-end tests of that selection, under the window manager.
e2e=$(ctest --preset win32 -N -LE monitors ${CTEST_ARGS:-} | sed -n 's/^ *Test *#[0-9]*: e2e\.\([A-Za-z0-9_]*\)$/e2e\\.\1/p' | paste -sd'|')
if [ -n "$e2e" ]; then
  RECORTE_WM=openbox scripts/testenv.sh sh -c \
    '"$ROOTPATTERN" && ctest --preset win32 '"${CTEST_ARGS:-}"' -R "^('"$e2e"')\$"' || status=$?
fi

# The tests of that selection that need several monitors, on a display that has four.
if ctest --preset win32 -N -L monitors ${CTEST_ARGS:-} | grep -q '^ *Test *#'; then
  RECORTE_MONITORS=4 scripts/testenv.sh sh -c \
    '"$ROOTPATTERN" && ctest --preset win32 -L monitors '"${CTEST_ARGS:-}" || status=$?
fi
exit "$status"
