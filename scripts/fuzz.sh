#!/bin/bash
# Fuzzes the readers of outside bytes: builds the 32-bit fuzz targets (fuzz/build.sh), runs each
# for FUZZ_SECONDS (600 by default), all at once, over its corpus in build/fuzz/corpus-<name>, and
# saves every input that crashed one into fuzz/regressions/<name>/, where `make test` replays it.
# Usage: scripts/fuzz.sh [bmp] [layout]   (no names: every target). Exits 1 if any crashed.
set -euo pipefail
# Tools only from absolute PATH entries.
[[ ${BASH_SOURCE[0]} == */* ]] && here=${BASH_SOURCE[0]%/*} || here=.
. "$here/safe-path.sh"
cd "$repo"
seconds=${FUZZ_SECONDS:-600}
out=${FUZZ_BUILD_DIR:-$repo/build/fuzz}
export FUZZ_BUILD_DIR=$out

# The compiler, its sanitizer and fuzzer runtimes, and the 32-bit C and C++ libraries and kernel
# headers (g++-multilib brings libc6-dev-i386, lib32stdc++-12-dev and lib32gcc-12-dev).
"$repo/scripts/deps.sh" clang libclang-rt-14-dev g++-multilib

# The longest input each target is given: a BMP has room for every header, a full colour table
# and some rows; a layout for more than the reader's 500 objects.
declare -A max_len=([bmp]=8192 [layout]=16384)
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(bmp layout)
for name in "${names[@]}"; do
  [ -n "${max_len[$name]:-}" ] || { echo "scripts/fuzz.sh: no fuzz target '$name'" >&2; exit 2; }
done

fuzz/build.sh

# Words of the layout format, so that mutations reach the descriptions' classes, properties and
# values: those come from the descriptions themselves (fuzz/layout_words.cpp), the syntax here.
dict=$out/layout.dict
{
  "$out/layout_words"
  for w in object end True False TForm1 " = " ": " "''" "#250" "//" "-2147483648" "2147483647"; do
    printf '"%s"\n' "$w"
  done
  printf '"\\x0a"\n"\\x0d\\x0a"\n'
} >"$dict"

# Runs one target in the background of the caller; its output goes to build/fuzz/<name>.log.
run_target() {
  local name=$1
  local corpus=$out/corpus-$name artifacts=$out/artifacts-$name
  mkdir -p "$corpus"
  rm -rf "$artifacts" && mkdir -p "$artifacts"
  cp fuzz/seeds/"$name"/* "$corpus"/
  # The program's own layouts, as they are now, seed the layout reader.
  [ "$name" = layout ] && cp resources/*.form "$corpus"/
  if [ -d fuzz/regressions/"$name" ]; then
    find fuzz/regressions/"$name" -maxdepth 1 -type f -exec cp {} "$corpus"/ \;
  fi
  local extra=()
  [ "$name" = layout ] && extra=(-dict="$dict")
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    "$out/fuzz_$name" -max_total_time="$seconds" -max_len="${max_len[$name]}" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" "${extra[@]}" \
      "$corpus" >"$out/$name.log" 2>&1
}

declare -A pid started
for name in "${names[@]}"; do
  started[$name]=$(date +%s)
  run_target "$name" &
  pid[$name]=$!
  echo "fuzzing $name for $seconds s (log: $out/$name.log)"
done

# A short name for what went wrong, from the sanitizer's summary and the first frame in the
# readers or the targets, e.g. heap-buffer-overflow-BmpCodec-212; $2 (the artifact's kind:
# crash, leak, timeout, oom) when the summary names nothing better.
finding_name() {
  local log=$1 fallback=$2 summary kind where
  summary=$(grep -m1 '^SUMMARY: ' "$log" || true)
  case $summary in
    *UndefinedBehaviorSanitizer*) kind=undefined-behaviour ;;
    *leaked*) kind=memory-leak ;;
    *) kind=$(sed -nE 's/^SUMMARY: [A-Za-z]+: ([a-z][a-z-]*( signal)?).*/\1/p' <<<"$summary" | tr ' ' -) ;;
  esac
  where=$(grep -m1 -E '^ *#[0-9]+ .*/(src/vcl/core|fuzz)/[A-Za-z_]+\.(cpp|h):[0-9]+' "$log" |
          sed -E 's@.*/([A-Za-z_]+)\.(cpp|h):([0-9]+).*@\1-\3@' || true)
  echo "${kind:-$fallback}${where:+-$where}"
}

declare -A extension=([bmp]=bmp [layout]=form)
failed=0
summary=()
for name in "${names[@]}"; do
  status=0
  wait "${pid[$name]}" || status=$?
  elapsed=$(( $(date +%s) - ${started[$name]} ))
  log=$out/$name.log
  runs=$(grep -m1 '^stat::number_of_executed_units:' "$log" | awk '{print $2}' || true)
  [ -n "$runs" ] || runs=$(grep -oE '^#[0-9]+' "$log" | tail -n1 | tr -d '#' || true)
  artifact=$(find "$out/artifacts-$name" -maxdepth 1 -type f \
             \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | head -n1)
  if [ "$status" -eq 0 ] && [ -z "$artifact" ]; then
    result="no crash"
  else
    failed=1
    if [ -n "$artifact" ]; then
      sha=$(sha1sum "$artifact" | cut -c1-8)
      kind=$(basename "$artifact" | cut -d- -f1)
      saved=fuzz/regressions/$name/$(finding_name "$log" "$kind")-$sha.${extension[$name]}
      mkdir -p "fuzz/regressions/$name"
      cp "$artifact" "$saved"
      result="CRASH ($(grep -m1 '^SUMMARY: ' "$log" || echo "exit $status")); input saved as $saved"
    else
      result="FAILED (exit $status, no input saved; see $log)"
    fi
  fi
  summary+=("$name: ${runs:-0} executions in $elapsed s: $result")
done
printf '%s\n' "${summary[@]}"
exit $failed
