#!/usr/bin/env bash
# Installs what is missing, builds from scratch and runs every test; then builds again with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs the tests once more.
# Usage: scripts/test.sh [--no-sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

rm -rf build/test
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORL_BENCH=ON >/dev/null
cmake --build build/test -j"$jobs"
(cd build/test && ctest --output-on-failure -j"$jobs")

if [ "${1:-}" != "--no-sanitize" ]; then
  rm -rf build/asan
  cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DVORL_SANITIZE=ON -DVORL_BENCH=OFF >/dev/null
  cmake --build build/asan -j"$jobs"
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  (cd build/asan && ctest --output-on-failure -j"$jobs")
fi
