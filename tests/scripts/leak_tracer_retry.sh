#!/usr/bin/env bash
# Runs a test program under the sanitisers and repeats it when only LeakSanitizer's own tracer
# failed. At exit LeakSanitizer stops every thread from a tracer process of its own; on a heavily
# loaded machine that tracer now and then crashes ("Tracer caught signal") after every test has
# passed, and the program exits as failed without having found anything. Such a run is repeated,
# up to eight times in all, each after a pause a second longer than the last, since the load that
# makes the tracer fail comes and goes (a full parallel run can keep it up for several runs in a
# row). A leak report, a sanitiser's error or a failed test is never repeated here: those fail at
# once, with the program's own output and exit code.
set -u
program=("$@")
# Listing the tests must stay a plain run: its output is parsed as it stands.
for arg in "$@"; do
  [ "$arg" = "--gtest_list_tests" ] && exec "${program[@]}"
done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
attempts=${LEAK_TRACER_ATTEMPTS:-8}
pause=${LEAK_TRACER_PAUSE_SEC:-1}
for ((attempt = 1; ; attempt++)); do
  "${program[@]}" >"$log" 2>&1
  rc=$?
  cat "$log"
  [ "$rc" -eq 0 ] && exit 0
  grep -q "Tracer caught signal" "$log" || exit "$rc"
  if grep -qE "detected memory leaks|ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:|\[  FAILED  \]" "$log"; then
    exit "$rc"
  fi
  if [ "$attempt" -ge "$attempts" ]; then
    echo "leak_tracer_retry: LeakSanitizer's tracer crashed on all $attempts runs" >&2
    exit "$rc"
  fi
  echo "leak_tracer_retry: LeakSanitizer's tracer crashed after a clean run; running again ($((attempt + 1))/$attempts)" >&2
  sleep $((pause * attempt))
done
