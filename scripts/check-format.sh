#!/usr/bin/env bash
# Checks that every C++ file of src/, tests/, bench/ and fuzz/ is formatted as
# .clang-format says, with Debian's clang-format 14 (other versions format a
# few constructs differently). Lists the files that are not and fails; fix
# them with clang-format-14 -i.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh format

mapfile -d '' -t files < <(find src tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
report=$(clang-format-14 --dry-run --Werror "${files[@]}" 2>&1) && exit_code=0 || exit_code=$?
if [ "$exit_code" -ne 0 ]; then
  # One line per file that differs, not one per difference.
  grep -oE '^[^:]+:[0-9]+:[0-9]+: error:' <<<"$report" | cut -d: -f1 | sort -u \
    | sed 's/^/check-format.sh: not formatted: /' >&2 || echo "$report" >&2
  echo "check-format.sh: fix with clang-format-14 -i FILE..." >&2
  exit 1
fi
echo "check-format.sh: ${#files[@]} files formatted"
