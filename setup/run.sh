#!/usr/bin/env bash
# Installs what is missing, builds in release mode, lays out dist/Vantel and dist/ZELview, starts Vantel.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/setup/install-deps.sh"
cmake -S "$top" -B "$top/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCH=OFF >/dev/null
log="$top/build-release/build.log"
if ! cmake --build "$top/build-release" -j2 >"$log" 2>&1; then cat "$log"; exit 1; fi
cmake --install "$top/build-release" --prefix "$top/dist" >/dev/null
if [ "${1:-}" = "--no-start" ]; then exit 0; fi
cd "$top/dist/Vantel"
exec ./Vantel
