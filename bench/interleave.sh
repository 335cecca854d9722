#!/usr/bin/env bash
# Times the renderer against its yardstick with the two sides interleaved: in every round each
# row runs once in bare_gl_bench and once in render_bench, one straight after the other (the
# order swapped every round), so a shared machine's load falls on both sides of a pair alike.
# Prints the load average of each round and the table of bench/ratios.py over all rounds.
#   bench/interleave.sh [rounds]
# BENCH_DIR: where the built programs are (build/release); OURS: another build of render_bench
# to set against the yardstick (a lever tried alone, say); BEFORE: a second build of render_bench
# timed in the same rounds, each row straight after the other two (a change's before and after in one
# sitting, each against the yardstick); ROWS: a regex of the rows to run.
# Needs the two programs built; runs under Xvfb when there is no display.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
dir=${BENCH_DIR:-build/release}
wrap=()
if [ -z "${DISPLAY:-}" ]; then wrap=(xvfb-run -a -s "-screen 0 1920x1080x24"); fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Each row: the yardstick's filter, then ours.
rows=(
  'BM_BareGlFrame/0/|BM_RenderFrame/0/'
  'BM_BareGlFrame/500/|BM_RenderFrame/500/'
  'BM_BareGlFrame/2000/|BM_RenderFrame/2000/'
  'BM_BareGlFrame/8000/|BM_RenderFrame/8000/'
  'BM_RenderSpritesOfTheLabelsArea|BM_RenderLabelsAlone'
)
run() {  # program, filter, json
  "${wrap[@]}" "$1" --benchmark_filter="$2" --benchmark_min_time="${BENCH_MIN_TIME:-0.5}" \
    --benchmark_out="$3" --benchmark_out_format=json >/dev/null 2>&1
}
ours_prog=${OURS:-$dir/render_bench}
for r in $(seq "$rounds"); do
  echo "round $r: load average $(cut -d' ' -f1-3 /proc/loadavg)"
  for i in "${!rows[@]}"; do
    [[ ${rows[$i]} =~ ${ROWS:-.} ]] || continue
    bare=${rows[$i]%%|*} ours=${rows[$i]#*|}
    # The labels' row is ours on both sides.
    bare_prog=$dir/bare_gl_bench
    case $bare in BM_Render*) bare_prog=$ours_prog ;; esac
    if ((r % 2)); then
      run "$bare_prog" "$bare" "$out/bare.$r.$i.json"
      run "$ours_prog" "$ours" "$out/ours.$r.$i.json"
    else
      run "$ours_prog" "$ours" "$out/ours.$r.$i.json"
      run "$bare_prog" "$bare" "$out/bare.$r.$i.json"
    fi
    if [ -n "${BEFORE:-}" ]; then
      before_prog=$BEFORE
      case $bare in BM_Render*) run "$before_prog" "$bare" "$out/before_bare.$r.$i.json" ;; esac
      run "$before_prog" "$ours" "$out/before.$r.$i.json"
    fi
  done
done
echo "end: load average $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
if [ -z "${BEFORE:-}" ]; then
  python3 bench/ratios.py "$out"/*.json
else
  echo "ours ($ours_prog):"
  python3 bench/ratios.py "$out"/bare.*.json "$out"/ours.*.json
  echo "before ($BEFORE):"
  # The labels' row is one build on both sides: the before's labels against its own sprites.
  shopt -s nullglob
  python3 bench/ratios.py $(for f in "$out"/bare.*.json; do
    b=${f##*/}
    if [ -e "$out/before_$b" ]; then echo "$out/before_$b"; else echo "$f"; fi
  done) "$out"/before.*.json
fi
