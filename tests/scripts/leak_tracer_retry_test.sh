#!/usr/bin/env bash
# The sanitiser runs' retry repeats a run only when LeakSanitizer's tracer alone failed it.
set -u
retry="$(dirname "$0")/leak_tracer_retry.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A fake test program: prints the lines of its script for each run (one file a run, the last
# repeated), and exits with the code on the script's first line.
fake() {
  local name=$1
  shift
  local i=1
  for run in "$@"; do printf '%b' "$run" >"$work/$name.$i"; i=$((i + 1)); done
  cat >"$work/$name" <<SCRIPT
#!/usr/bin/env bash
n=\$(cat "$work/$name.count" 2>/dev/null || echo 0); n=\$((n + 1)); echo \$n >"$work/$name.count"
f="$work/$name.\$n"; [ -f "\$f" ] || f=\$(ls "$work/$name".[0-9]* | sort -t. -k2 -n | tail -1)
rc=\$(head -1 "\$f"); tail -n +2 "\$f"; exit \$rc
SCRIPT
  chmod +x "$work/$name"
}

expect() {  # name, expected exit code, expected number of runs
  local name=$1 want_rc=$2 want_runs=$3
  LEAK_TRACER_ATTEMPTS=3 LEAK_TRACER_PAUSE_SEC=0 "$retry" "$work/$name" >"$work/$name.out" 2>&1
  local rc=$? runs
  runs=$(cat "$work/$name.count")
  if [ "$rc" -ne "$want_rc" ] || [ "$runs" -ne "$want_runs" ]; then
    echo "FAIL $name: exit $rc after $runs runs, wanted exit $want_rc after $want_runs"
    cat "$work/$name.out"
    failures=$((failures + 1))
  fi
}

tracer='1\n[  PASSED  ] 1 test.\nTracer caught signal 11: addr=0x16a60\n==1==LeakSanitizer has encountered a fatal error.\n'
fake clean '0\n[  PASSED  ] 1 test.\n'
fake tracer_then_clean "$tracer" '0\n[  PASSED  ] 1 test.\n'
fake tracer_always "$tracer"
fake leak '23\n[  PASSED  ] 1 test.\n==1==ERROR: LeakSanitizer: detected memory leaks\n'
fake failed_test '1\n[  FAILED  ] 1 test.\n'
fake tracer_with_leak '1\nTracer caught signal 11\n==1==ERROR: LeakSanitizer: detected memory leaks\n'
fake tracer_with_failed_test '1\n[  FAILED  ] 1 test.\nTracer caught signal 11\n'
expect clean 0 1
expect tracer_then_clean 0 2
expect tracer_always 1 3
expect leak 23 1
expect failed_test 1 1
expect tracer_with_leak 1 1
expect tracer_with_failed_test 1 1

# Listing the tests passes straight through, output untouched and unrepeated.
fake lister '0\nSuite.\n  Case\n'
out=$("$retry" "$work/lister" --gtest_list_tests)
[ "$out" = $'Suite.\n  Case' ] || { echo "FAIL lister: got '$out'"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "all retry cases hold"
exit "$failures"
