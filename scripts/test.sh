#!/bin/bash
# Builds everything and runs every test suite: the native ones, then the Windows ones and the
# end-to-end ones inside a private test environment (its own virtual display and Wine prefix),
# then the end-to-end ones once more in a second environment whose display has a window manager
# (openbox), then those that need several monitors in a third (RECORTE_MONITORS=4).
# It prints one line per test case as each ends (a GoogleTest case, an end-to-end test method;
# see tests/report.py) and, last, the failed ones and the line "N passed, N failed" over every
# pass; the build's output only when the build fails (it is in build/test-build.log), each
# pass's whole output in build/test-logs/. Exits 1 when any case failed.
# CTEST_ARGS narrows a run, as ctest's own arguments, quoted as in a shell:
#   CTEST_ARGS="-R e2e.closing" scripts/test.sh
#   CTEST_ARGS="-R 'e2e.(rig|spine)'" scripts/test.sh
set -euo pipefail
# Tools only from absolute PATH entries.
[[ ${BASH_SOURCE[0]} == */* ]] && here=${BASH_SOURCE[0]%/*} || here=.
. "$here/safe-path.sh"
cd "$repo"

# CTEST_ARGS as words, its quotes and backslashes taken as a shell takes them (nothing in it is
# run or expanded).
ctest_args=()
if [ -n "${CTEST_ARGS:-}" ]; then
  printf '%s' "$CTEST_ARGS" | xargs -r printf '' 2>/dev/null ||
    { printf 'test: CTEST_ARGS has a quote that is not closed: %s\n' "$CTEST_ARGS" >&2; exit 2; }
  mapfile -d '' ctest_args < <(printf '%s' "$CTEST_ARGS" | xargs -r printf '%s\0')
fi

# Both builds, quietly: the log is shown when one fails.
build_log=$repo/build/test-build.log
mkdir -p "$repo/build"
printf 'Building ...\n'
built_from=$SECONDS
if ! {
  cmake --preset win32 && cmake --build --preset win32 && cmake --preset host && cmake --build --preset host
} >"$build_log" 2>&1 </dev/null; then
  cat "$build_log" >&2
  printf 'test: the build failed (the log above is in %s)\n' "$build_log" >&2
  exit 1
fi
printf 'Built in %d s.\n' $((SECONDS - built_from))

logs=$repo/build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
results=$logs/results
: >"$results"
report() { python3 "$repo/tests/report.py" "$@"; }

# A pass inside the test environment: the known desktop painted, then a verbose ctest (the
# report reads each test's output) with the arguments that follow.
ctest_pass=(sh -c '"$ROOTPATTERN" && exec ctest -V "$@"' ctest)
export ROOTPATTERN="$repo/build/host/tests/tools/rootpattern"

report run host "$logs/host.log" "$results" -- ctest --preset host -V "${ctest_args[@]}" || true
report run "bare display" "$logs/bare-display.log" "$results" -- \
  scripts/testenv.sh "${ctest_pass[@]}" --preset win32 -LE monitors "${ctest_args[@]}" || true

# The end-to-end tests of that selection, under the window manager.
e2e=$(ctest --preset win32 -N -LE monitors "${ctest_args[@]}" |
  sed -n 's/^ *Test *#[0-9]*: e2e\.\([A-Za-z0-9_]*\)$/e2e\\.\1/p' | paste -sd'|')
if [ -n "$e2e" ]; then
  RECORTE_WM=openbox report run openbox "$logs/openbox.log" "$results" -- \
    scripts/testenv.sh "${ctest_pass[@]}" --preset win32 "${ctest_args[@]}" -R "^($e2e)\$" || true
fi

# The tests of that selection that need several monitors, on a display that has four.
# (The listing is read whole: grep -q would leave at its first match and, under pipefail, a
# ctest still writing would fail the test with SIGPIPE.)
monitors=$(ctest --preset win32 -N -L monitors "${ctest_args[@]}")
if grep -q '^ *Test *#' <<<"$monitors"; then
  RECORTE_MONITORS=4 report run "four monitors" "$logs/four-monitors.log" "$results" -- \
    scripts/testenv.sh "${ctest_pass[@]}" --preset win32 -L monitors "${ctest_args[@]}" || true
fi

report summary "$results"
