#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the offscreen suite,
# then the window tests on a virtual X server with a window manager.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh test

werror=OFF
lean=()
if [ "${CI:-}" = "true" ]; then
  werror=ON
  # Line tables are enough for a CI backtrace and take a third of the disk.
  lean=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
fi
build=${QUILLMERE_BUILD_DIR:-build/tests}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_WERROR=$werror "${lean[@]}"
cmake --build "$build" -j "$(nproc)"
# The package test is long and runs on its own (.ci/run).
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE package
QUILLMERE_BUILD_DIR="$build" bash scripts/desktop-tests.sh
