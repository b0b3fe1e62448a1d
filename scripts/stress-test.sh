#!/bin/bash
# Runs the whole suite (scripts/test.sh) STRESS_RUNS times (default 3) on a busy machine: each
# run from a fresh clone of this checkout's current commit, at a path with a space, a comma, a
# quote and letters outside ASCII, with a CPU hog (stress-ng) per two cores beside it.
# STRESS_CPUS (a taskset list such as 13,14) pins each run and its hogs to those cores; unset,
# they share every core. STRESS_DIR (default build/stress) holds the clones; a clone whose run
# failed is kept there for post-mortem, a green one removed. RECORTE_DISPLAYS and CTEST_ARGS go
# to each run as to `make test`.
# Prints a line per run (its last line "N passed, N failed", its wall time) and last the line
# "N runs: N green, N failed"; exits 1 when any run failed.
set -euo pipefail
# Tools only from absolute PATH entries.
[[ ${BASH_SOURCE[0]} == */* ]] && here=${BASH_SOURCE[0]%/*} || here=.
. "$here/safe-path.sh"

runs=${STRESS_RUNS:-3}
cpus=${STRESS_CPUS:-}
stress_dir=${STRESS_DIR:-$repo/build/stress}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { printf 'stress-test: STRESS_RUNS must be a count, not %s\n' "$runs" >&2; exit 2; }
for tool in git taskset stress-ng; do
  command -v "$tool" >/dev/null || { printf 'stress-test: missing tool: %s\n' "$tool" >&2; exit 2; }
done
# The cores: those of STRESS_CPUS, or every one this process may run on.
if [ -n "$cpus" ]; then
  pin=(taskset -c "$cpus")
  cores=$("${pin[@]}" nproc) || { printf 'stress-test: STRESS_CPUS is no core list: %s\n' "$cpus" >&2; exit 2; }
else
  pin=()
  cores=$(nproc)
fi
hogs=$(((cores + 1) / 2))
commit=$(git -C "$repo" rev-parse HEAD)

hog_pid=
cleanup() {
  local status=$?
  trap - EXIT
  [ -z "$hog_pid" ] || { kill "$hog_pid" 2>/dev/null || true; wait "$hog_pid" 2>/dev/null || true; }
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -p "$stress_dir"
stress_dir=$(cd "$stress_dir" && pwd)
printf 'stress-test: %d runs of commit %.12s on %d cores%s, %d CPU hogs beside each\n' \
  "$runs" "$commit" "$cores" "${cpus:+ ($cpus)}" "$hogs"
green=0
failed=0
for run in $(seq "$runs"); do
  dir="$stress_dir/run $run/Mis proyectos, ñandú's/recorte"
  rm -rf "$stress_dir/run $run"
  mkdir -p "${dir%/*}"
  git clone -q --no-hardlinks "$repo" "$dir"
  git -C "$dir" checkout -q --detach "$commit"
  log="$stress_dir/run $run.log"
  "${pin[@]}" stress-ng --cpu "$hogs" --quiet &
  hog_pid=$!
  started=$(date +%s)
  status=0
  (cd "$dir" && "${pin[@]}" scripts/test.sh) >"$log" 2>&1 </dev/null || status=$?
  seconds=$(($(date +%s) - started))
  kill "$hog_pid" 2>/dev/null || true
  wait "$hog_pid" 2>/dev/null || true
  hog_pid=
  built=$(sed -n 's/^Built in \([0-9]*\) s\.$/\1/p' "$log")
  suite=$((seconds - ${built:-0}))
  last=$(tail -n 1 "$log")
  [[ $last =~ ^[0-9]+\ passed,\ [0-9]+\ failed$ ]] || last="no summary (see $log)"
  if [ "$status" -eq 0 ]; then
    green=$((green + 1))
    rm -rf "$stress_dir/run $run"
  else
    failed=$((failed + 1))
    sed -n '/^Failed:$/,$p' "$log" | sed '$d; s/^/    /'
  fi
  printf 'run %d: %s, %d min %02d s (the build %s s, the suite %d min %02d s), %s\n' "$run" "$last" \
    $((seconds / 60)) $((seconds % 60)) "${built:-?}" $((suite / 60)) $((suite % 60)) \
    "$([ "$status" -eq 0 ] && echo green || echo "FAILED, kept in $stress_dir/run $run (log: $log)")"
done
printf '%d runs: %d green, %d failed\n' "$runs" "$green" "$failed"
[ "$failed" -eq 0 ]
