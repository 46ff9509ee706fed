#!/usr/bin/env bash
# Builds every libFuzzer target of fuzz/ with clang and runs each for
# FUZZ_SECONDS (default 60) seconds from its committed corpus. A target is a
# fuzz/NAME_fuzzer.cpp with its seeds in fuzz/corpus/NAME/, so targets added
# later are fuzzed without a change here. New inputs go to a scratch corpus,
# never into the committed one; a crash stops the run with its input saved
# under $build/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${QUILLMERE_FUZZ_DIR:-build/fuzz}
seconds=${FUZZ_SECONDS:-60}

names=()
for source in fuzz/*_fuzzer.cpp; do
  name=$(basename "$source" _fuzzer.cpp)
  names+=("$name")
done
[ ${#names[@]} -gt 0 ] || { echo "fuzz.sh: no fuzz targets in fuzz/" >&2; exit 1; }

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQUILLMERE_BUILD_FUZZ=ON -DQUILLMERE_BUILD_BENCH=OFF -DQUILLMERE_WERROR=OFF
cmake --build "$build" -j "$(nproc)" --target "${names[@]/#/fuzz_}"

artifacts="$build/artifacts"
mkdir -p "$artifacts"
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for name in "${names[@]}"; do
  scratch="$build/corpus/$name"
  mkdir -p "$scratch"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "fuzz.sh: fuzz_$name for $seconds s"
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/${name}-" "$scratch" "${seeds[@]}" 2>"$build/fuzz_$name.log" \
    || { tail -n 60 "$build/fuzz_$name.log" >&2; echo "fuzz.sh: fuzz_$name found a fault" >&2; exit 1; }
  grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz_$name.log" || true
done
echo "fuzz.sh: ${#names[@]} passed, 0 failed"
