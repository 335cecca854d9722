#!/usr/bin/env bash
# Headless battles of stage 1 through the game program: the committed victory script wins with
# 3 stars and prints every wave's line; the do-nothing script loses and keeps salvage; a
# missing, broken or unusable script, or one without a stage, stops with a clear message and
# status 2 and writes nothing.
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
    GLOAMRIDE_USER_DIR="$work/$name" "$game" --headless "$@" >"$work/$name.out" 2>&1
    status=$?
    cat "$work/$name.out"
}
expect() {  # expect <what> <name> <pattern>
    if ! grep -Eq -- "$3" "$work/$2.out"; then
        echo "FAIL: $1 (no line matching '$3')"
        fail=1
    fi
}

run victory --stage 1 --script "$src/content/scripts/stage_1_victory.json" --speed 2
[ "$status" -eq 0 ] || { echo "FAIL: the victory run exited with $status"; fail=1; }
expect "the victory summary" victory '^Battle summary: stage 1 \[normal\] victory \| stars 3 \| lives lost 0 \| waves 3/3 \|'
for wave in 1 2 3; do
    expect "the console line of wave $wave" victory "Battle: level 1 \[normal\] wave $wave/3: "
done
grep -Eq '"highest_unlocked_level": *2' "$work/victory/save_data.json" ||
    { echo "FAIL: the victory did not unlock stage 2"; fail=1; }

run defeat --stage 1 --script "$src/content/scripts/stage_1_nothing.json" --speed 2
[ "$status" -eq 0 ] || { echo "FAIL: the defeat run exited with $status"; fail=1; }
expect "the defeat summary" defeat '^Battle summary: stage 1 \[normal\] defeat \| stars 0 \| lives lost 10 \|'
expect "the salvage line" defeat 'CampaignRules: level 1 lost; 60 gold salvaged'
grep -Eq '"stage_salvage": *\{"1": *60' "$work/defeat/save_data.json" || { echo "FAIL: the salvage was not kept"; fail=1; }

printf '{"version": 1, "actions": [{"plot": 0}]}' >"$work/broken.json"
for bad in "$work/missing.json" "$work/broken.json"; do
    run bad --stage 1 --script "$bad"
    [ "$status" -ne 0 ] || { echo "FAIL: a bad script ($bad) exited with 0"; fail=1; }
    expect "the bad script's message" bad "Gloamride: .*battle script '$bad'"
    if [ -n "$(ls -A "$work/bad")" ]; then
        echo "FAIL: a bad script wrote to the player's folder: $(ls "$work/bad")"
        fail=1
    fi
done

# Files that are no script are refused before any byte is taken: a device, a folder, a huge file.
head -c 1048577 /dev/zero >"$work/huge.json"
for bad in /dev/zero "$work" "$work/huge.json"; do
    run bad --stage 1 --script "$bad"
    [ "$status" -eq 2 ] || { echo "FAIL: a script that is no file ($bad) exited with $status"; fail=1; }
    expect "the refused script's message" bad "Gloamride: cannot read the battle script '$bad': it (is not a regular file|is larger than 1048576 bytes)"
done

# A script without a stage to play on, a stage without its number, and no frame for the battle.
run nostage --script "$src/content/scripts/stage_1_victory.json"
[ "$status" -eq 2 ] || { echo "FAIL: a script without --stage exited with $status"; fail=1; }
expect "the missing stage's message" nostage "needs --stage N or --maelstrom to play on"
run laststage --script "$src/content/scripts/stage_1_victory.json" --stage
[ "$status" -eq 2 ] || { echo "FAIL: --stage as the last word exited with $status"; fail=1; }
expect "the empty stage's message" laststage "Gloamride: --stage needs a stage number from 1 to 50"
run noframes --stage 1 --frames 0
[ "$status" -eq 2 ] || { echo "FAIL: --frames 0 on a battle exited with $status"; fail=1; }
expect "the frame budget's message" noframes "Gloamride: --frames 0 leaves the battle no frame to play"

run badstage --stage 51
[ "$status" -ne 0 ] || { echo "FAIL: --stage 51 exited with 0"; fail=1; }
expect "the stage number's message" badstage "not a stage number from 1 to 50"
exit $fail
