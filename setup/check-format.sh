#!/usr/bin/env bash
# Fails, naming the files and lines, when a C++ source differs from the style in .clang-format.
#   setup/check-format.sh [clang-format program]
# To reformat instead: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
format=${1:-clang-format}
cd "$top"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find apps bench fuzz monitor platform scripts serial terminal tests tools transfer data \
                            \( -name '*.cpp' -o -name '*.h' \) -type f)
fi
"$format" --dry-run --Werror "${files[@]}"
echo "${#files[@]} sources follow .clang-format"
