#!/usr/bin/env bash
# Installs the packages the build and the tests need, when any is missing.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config python3 libncurses-dev
      libgtest-dev libgmock-dev libbenchmark-dev libgmp-dev libmpfr-dev tmux
      libx86emu-dev libpng-dev libsdl2-dev unifont xvfb x11-apps
      clang libclang-rt-14-dev)  # clang and its libFuzzer runtime: the fuzzing targets
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}"
