#!/usr/bin/env bash
# Fuzzes one target of fuzz/ with libFuzzer for a while:
#   setup/fuzz.sh <target> [seconds] [extra libFuzzer flags...]     (default 300 seconds)
#   setup/fuzz.sh --list
# Installs clang and its fuzzer runtime when missing (the normal build and tests do not need
# them), builds build-fuzz/ with -DVZ_FUZZ=ON, and runs fuzz_<target> on a working copy of its
# seed corpus. Inputs that fail land in build-fuzz/artifacts/<target>/; copy one into
# fuzz/regressions/<target>/ once it is mended, so the test command replays it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?"usage: $0 <target>|--list [seconds] [libFuzzer flags...]"}
if [ "$target" = "--list" ]; then ls "$top/fuzz/corpus"; exit 0; fi
seconds=${2:-300}
shift $(( $# < 2 ? $# : 2 ))
[ -d "$top/fuzz/corpus/$target" ] || { echo "no target $target; $0 --list names them"; exit 1; }

"$top/setup/install-deps.sh"
missing=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

build="$top/build-fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVZ_FUZZ=ON -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2 --target "fuzz_$target" >/dev/null

work="$build/corpus/$target"
artifacts="$build/artifacts/$target"
mkdir -p "$work" "$artifacts"
cp -n "$top/fuzz/corpus/$target/"* "$work/" 2>/dev/null || true
# The transfer targets need room for a whole data packet frame and more.
case "$target" in
  frame_assembler|file_receiver) max_len=70000 ;;
  *) max_len=4096 ;;
esac
cd "$build"
exec "./fuzz/fuzz_$target" "$work" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" "$@"
