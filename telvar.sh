#!/usr/bin/env bash
# Builds the interpreter if needed and starts it with the given arguments.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/tools/setup.sh" >&2
if [ ! -f "$here/build/build.ninja" ]; then
  cmake -S "$here" -B "$here/build" -G Ninja >&2
fi
ninja -C "$here/build" telvar >&2
exec "$here/build/telvar" "$@"
