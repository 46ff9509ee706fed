#!/usr/bin/env bash
# Installs what is missing, builds in Release, prepares the data directory
# with the shipped texts (and the search indexes) and starts Quillmere.
# Arguments are passed on to the program, e.g. ./run.sh --data-dir DIR.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh run

build=${QUILLMERE_RUN_BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLMERE_BUILD_TESTS=OFF -DQUILLMERE_BUILD_BENCH=OFF
# quillmere runs the commands; without one it starts quillmere-window beside it.
cmake --build "$build" -j "$(nproc)" --target quillmere quillmere-window
exe="$build/src/quillmere"

texts=${QUILLMERE_TEXTS:-../shared/texts/text}
seed=()
[ -d "$texts" ] && seed=(--texts "$texts")

# The search indexes of the data directory the program will use (the same
# --data-dir, else the program's own choice), built when missing or older
# than the texts. Reading works without them, so a failure does not stop here.
data_dir=()
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case ${args[i]} in
    --data-dir) data_dir=(--data-dir "${args[i + 1]:-}") ;;
    --data-dir=*) data_dir=("${args[i]}") ;;
  esac
done
# Exit code 3: built, without the books it named (they have no text).
built=0
"$exe" "${seed[@]}" "${data_dir[@]}" build-index --if-stale || built=$?
if [ "$built" -ne 0 ] && [ "$built" -ne 3 ]; then
  echo "run.sh: the search indexes could not be built; searching will not work." >&2
fi

exec "$exe" "${seed[@]}" "$@"
