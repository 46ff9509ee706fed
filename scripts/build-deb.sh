#!/usr/bin/env bash
# Builds the Debian packages quillmere and quillmere-texts with Debian's own
# tools (dpkg-buildpackage, debhelper), from a copy of this checkout, so the
# checkout stays as it is.
#
#   scripts/build-deb.sh [--out DIR] [TEXTS_DIR]
#
# TEXTS_DIR holds the verse files (*.lat, *.eng) that go into quillmere-texts
# (default ../shared/texts/text). The packages, .changes and .buildinfo land
# in DIR (default build/deb). QUILLMERE_JOBS sets the build's parallel jobs.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
out=$source_dir/build/deb
texts=$source_dir/../shared/texts/text
while [ $# -gt 0 ]; do
  case $1 in
    --out) out=$2; shift 2 ;;
    -h|--help) sed -n '2,10s/^# \{0,1\}//p' "$0"; exit 0 ;;
    -*) echo "build-deb.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
    *) texts=$1; shift ;;
  esac
done

for tool in dpkg-buildpackage dpkg-parsechangelog dh; do
  command -v "$tool" >/dev/null || {
    echo "build-deb.sh: $tool is missing; install dpkg-dev and debhelper (scripts/install-deps.sh)" >&2
    exit 1
  }
done

# The package carries the project's version; its changelog must say so.
version=$(sed -n 's/^project(Quillmere VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
package_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
if [ -z "$version" ] || [ "${package_version%-*}" != "$version" ]; then
  echo "build-deb.sh: debian/changelog is at $package_version but the project is at ${version:-no version};" \
    "add a changelog entry for $version" >&2
  exit 1
fi

[ -d "$texts" ] || { echo "build-deb.sh: no texts directory $texts" >&2; exit 1; }
texts=$(cd "$texts" && pwd)
shopt -s nullglob
verse_files=("$texts"/*.lat "$texts"/*.eng)
shopt -u nullglob
if [ ${#verse_files[@]} -eq 0 ]; then
  echo "build-deb.sh: no verse files (*.lat, *.eng) in $texts" >&2
  exit 1
fi

mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d "$out/work.XXXXXX")
trap 'rm -rf "$work"' EXIT
tree=$work/quillmere-$version

# The files of the checkout, without build trees or anything git ignores.
mkdir "$tree"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    (cd "$source_dir" && while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done) |
    tar -C "$source_dir" --null -T - -cf - | tar -C "$tree" -xf -
else
  tar -C "$source_dir" --exclude=./.git --exclude='./build' --exclude='./build-*' -cf - . | tar -C "$tree" -xf -
fi
mkdir "$tree/texts"
cp -- "${verse_files[@]}" "$tree/texts/"

(cd "$tree" && dpkg-buildpackage -us -uc -b -j"${QUILLMERE_JOBS:-auto}")

rm -f "$out"/quillmere*_"$package_version"_*.{deb,changes,buildinfo}
mv "$work"/*.deb "$work"/*.changes "$work"/*.buildinfo "$out/"
echo "build-deb.sh: built in $out:"
ls -l "$out"/*_"$package_version"_*.deb
