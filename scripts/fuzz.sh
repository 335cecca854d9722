#!/usr/bin/env bash
# Builds the coverage-guided fuzz targets (the "fuzz" preset: clang with libFuzzer, ASan and
# UBSan, in build/fuzz) and runs them:
#   scripts/fuzz.sh TARGET SECONDS   one target of tests/fuzz/targets.txt
#   scripts/fuzz.sh all SECONDS      every target, FUZZ_JOBS (default 4) at a time, each niced
# A target grows its corpus in build/fuzz/corpus/<target>/ from the committed seeds of
# tests/fixtures/fuzz/<seeds>/, prints its coverage (libFuzzer's final stats) and keeps an input
# that breaks its reader in build/fuzz/findings/<target>/. Replay one with
#   build/fuzz/fuzz_<target> build/fuzz/findings/<target>/crash-…
# and once it is fixed, copy it into the target's seeds so every later run feeds it first.
# Exits non-zero when any target found something; its log is build/fuzz/logs/<target>.log.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
    echo "usage: scripts/fuzz.sh TARGET|all SECONDS" >&2
    exit 2
fi
what="$1"
seconds="$2"
jobs="${FUZZ_JOBS:-4}"
out=build/fuzz

declare -A seeds_of dict_of
names=()
while read -r name seeds dict; do
    [[ -z "$name" || "$name" == \#* ]] && continue
    names+=("$name")
    seeds_of[$name]="$seeds"
    dict_of[$name]="$dict"
done <tests/fuzz/targets.txt

if [ "$what" != all ] && [ -z "${seeds_of[$what]:-}" ]; then
    echo "fuzz: no target '$what'; the targets are: ${names[*]}" >&2
    exit 2
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-8}"

run_one() {  # run_one NAME: fuzzes one target for $seconds, its status in $out/logs/NAME.status
    local name="$1"
    local corpus="$out/corpus/$name" findings="$out/findings/$name" log="$out/logs/$name.log"
    mkdir -p "$corpus" "$findings" "$out/logs"
    local args=(-max_total_time="$seconds" -print_final_stats=1 -timeout=60 -rss_limit_mb=4096
        -max_len=65536 -artifact_prefix="$findings/")
    if [ "${dict_of[$name]}" != - ]; then args+=(-dict="tests/fuzz/dicts/${dict_of[$name]}.dict"); fi
    local status=0
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}" \
        nice "$out/fuzz_$name" "${args[@]}" "$corpus" "tests/fixtures/fuzz/${seeds_of[$name]}" >"$log" 2>&1 ||
        status=$?
    echo "$status" >"$out/logs/$name.status"
}

summary() {  # summary NAME: one line of coverage and the final stats
    local name="$1" log="$out/logs/$name.log"
    local status
    status=$(cat "$out/logs/$name.status")
    local done_line
    done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1 | sed -E 's/^#([0-9]+)[[:space:]]+DONE[[:space:]]+/runs \1 /' || true)
    local stats
    stats=$(grep -E '^stat::' "$log" | sed -E 's/^stat::([a-z_]+): +/\1=/' | tr '\n' ' ' || true)
    if [ "$status" -eq 0 ]; then
        echo "fuzz $name: ok | $done_line | $stats"
    else
        echo "fuzz $name: FOUND SOMETHING (status $status), see $log and $out/findings/$name/"
        grep -E 'ERROR: |runtime error|Assertion|Failure|: Failure|SUMMARY' "$log" | head -5 | sed 's/^/    /'
    fi
    return "$status"
}

targets=("$what")
if [ "$what" = all ]; then targets=("${names[@]}"); fi
running=0
for name in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    run_one "$name" &
    running=$((running + 1))
done
wait || true

failed=0
for name in "${targets[@]}"; do summary "$name" || failed=1; done
exit $failed
