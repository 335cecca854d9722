#!/usr/bin/env bash
# Headless descents of the Maelstrom through the game program: with no towers the descent is lost
# in its first wave and ends on its summary line; the committed build script builds all twelve
# plots, raises every tower to rank 5 and holds past the first boss (wave 10) to wave 12 or deeper.
# The boon offers between waves are closed by the scripted player without buying. The scripted
# descent names its seed, so it meets the same mutations every time (its first, at wave 6, is
# Vanguard); without boons, a first cycle of Juggernaut (the wave-10 boss at 2.2 times its health)
# or Splitters ends it before wave 12.
set -uo pipefail
game="$1"
src="$2"
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # run <name> <args...>: output in $work/<name>.out, status in $status
    local name="$1"
    shift
    mkdir -p "$work/$name"
    GLOAMRIDE_USER_DIR="$work/$name" "$game" --headless --maelstrom "$@" >"$work/$name.out" 2>&1
    status=$?
}
expect() {  # expect <what> <name> <pattern>
    if ! grep -Eq -- "$3" "$work/$2.out"; then
        echo "FAIL: $1 (no line matching '$3')"
        tail -5 "$work/$2.out"
        fail=1
    fi
}

run empty --speed 3
[ "$status" -eq 0 ] || { echo "FAIL: the descent without towers exited with $status"; fail=1; }
expect "the lost descent's summary" empty \
    '^Descent summary: waves survived 0 \| lives lost 6 \| kills 0 \| shards earned 0 \| outcome defeat$'
expect "the first wave's console line" empty 'Battle: level 50 \[maelstrom\] wave 1/0: '

run build --speed 3 --script "$src/content/scripts/maelstrom_build.json" --frames 30000 --rift-seed 1
[ "$status" -eq 0 ] || { echo "FAIL: the scripted descent exited with $status"; fail=1; }
expect "a descent of twelve waves or more" build \
    '^Descent summary: waves survived (1[2-9]|[2-9][0-9]|[1-9][0-9][0-9]+) \| lives lost [0-9]+ \| kills [0-9]+ \| shards earned [0-9]+ \| outcome (defeat|left)$'

run badseed --speed 3 --script "$src/content/scripts/maelstrom_build.json" --frames 10 --rift-seed soon
[ "$status" -eq 0 ] || { echo "FAIL: a descent with a bad seed exited with $status"; fail=1; }
expect "the bad seed's warning" badseed "RiftRules: ignored --rift-seed 'soon' \(not a whole number\)"

run badspeed --speed 4
[ "$status" -eq 2 ] || { echo "FAIL: --speed 4 exited with $status"; fail=1; }
expect "the speed's message" badspeed "is not a battle speed \(1 to 3\)"

exit $fail
