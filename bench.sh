#!/usr/bin/env bash
# Builds the release configuration with benchmarks and runs them (all, or the ones named).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake --preset release -DGLOAMRIDE_BENCH=ON >/dev/null
cmake --build --preset release
if [ $# -eq 0 ]; then
  for b in build/release/*_bench; do echo "== $b"; "$b"; done
else
  for name in "$@"; do "build/release/$name"; done
fi
