#!/usr/bin/env bash
# Runs every test suite: the native ones, then the Windows ones and the end-to-end ones inside a
# private test environment (its own virtual display and Wine prefix).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$repo"

# CTEST_ARGS narrows a run, e.g. CTEST_ARGS="-R e2e.closing".
ctest --preset host ${CTEST_ARGS:-}
export ROOTPATTERN="$repo/build/host/tests/tools/rootpattern"
# The known desktop goes up once the environment is; the tests check it is there.
scripts/testenv.sh sh -c '"$ROOTPATTERN" && ctest --preset win32 '"${CTEST_ARGS:-}"
