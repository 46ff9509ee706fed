#!/usr/bin/env bash
# Installs what is missing, builds in Release, prepares the data directory
# with the shipped texts (and the search indexes) and starts Quillmere.
# Arguments are passed on to the program, e.g. ./run.sh --data-dir DIR.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

build=${QUILLMERE_RUN_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BUILD_TESTS=OFF -DQUILLMERE_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target quillmere
exe="$build/src/quillmere"

texts=${QUILLMERE_TEXTS:-../shared/texts/text}
seed=()
[ -d "$texts" ] && seed=(--texts "$texts")

exec "$exe" "${seed[@]}" "$@"
