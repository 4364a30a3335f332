#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build tree build-fuzz) and runs
# each for a bounded time from its seed corpus and regression inputs.
#
#   tests/fuzz/run.sh [seconds per target] [target ...]
#
# Any crash, sanitizer report, leak, timeout (20 s) or out-of-memory fails
# the run; the input that caused it is printed in base64 (decode it with
# `base64 -d > input` and replay it with build/replay_<target> input); an
# input slower than 10 s is only shown. The
# corpus grown during the run stays in build-fuzz/corpus/<target>/, outside
# the repository. FUZZ_JOBS (default 1) runs that many targets at once.
# FUZZ_SEED fixes libFuzzer's random seed (CI sets it, so that a run can be
# repeated input for input); without it every run explores afresh.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
secs=${1:-60}
shift || true
build="$root/build-fuzz"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DTELVAR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ || exit 1
fi
ninja -C "$build" || exit 1

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build"/fuzz_*; do
    [ -x "$f" ] && targets+=("${f##*/fuzz_}")
  done
fi

run_one() {
  local t=$1
  local work="$build/corpus/$t" art="$build/artifacts/$t"
  mkdir -p "$work" "$art"
  rm -f "$art"/*
  local seeds=("$here/corpus/$t")
  [ -d "$here/regressions/$t" ] && seeds+=("$here/regressions/$t")
  local dict=()
  [ -f "$here/$t.dict" ] && dict=(-dict="$here/$t.dict")
  # Seeds first, then the grown corpus; new inputs go into the latter.
  "$build/fuzz_$t" "$work" "${seeds[@]}" "${dict[@]}" \
    -max_total_time="$secs" -timeout=20 -rss_limit_mb=2048 -max_len=4096 \
    ${FUZZ_SEED:+-seed="$FUZZ_SEED"} \
    -print_final_stats=1 -artifact_prefix="$art/" >"$build/fuzz_$t.log" 2>&1
  local rc=$?
  grep -E "^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)" "$build/fuzz_$t.log" | sed "s/^/[$t] /"
  local found=0
  for a in "$art"/*; do
    [ -f "$a" ] || continue
    case "${a##*/}" in
      slow-unit-*) echo "[$t] slow input (over 10 s, within the timeout): ${a##*/}, in base64:" ;;
      *) found=1; echo "[$t] FAULT: ${a##*/} (input in base64 follows)" ;;
    esac
    base64 -w 76 "$a"
  done
  if [ $rc -ne 0 ] || [ $found -ne 0 ]; then
    echo "[$t] FAILED (exit status $rc); the end of its log:"
    tail -n 60 "$build/fuzz_$t.log"
    return 1
  fi
  echo "[$t] ok"
}

jobs=${FUZZ_JOBS:-1}
status=0
pids=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do
  wait "$p" || status=1
done
exit $status
