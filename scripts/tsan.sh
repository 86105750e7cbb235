#!/usr/bin/env bash
# Builds the program and its tests with ThreadSanitizer (-fsanitize=thread) in build/tsan and
# runs the whole test suite under it, with every test also run at 7 threads (VORL_THREADS=7)
# so that the parallel loads and passes run even on a small machine. Not part of
# scripts/test.sh: run it by hand after changing anything that runs on several threads.
# Any report of a race fails the run (halt_on_error). Qt and GDAL come uninstrumented from the
# distribution: their own memory accesses are left out (ignore_noninstrumented_modules), the
# parallel loop pairs its hand-over to the pool in its own code (src/platform/Parallel.cpp), and
# scripts/tsan.supp lists the reports that lie wholly inside those libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-6}"
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORL_BENCH=OFF \
      -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread"
cmake --build build/tsan -j"$jobs"
cd build/tsan
# The sanitizer delivers a raised signal only at its next safe point, so the test of a writer
# ended by a signal (in a forked child) cannot run under it.
export GTEST_FILTER="-WholeFile.EndedBySignalLeavesNoHalfFile"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ignore_noninstrumented_modules=1 suppressions=$PWD/../../scripts/tsan.supp"
QT_QPA_PLATFORM=offscreen ctest -j"$jobs" --output-on-failure
VORL_THREADS=7 QT_QPA_PLATFORM=offscreen ctest -j"$jobs" --output-on-failure
