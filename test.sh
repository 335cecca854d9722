#!/usr/bin/env bash
# Sets everything up, builds the test configuration (Debug + sanitisers) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake --preset test >/dev/null
cmake --build --preset test
jobs=$(nproc)
# A test that fails is run once more before the run counts it failed: a few tests wait on real
# time, which a machine under heavy load can stretch past their deadlines.
run_ctest() { ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 300 --repeat until-pass:2 "$@"; }
if [ -z "${DISPLAY:-}" ]; then
  # Window tests need a display; Xvfb gives one to the whole run.
  xvfb-run -a -s "-screen 0 1920x1080x24" bash -c "$(declare -f run_ctest); jobs=$jobs; run_ctest $*"
else
  run_ctest "$@"
fi
