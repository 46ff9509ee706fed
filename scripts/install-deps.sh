#!/usr/bin/env bash
# Installs the Debian packages of the groups named, when missing:
#   run      build and run the program
#   test     run, plus what the test suite and CI's checks add
#   fuzz     run, plus clang and its sanitizer runtimes for the libFuzzer targets
#   bench    run, plus Google Benchmark
#   format   clang-format for the format check
#   package  run, plus the tools that build and check the Debian package
#   all      every group (the default)
# e.g. scripts/install-deps.sh test fuzz
set -euo pipefail

run=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  swish-e
  whitakers-words
  fonts-wine
)
test=(
  desktop-file-utils appstream
  xvfb openbox xdotool x11-utils
  jq
  poppler-utils
)
fuzz=(clang libclang-rt-14-dev)
bench=(libbenchmark-dev)
format=(clang-format-14)
package=(debhelper dpkg-dev lintian debootstrap fakeroot)

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(all)
packages=()
for group in "${groups[@]}"; do
  case $group in
    run) packages+=("${run[@]}") ;;
    test) packages+=("${run[@]}" "${test[@]}") ;;
    fuzz) packages+=("${run[@]}" "${fuzz[@]}") ;;
    bench) packages+=("${run[@]}" "${bench[@]}") ;;
    format) packages+=("${format[@]}") ;;
    package) packages+=("${run[@]}" "${package[@]}") ;;
    all) packages+=("${run[@]}" "${test[@]}" "${fuzz[@]}" "${bench[@]}" "${format[@]}" "${package[@]}") ;;
    *)
      echo "install-deps.sh: unknown group $group (run, test, fuzz, bench, format, package, all)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
# A package named by two groups is installed once.
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
