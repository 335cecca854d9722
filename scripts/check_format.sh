#!/usr/bin/env bash
# Fails, naming each file, when a C++ file of ours does not follow .clang-format.
# Usage: scripts/check_format.sh [repo-root]
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2
tool="${CLANG_FORMAT:-clang-format}"
if ! command -v "$tool" >/dev/null 2>&1; then
  echo "check_format: $tool is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi
mapfile -d '' files < <(find app bench engine game tests tools -type f \( -name '*.h' -o -name '*.cpp' \) \
  -not -path 'tests/fixtures/*' -print0 2>/dev/null | sort -z)
export tool
mapfile -t bad < <(printf '%s\0' "${files[@]}" |
  xargs -0 -P "$(nproc)" -I{} sh -c '"$tool" --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' _ {} | sort)
if [ ${#bad[@]} -gt 0 ]; then
  echo "check_format: ${#bad[@]} of ${#files[@]} files do not follow .clang-format (run: clang-format -i <file>):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "check_format: all ${#files[@]} files follow .clang-format"
