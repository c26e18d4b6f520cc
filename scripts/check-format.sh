#!/usr/bin/env bash
# Fails, naming each file, when a C++ file under src/, tests/, bench/ or fuzz/ differs from what
# clang-format (version 14, with the repo's .clang-format) makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."

format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "clang-format is not installed; scripts/install-deps.sh installs it" >&2
  exit 1
fi

dirs=()
for d in src tests bench fuzz; do
  [ -d "$d" ] && dirs+=("$d")
done
mapfile -d '' files < <(find "${dirs[@]}" -type f \
  \( -name '*.cpp' -o -name '*.cc' -o -name '*.h' -o -name '*.hpp' \) -print0 | sort -z)

if report=$("$format" --dry-run --Werror "${files[@]}" 2>&1); then
  echo "${#files[@]} C++ files match clang-format"
  exit 0
fi
bad=$(grep -oE '^[^:]+:[0-9]+:[0-9]+: error: code should be clang-formatted' <<<"$report" |
  cut -d: -f1 | sort -u)
if [ -z "$bad" ]; then
  # Not a formatting verdict: clang-format itself failed (a bad .clang-format, say).
  echo "$report" >&2
  exit 1
fi
echo "These files differ from clang-format's output ($("$format" --version)):"
sed 's/^/  /' <<<"$bad"
echo "Format them with: $format -i ${bad//$'\n'/ }"
exit 1
