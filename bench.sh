#!/usr/bin/env bash
# Builds the release configuration with benchmarks and runs them (all, or the ones named).
# "./bench.sh ratios" runs only the renderer and first-frame comparisons against their
# bare baselines; a full run ends with them too.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake --preset release -DGLOAMRIDE_BENCH=ON >/dev/null
cmake --build --preset release
# The drawing benchmarks need a display; Xvfb gives one when there is none.
wrap=()
if [ -z "${DISPLAY:-}" ]; then wrap=(xvfb-run -a -s "-screen 0 1920x1080x24"); fi

ratios() {
  local rounds=${BENCH_ROUNDS:-3} out
  out=$(mktemp -d)
  # Each round runs every program in turn, so a busy machine weighs on both sides alike.
  for r in $(seq "$rounds"); do
    for b in bare_gl_bench render_bench first_frame_bench; do
      "${wrap[@]}" "build/release/$b" --benchmark_filter='BM_BareGlFrame|BM_RenderFrame/|BM_RenderLabelsAlone|BM_RenderSpritesOfTheLabelsArea|BM_FirstFrame(BareWindow|Game|Welcome|Returning)/|BM_PeakResidentFirstStart' \
        --benchmark_min_time=1 --benchmark_out="$out/$b.$r.json" --benchmark_out_format=json >/dev/null 2>&1
    done
  done
  echo "== ratios to the bare baselines (load: $(uptime | sed 's/.*load average/load average/'), $(nproc) cores)"
  python3 bench/ratios.py "$out"/*.json
  rm -rf "$out"
}

if [ $# -eq 0 ]; then
  for b in build/release/*_bench; do echo "== $b"; "${wrap[@]}" "$b"; done
  ratios
elif [ "$1" = ratios ]; then
  ratios
else
  for name in "$@"; do "${wrap[@]}" "build/release/$name"; done
fi
