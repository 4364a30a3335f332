#!/usr/bin/env bash
# Builds if needed and runs every test: the normal build, then a build with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/setup.sh"
jobs=$(nproc)
run() {
  local dir=$1; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$here" -B "$dir" -G Ninja "$@"
  fi
  ninja -C "$dir"
  (cd "$dir" && ctest --output-on-failure -j"$jobs")
}
run "$here/build"
if [ "${TELVAR_SKIP_SANITIZE:-0}" != 1 ]; then
  run "$here/build-asan" -DTELVAR_SANITIZE=ON -DTELVAR_BENCH=OFF
fi
