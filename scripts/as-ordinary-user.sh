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
mapfile -t commands < <(ctest --test-dir "$build" -N -V -L permissions | sed -n 's/^[0-9]*: Test command: //p')
[ ${#commands[@]} -gt 0 ] || { echo "as-ordinary-user.sh: no permission tests in $build" >&2; exit 1; }

scratch=$(mktemp -d)
chmod 777 "$scratch"
trap 'rm -rf "$scratch"' EXIT
failed=0
for command in "${commands[@]}"; do
  # A copy, as the checkout may lie in a folder closed to other users.
  program=$scratch/$(basename "${command%% *}")
  cp "${command%% *}" "$program"
  chmod 755 "$program"
  echo "as-ordinary-user.sh: $(basename "$program") as nobody"
  (cd "$scratch" && "${nobody[@]}" env HOME="$scratch" TMPDIR="$scratch" XDG_RUNTIME_DIR="$scratch" \
    QT_QPA_PLATFORM=offscreen QUILLMERE_DATA_DIR= "$program") >"$scratch/log" 2>&1 || {
    cat "$scratch/log"
    failed=1
  }
  grep -E '^Totals' "$scratch/log" || true
done
exit $failed
