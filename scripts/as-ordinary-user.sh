#!/usr/bin/env bash
# Runs the tests labelled "permissions" as the user "nobody". Their cases of a
# file the program may not read or write skip themselves under root, who may
# do anything; run as root, this gives them an ordinary user. Elsewhere it has
# nothing to add and says so.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-${QUILLMERE_BUILD_DIR:-build/tests}}
if [ "$(id -u)" -ne 0 ]; then
  echo "as-ordinary-user.sh: not root, so the permission cases already ran"
  exit 0
fi
if ! command -v setpriv >/dev/null; then
  echo "as-ordinary-user.sh: setpriv (util-linux) is missing; the permission cases ran only as root" >&2
  exit 1
fi

nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
# Each test's command as ctest has it, one argument per element, so a path or
# an argument with a space stays whole.
tests=$(ctest --test-dir "$build" -L permissions --show-only=json-v1)
count=$(jq '.tests | length' <<<"$tests")
[ "$count" -gt 0 ] || { echo "as-ordinary-user.sh: no permission tests in $build" >&2; exit 1; }

scratch=$(mktemp -d)
chmod 777 "$scratch"
trap 'rm -rf "$scratch"' EXIT
failed=0
for ((i = 0; i < count; i++)); do
  mapfile -d '' -t command < <(jq -j --argjson i "$i" '.tests[$i].command[] | . + "\u0000"' <<<"$tests")
  # A copy, as the checkout may lie in a folder closed to other users.
  program=$scratch/$(basename "${command[0]}")
  cp "${command[0]}" "$program"
  chmod 755 "$program"
  echo "as-ordinary-user.sh: $(basename "$program") as nobody"
  (cd "$scratch" && "${nobody[@]}" env HOME="$scratch" TMPDIR="$scratch" XDG_RUNTIME_DIR="$scratch" \
    QT_QPA_PLATFORM=offscreen QUILLMERE_DATA_DIR= "$program" "${command[@]:1}") >"$scratch/log" 2>&1 || {
    cat "$scratch/log"
    failed=1
  }
  grep -E '^Totals' "$scratch/log" || true
done
exit $failed
