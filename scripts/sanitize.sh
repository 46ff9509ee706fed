#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs it; the first error stops the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test

build=${QUILLMERE_SANITIZE_DIR:-build/sanitize}
lean=()
# Line tables are enough for the sanitizers' reports and take a third of the disk.
[ "${CI:-}" = "true" ] && lean=(-DCMAKE_CXX_FLAGS_DEBUG="-g1")
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLMERE_SANITIZE=ON \
  -DQUILLMERE_BUILD_BENCH=OFF -DQUILLMERE_WERROR=OFF "${lean[@]}"
cmake --build "$build" -j "$(nproc)"
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp"
# The packages are built without the sanitizers: their test is not repeated.
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE package
