#!/bin/bash
# Recorte's benchmarks (make bench): installs what they need that is missing, builds the program
# and the bench programs, measures on a 1920x1080 and a 3840x2160 private display (each its own
# scripts/testenv.sh, with a warm wineserver), and prints the table.
#
# Environment read: BENCH_BUILD (the build folder; default build/win32, configured with the win32
#                   preset), BENCH_RUNS (runs per figure, 20), BENCH_IDLE_SECONDS (10),
#                   BENCH_DRAG_MOVES (moves per drag run, 500), BENCH_OUT (where the results
#                   go; default <build>/bench/results).
set -euo pipefail
# Tools only from absolute PATH entries.
[[ ${BASH_SOURCE[0]} == */* ]] && here=${BASH_SOURCE[0]%/*} || here=.
. "$here/safe-path.sh"
cd "$repo"

# The peers of the click-to-file figure, and the X libraries the driver calls, beside what the
# build and the test environment need.
scripts/deps.sh
scripts/deps.sh x11-apps scrot libx11-6 libxtst6

# The build, quietly: its log is shown only when it fails.
build=${BENCH_BUILD:-$repo/build/win32}
mkdir -p "$repo/build"
log=$repo/build/bench-build.log
if ! {
  if [ -z "${BENCH_BUILD:-}" ]; then
    cmake --preset win32
  else
    cmake -S "$repo" -B "$build" --toolchain "$repo/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=MinSizeRel
  fi && cmake --build "$build" --target bench_programs -j "$(nproc)"
} >"$log" 2>&1 </dev/null; then
  cat "$log" >&2
  printf 'bench: the build failed (the log above is in %s)\n' "$log" >&2
  exit 1
fi

out=${BENCH_OUT:-$build/bench/results}
rm -rf "$out"
mkdir -p "$out"
export BENCH_BUILD=$build
export RECORDER_EXE=$build/tests/tools/recorder.exe
export RECORTE_TEST_DIR=${RECORTE_TEST_DIR:-$build/bench/env}
for screen in 1920x1080x24 3840x2160x24; do
  RECORTE_SCREEN=$screen scripts/testenv.sh python3 "$repo/bench/run_bench.py" measure "$out/$screen.json"
done
python3 "$repo/bench/run_bench.py" report "$out"/1920x1080x24.json "$out"/3840x2160x24.json |
  tee "$out/table.txt"
