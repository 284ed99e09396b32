#!/usr/bin/env bash
# Installs what is missing, builds the tests with AddressSanitizer and UBSan, runs them all.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/setup/install-deps.sh"
cmake -S "$top" -B "$top/build-test" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DVZ_SANITIZE=ON -DVZ_BUILD_BENCH=OFF >/dev/null
log="$top/build-test/build.log"
if ! cmake --build "$top/build-test" -j2 >"$log" 2>&1; then cat "$log"; exit 1; fi
cd "$top/build-test"
ctest --output-on-failure -j2
