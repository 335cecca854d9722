# Sourced by the tests that prove a check bites. The test defines run_case NAME, which runs
# the check on the tree of case NAME; it then calls expect for each case and finish at its end.

failures=0

# expect NAME STATUS PATTERN...: wants run_case NAME to exit with that status and to print
# every pattern (a fixed string).
expect() {
    local name=$1 want=$2
    shift 2
    local out status
    out=$(run_case "$name" 2>&1)
    status=$?
    if [ "$status" -ne "$want" ]; then
        echo "FAIL $name: exit status $status, wanted $want; output:"
        echo "$out"
        failures=$((failures + 1))
        return
    fi
    local p
    for p in "$@"; do
        if ! grep -qF -- "$p" <<<"$out"; then
            echo "FAIL $name: output lacks '$p'; output:"
            echo "$out"
            failures=$((failures + 1))
            return
        fi
    done
    echo "ok   $name"
}

# finish MESSAGE: fails when a case failed, else prints the message.
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures case(s) failed"
        exit 1
    fi
    echo "$1"
}
