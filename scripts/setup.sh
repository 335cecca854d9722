#!/usr/bin/env bash
# Installs every Debian package Gloamride needs to build, test and run.
# Safe to run twice: when everything is present it touches neither apt nor the network.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # window, input, GL, audio device
  libsdl2-dev libgl-dev libepoxy-dev libgl1-mesa-dri libegl1-mesa-dev
  # images and text
  libsdl2-image-dev librsvg2-dev libpng-dev
  libsdl2-ttf-dev libharfbuzz-dev libfribidi-dev libfontconfig-dev
  fonts-noto-core fonts-noto-cjk fonts-ebgaramond
  # audio decoding and generated audio
  libvorbis-dev libogg-dev libmpg123-dev libmp3lame-dev espeak-ng sox
  # video clips
  libtheora-dev
  # data, network, crypto, archives, logging
  nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libzip-dev zip
  libfmt-dev libspdlog-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libcpp-httplib-dev libbenchmark-dev
  xvfb xauth openssl
  # the formatting check, and the benchmark summary
  clang-format python3
  # the coverage-guided fuzz targets (scripts/fuzz.sh): clang with libFuzzer and the sanitizers
  clang libclang-rt-14-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=()
if [ "$(id -u)" -ne 0 ]; then SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
if ! "${SUDO[@]}" apt-get update -q </dev/null; then
  echo "setup: apt-get update failed" >&2
  exit 1
fi
if ! "${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null; then
  # Name the package that apt could not take, one at a time.
  for pkg in "${missing[@]}"; do
    if ! "${SUDO[@]}" apt-get install -y -q --no-install-recommends "$pkg" </dev/null >/dev/null 2>&1; then
      echo "setup: could not install package '$pkg'" >&2
    fi
  done
  exit 1
fi
echo "setup: done"
