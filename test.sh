#!/usr/bin/env bash
# Builds if needed and runs every test: the normal build, then a build with
# AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   TELVAR_WERROR=ON        warnings are errors (CI)
#   TELVAR_CLANG=1          also a clang build in build-clang/
#   TELVAR_SKIP_SANITIZE=1  leave out the sanitizer build
#   TELVAR_JOBS=N           parallel jobs (default: the processor count)
#
# A build tree is configured again whenever the options it was configured
# with differ from those asked for now.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/setup.sh"
jobs=${TELVAR_JOBS:-$(nproc)}
werror=${TELVAR_WERROR:-OFF}
run() {
  local dir=$1; shift
  local want="$*"
  local stamp="$dir/.telvar-configured-with"
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$want" ]; then
    cmake -S "$here" -B "$dir" -G Ninja "$@"
    printf '%s' "$want" > "$stamp"
  fi
  ninja -C "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -j"$jobs")
}
run "$here/build" -DTELVAR_SANITIZE=OFF -DTELVAR_WERROR="$werror"
if [ "${TELVAR_SKIP_SANITIZE:-0}" != 1 ]; then
  run "$here/build-asan" -DTELVAR_SANITIZE=ON -DTELVAR_BENCH=OFF -DTELVAR_WERROR="$werror"
fi
if [ "${TELVAR_CLANG:-0}" = 1 ]; then
  run "$here/build-clang" -DCMAKE_CXX_COMPILER=clang++ -DTELVAR_SANITIZE=OFF -DTELVAR_BENCH=OFF \
    -DTELVAR_WERROR="$werror"
fi
