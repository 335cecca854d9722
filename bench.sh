#!/usr/bin/env bash
# Builds the release configuration with benchmarks and runs them (all, or the ones named).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake --preset release -DGLOAMRIDE_BENCH=ON >/dev/null
cmake --build --preset release
# The drawing benchmark needs a display; Xvfb gives one when there is none.
wrap=()
if [ -z "${DISPLAY:-}" ]; then wrap=(xvfb-run -a -s "-screen 0 1920x1080x24"); fi
if [ $# -eq 0 ]; then
  for b in build/release/*_bench; do echo "== $b"; "${wrap[@]}" "$b"; done
else
  for name in "$@"; do "${wrap[@]}" "build/release/$name"; done
fi
