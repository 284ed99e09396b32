#!/usr/bin/env bash
# Installs what is missing, builds in release mode, lays out dist/Vantel and dist/ZELview, starts Vantel.
# --no-start: only build and lay out; --package: also make the Debian package, check it with
# lintian and print its path.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/setup/install-deps.sh"
cmake -S "$top" -B "$top/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCH=OFF >/dev/null
log="$top/build-release/build.log"
if ! cmake --build "$top/build-release" -j2 >"$log" 2>&1; then cat "$log"; exit 1; fi
cmake --install "$top/build-release" --prefix "$top/dist" >/dev/null
if [ "${1:-}" = "--package" ]; then
  out="$top/build-release/package"
  rm -f "$out"/vantel_*.deb
  if ! (cd "$top/build-release" && cpack -G DEB -B "$out") >"$top/build-release/cpack.log" 2>&1; then
    cat "$top/build-release/cpack.log"; exit 1
  fi
  # The package as Debian's checker sees it: no error or warning it does not override with a reason.
  lintian --fail-on error,warning --tag-display-limit 0 "$out"/vantel_*.deb
  ls "$out"/vantel_*.deb
  exit 0
fi
if [ "${1:-}" = "--no-start" ]; then exit 0; fi
cd "$top/dist/Vantel"
exec ./Vantel
