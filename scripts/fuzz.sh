#!/usr/bin/env bash
# Builds every libFuzzer target of fuzz/ with clang and runs them side by side,
# FUZZ_JOBS at a time (default: one per core), each for FUZZ_SECONDS (default
# 60) seconds from its committed corpus fuzz/corpus/NAME/ and from what earlier
# runs found (build/fuzz/corpus/NAME/). New inputs go to that scratch corpus,
# never into the committed one; a crash fails the run with its input saved
# under build/fuzz/artifacts/.
#
#   scripts/fuzz.sh           fuzz every target
#   scripts/fuzz.sh --merge   add to fuzz/corpus/ the inputs of the scratch
#                             corpora that reach code the committed corpus does
#                             not (libFuzzer's -merge=1); commit the result
set -euo pipefail
cd "$(dirname "$0")/.."

merge=false
case ${1:-} in
  "") ;;
  --merge) merge=true ;;
  *)
    echo "usage: scripts/fuzz.sh [--merge]" >&2
    exit 2
    ;;
esac

bash scripts/install-deps.sh fuzz

build=${QUILLMERE_FUZZ_DIR:-build/fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc)}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQUILLMERE_BUILD_FUZZ=ON -DQUILLMERE_BUILD_BENCH=OFF -DQUILLMERE_WERROR=OFF >/dev/null
# The targets as the build found them in fuzz/.
mapfile -t names <"$build/fuzz/targets.txt"
[ ${#names[@]} -gt 0 ] || { echo "fuzz.sh: no fuzz targets in fuzz/" >&2; exit 1; }
cmake --build "$build" -j "$jobs" --target "${names[@]/#/fuzz_}"

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

if $merge; then
  for name in "${names[@]}"; do
    scratch="$build/corpus/$name"
    committed="fuzz/corpus/$name"
    mkdir -p "$committed"
    before=$(find "$committed" -type f | wc -l)
    if [ -d "$scratch" ]; then
      "$build/fuzz/fuzz_$name" -merge=1 -timeout=25 -rss_limit_mb=2048 "$committed" "$scratch" \
        >"$build/merge_$name.log" 2>&1 \
        || { tail -n 30 "$build/merge_$name.log" >&2; echo "fuzz.sh: merging fuzz_$name failed" >&2; exit 1; }
    fi
    echo "fuzz.sh: fuzz/corpus/$name: $before inputs, $(($(find "$committed" -type f | wc -l) - before)) added"
  done
  echo "fuzz.sh: review and commit fuzz/corpus/"
  exit 0
fi

artifacts="$build/artifacts"
mkdir -p "$artifacts"

fuzz_one() {
  local name=$1 scratch="$build/corpus/$1" seeds=()
  mkdir -p "$scratch"
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/${name}-" "$scratch" "${seeds[@]}" >"$build/fuzz_$name.log" 2>&1
}

echo "fuzz.sh: ${#names[@]} targets, $jobs at a time, $seconds s each"
started=$SECONDS
declare -A running=() # pid -> target
failed=()
# Waits for one target to end; one that failed is noted.
collect() {
  local pid status
  wait -n -p pid "${!running[@]}" && status=0 || status=$?
  [ "$status" -eq 0 ] || failed+=("${running[$pid]}")
  unset "running[$pid]"
}
for name in "${names[@]}"; do
  while [ ${#running[@]} -ge "$jobs" ]; do collect; done
  fuzz_one "$name" &
  running[$!]=$name
done
while [ ${#running[@]} -gt 0 ]; do collect; done

for name in "${names[@]}"; do
  echo "fuzz_$name: $(grep -E '^stat::number_of_executed_units' "$build/fuzz_$name.log" || echo 'no stats')"
done
for name in "${failed[@]}"; do
  tail -n 60 "$build/fuzz_$name.log" >&2
  echo "fuzz.sh: fuzz_$name found a fault (its log: $build/fuzz_$name.log)" >&2
done
echo "fuzz.sh: $((${#names[@]} - ${#failed[@]})) passed, ${#failed[@]} failed, fuzzing took $((SECONDS - started)) s"
[ ${#failed[@]} -eq 0 ]
