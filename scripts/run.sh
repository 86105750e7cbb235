#!/usr/bin/env bash
# Builds the viewer and starts it on a sample grid (or on the files given). Without a display
# it says so and writes the first grid as a PNG with --export instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVORL_TESTS=OFF -DVORL_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc 2>/dev/null || echo 2)" --target vorl
files=("$@")
[ ${#files[@]} -eq 0 ] && files=(samples/peak-and-pit.txt)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  out="build/$(basename "${files[0]%.*}").png"
  echo "no display available: writing ${files[0]} to $out instead"
  build/release/src/app/vorl --export "$out" "${files[0]}"
  echo "wrote $out"
else
  exec build/release/src/app/vorl "${files[@]}"
fi
