#!/usr/bin/env bash
# Builds the two Debian packages with scripts/build-deb.sh, checks them with
# lintian, installs them with apt into a fresh Debian 12 root, uses the
# program there as a new user (its launcher offscreen, the command line),
# then removes and purges them: no file of theirs may stay behind, and the
# reader's files must stay as they were.
#
#   debian_package.sh SOURCE_DIR WORK_DIR TEXTS_DIR
#
# QUILLMERE_SHIPPED_TEXTS, when set, wins over TEXTS_DIR. WORK_DIR keeps
# the finished base system (base-bookworm.tar) and apt's downloads between
# runs; delete it to start afresh. The mirror is the first one apt is
# configured with for bookworm, or QUILLMERE_DEBIAN_MIRROR.
# Exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail

source_dir=$1
work=$2
texts=${QUILLMERE_SHIPPED_TEXTS:-$3}

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
step() { echo "== $*"; }

[ "$(id -u)" -eq 0 ] || skip "debootstrap, chroot and mount need root"
for tool in dpkg-buildpackage dh lintian debootstrap chroot mount tar; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/install-deps.sh installs the packaging tools)"
done
[ -d "$texts" ] || skip "no verse texts at $texts"

mirror=${QUILLMERE_DEBIAN_MIRROR:-}
if [ -z "$mirror" ]; then
  mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Identifier: Packages' 'Release: bookworm' 2>/dev/null |
    head -n 1)
fi
mirror=${mirror:-http://deb.debian.org/debian/}

mkdir -p "$work"
work=$(cd "$work" && pwd)
root=$work/root
base=$work/base-bookworm.tar
archives=$work/archives
window_pid=

mounted() { grep -qs " $root/proc " /proc/mounts; }
release_root() {
  if mounted; then umount "$root/proc" || umount -l "$root/proc"; fi
  ! mounted || fail "cannot unmount $root/proc"
}
cleanup() {
  local status=$?
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null
  release_root
  if [ $status -eq 0 ]; then
    rm -rf --one-file-system "$root"
  elif [ -d "$root" ]; then
    echo "The root stays in $root for a look; the next run removes it." >&2
  fi
}
trap cleanup EXIT

# --- the packages ---------------------------------------------------------
step "building the packages"
in_git=false
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  in_git=true
  before=$(git -C "$source_dir" status --porcelain)
fi
rm -rf "$work/deb"
bash "$source_dir/scripts/build-deb.sh" --out "$work/deb" "$texts" >"$work/build-deb.log" 2>&1 || {
  tail -n 40 "$work/build-deb.log"
  fail "build-deb.sh failed (the whole log: $work/build-deb.log)"
}
if $in_git; then
  [ "$(git -C "$source_dir" status --porcelain)" = "$before" ] || fail "building the packages changed the checkout"
fi
shopt -s nullglob
program_deb=("$work"/deb/quillmere_*.deb)
texts_deb=("$work"/deb/quillmere-texts_*_all.deb)
all_debs=("$work"/deb/*.deb)
shopt -u nullglob
[ ${#program_deb[@]} -eq 1 ] && [ ${#texts_deb[@]} -eq 1 ] && [ ${#all_debs[@]} -eq 2 ] ||
  fail "expected quillmere and quillmere-texts, built: ${all_debs[*]##*/}"
ls -l "${all_debs[@]}"

step "lintian"
lintian --display-info --fail-on error "${program_deb[0]}" "${texts_deb[0]}" ||
  fail "lintian reports errors"

# --- a fresh Debian 12 ----------------------------------------------------
step "a fresh Debian 12 root (mirror $mirror)"
release_root
rm -rf --one-file-system "$root"
if [ ! -f "$base" ]; then
  rm -rf --one-file-system "$work/base.new"
  debootstrap --variant=minbase bookworm "$work/base.new" "$mirror" >"$work/debootstrap.log" 2>&1 || {
    tail -n 20 "$work/debootstrap.log"
    fail "debootstrap failed (the whole log: $work/debootstrap.log)"
  }
  tar -C "$work/base.new" -cf "$base.new" .
  mv "$base.new" "$base"
  rm -rf --one-file-system "$work/base.new"
fi
mkdir "$root"
tar -C "$root" -xf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The program finds its window through /proc/self/exe.
mount -t proc proc "$root/proc"
# apt's downloads are kept for the next run.
echo 'Binary::apt::APT::Keep-Downloaded-Packages "true";' >"$root/etc/apt/apt.conf.d/90keep-downloads"
mkdir -p "$archives" "$root/tmp/debs"
find "$archives" -name '*.deb' -exec cp -t "$root/var/cache/apt/archives/" {} +
cp "${program_deb[0]}" "${texts_deb[0]}" "$root/tmp/debs/"

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

step "apt install"
in_root apt-get update -qq
in_root sh -c 'cd /tmp/debs && apt install -y -q ./quillmere_*.deb ./quillmere-texts_*.deb' >"$work/apt.log" 2>&1 || {
  tail -n 30 "$work/apt.log"
  fail "apt install failed"
}
find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec cp -n -t "$archives/" {} +
for p in quillmere quillmere-texts fonts-wine swish-e whitakers-words; do
  in_root dpkg-query -W -f='${Package} ${Version} ${Status}\n' "$p" | grep ' install ok installed$' ||
    fail "$p is not installed"
done
in_root dpkg-query -L quillmere quillmere-texts | sort -u >"$work/package-files"

step "the launcher in the menu"
desktop=$root/usr/share/applications/org.quillmere.Quillmere.desktop
[ -f "$desktop" ] || fail "no launcher $desktop"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] && [ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon.png" ] ||
  fail "the launcher's icon $icon is not in the hicolor theme"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
read -ra launcher <<<"${exec_line//%[fFuUick]/}"
[ ${#launcher[@]} -gt 0 ] || fail "the launcher has no Exec line"
echo "Exec=$exec_line"

in_root useradd --create-home --shell /bin/bash reader
in_root install -d -o reader -g reader -m 700 /tmp/runtime-reader
home=$root/home/reader
data=$home/.local/share/Quillmere
as_reader=(chroot --userspec=reader:reader "$root" /usr/bin/env -i HOME=/home/reader USER=reader LOGNAME=reader
  PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR=/tmp/runtime-reader)

step "first start of the launcher's command, offscreen"
"${as_reader[@]}" QT_QPA_PLATFORM=offscreen QUILLMERE_TRACE_STARTUP=1 "${launcher[@]}" >"$work/window.log" 2>&1 &
window_pid=$!
# The first passage is shown at once; the indexes are built meanwhile.
for ((i = 0; i < 600; i++)); do
  kill -0 "$window_pid" 2>/dev/null || break
  if grep -q 'first passage shown' "$work/window.log" && [ -f "$data/l.idx" ] && [ -f "$data/e.idx" ] &&
    [ ! -e "$data/~index.lock" ]; then
    break
  fi
  sleep 0.5
done
cat "$work/window.log"
kill -0 "$window_pid" 2>/dev/null || fail "the window ended by itself"
grep -q '^quillmere: first passage shown after [0-9]* ms$' "$work/window.log" || fail "the window showed no passage"
[ -f "$data/l.idx" ] && [ -f "$data/e.idx" ] && [ ! -e "$data/~index.lock" ] || fail "the window built no indexes"
kill -TERM "$window_pid"
status=0
wait "$window_pid" || status=$?
window_pid=
[ $status -eq 0 ] || fail "the window ended with status $status after SIGTERM"
[ "$(find "$data/text" -name '*.lat' | wc -l)" -eq 73 ] && [ "$(find "$data/text" -name '*.eng' | wc -l)" -eq 73 ] ||
  fail "the first start did not copy the 146 verse files"

step "quillmere show \"Jo 3:16\""
shown=$("${as_reader[@]}" quillmere show "Jo 3:16")
echo "$shown"
grep -q $'^Jo 3:16\tSic enim Deus dilexit mundum.*\tFor God so loved the world' <<<"$shown" ||
  fail "show printed no Jo 3:16"

step "quillmere search deus"
found=$("${as_reader[@]}" quillmere search deus)
echo "$(wc -l <<<"$found") verses, the first: $(head -n 3 <<<"$found" | tr '\n' ' ')"
grep -qx 'Gn 1:1' <<<"$found" || fail "search deus did not find Gn 1:1"

step "the launcher's command without a display"
"${as_reader[@]}" "${launcher[@]}" >"$work/no-display.out" 2>"$work/no-display.err" || fail "quillmere without a display failed"
cat "$work/no-display.err"
head -n 1 "$work/no-display.out"
grep -q $'^Gn 1:1\tIn principio creavit Deus' "$work/no-display.out" || fail "without a display it did not print Gn 1"

# --- removal --------------------------------------------------------------
snapshot() { find "$home" -printf '%P %y %s %T@ %m\n' | sort; }
snapshot >"$work/home-before"

step "apt remove, then purge"
in_root apt remove -y -q quillmere quillmere-texts >>"$work/apt.log" 2>&1 || fail "apt remove failed"
# apt purges only what is still known; dpkg purges whatever remove kept.
in_root dpkg --purge quillmere quillmere-texts >>"$work/apt.log" 2>&1 || fail "dpkg --purge failed"
for p in quillmere quillmere-texts; do
  if in_root dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -qv '^unknown ok not-installed$'; then
    fail "$p is still known to dpkg: $(in_root dpkg-query -W -f='${Status}' "$p")"
  fi
done
left=0
while IFS= read -r path; do
  [ -e "$root$path" ] || [ -L "$root$path" ] || continue
  # A directory may stay when another package owns it or something else is in it.
  if [ -d "$root$path" ] && [ ! -L "$root$path" ]; then
    [ -n "$(ls -A "$root$path")" ] && continue
    in_root dpkg-query -S "$path" >/dev/null 2>&1 && continue
  fi
  echo "left behind: $path" >&2
  left=1
done <"$work/package-files"
[ $left -eq 0 ] || fail "the packages left files behind"
for dir in /usr/share/quillmere /usr/libexec/quillmere /usr/share/doc/quillmere /usr/share/doc/quillmere-texts; do
  [ ! -e "$root$dir" ] || fail "$dir is still there"
done
snapshot >"$work/home-after"
diff -u "$work/home-before" "$work/home-after" || fail "removing the packages changed the reader's files"
echo "$(wc -l <"$work/package-files") paths of the packages removed; the reader's $(wc -l <"$work/home-before") entries untouched"
echo "PASSED"
