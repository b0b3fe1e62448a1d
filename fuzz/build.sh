#!/bin/bash
# Builds the fuzz targets of the readers of outside bytes into build/fuzz/ (or $FUZZ_BUILD_DIR):
# 32-bit like the program itself, with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
# Needs clang and the 32-bit C and C++ libraries; scripts/fuzz.sh installs them when missing.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$repo/build/fuzz}
cxx=${FUZZ_CXX:-$(command -v clang++-14 || command -v clang++ || echo clang++)}
mkdir -p "$out"

flags=(-m32 -std=c++20 -g -O1 -fno-omit-frame-pointer
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -D_GLIBCXX_ASSERTIONS -Wall -Wextra -I "$repo/src")

# Each target with the reader sources it drives; they are built with the target's coverage
# instrumentation, not taken from another build.
declare -A readers=(
  [bmp]="src/vcl/core/BmpCodec.cpp"
  [layout]="src/vcl/core/LayoutReader.cpp src/vcl/core/LayoutSchema.cpp"
)

pids=()
# The dictionary's words of the layout format, printed from the layout descriptions.
"$cxx" -m32 -std=c++20 -O1 -Wall -Wextra -I "$repo/src" -o "$out/layout_words" "$repo/fuzz/layout_words.cpp" \
  "$repo/src/vcl/core/LayoutSchema.cpp" "$repo/src/vcl/core/LayoutReader.cpp" &
pids+=($!)
for name in "${!readers[@]}"; do
  sources=("$repo/fuzz/fuzz_$name.cpp")
  for s in ${readers[$name]}; do sources+=("$repo/$s"); done
  "$cxx" "${flags[@]}" -o "$out/fuzz_$name" "${sources[@]}" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
if [ $status -ne 0 ]; then
  echo "fuzz/build.sh: the build failed (are clang and g++-multilib installed?" \
       "scripts/fuzz.sh installs them)" >&2
  exit 1
fi
echo "built: ${!readers[*]} in $out"
