#!/usr/bin/env bash
# Runs the tests labelled "desktop" where windows really live: a virtual X
# server (Xvfb) with a reparenting window manager (openbox), both started
# here and stopped at the end, whatever the outcome. Extra arguments go to
# ctest (for example -R places).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${QUILLMERE_BUILD_DIR:-build/tests}
for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "desktop-tests.sh: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

scratch=$(mktemp -d)
xvfb=""
wm=""
stop() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$scratch"
}
trap stop EXIT
trap 'exit 130' INT TERM

# The server picks a free display and writes its number once it listens.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$scratch/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$scratch/display" ] || { echo "desktop-tests.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$scratch/display")"

# The window manager is ready once it announces itself on the root window.
HOME="$scratch" openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm" 2>/dev/null || { cat "$scratch/openbox.log" >&2; exit 1; }
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "desktop-tests.sh: openbox did not start" >&2; exit 1; }

echo "desktop-tests.sh: Xvfb on $DISPLAY with openbox"
QT_QPA_PLATFORM=xcb ctest --test-dir "$build" -L desktop --output-on-failure "$@"
