#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the offscreen suite,
# then the window tests on a virtual X server with a window manager.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh test

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
build=${QUILLMERE_BUILD_DIR:-build/tests}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_WERROR=$werror
cmake --build "$build" -j "$(nproc)"
# The package test is long and runs on its own (.ci/run).
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE package
QUILLMERE_BUILD_DIR="$build" bash scripts/desktop-tests.sh
