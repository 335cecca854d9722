#!/usr/bin/env bash
# Proves the layering check bites: each case builds a tiny engine/ tree with one planted
# fault and expects scripts/check_layers.sh to fail and name the file, the line and the
# two modules; a clean tree must pass.
set -uo pipefail

checker="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check_layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A three-module tree: core <- render <- ui, each with one header that includes only downwards.
make_tree() {
    local t="$work/$1"
    mkdir -p "$t/engine/core" "$t/engine/render" "$t/engine/ui" "$t/game"
    printf 'core\nrender  # drawing\n\nui\n' >"$t/engine/LAYERS"
    printf '#pragma once\n#include <vector>\n' >"$t/engine/core/node.h"
    printf '#pragma once\n#include "engine/core/node.h"\n' >"$t/engine/render/canvas.h"
    printf '#pragma once\n#include "engine/render/canvas.h"\n#include "engine/core/node.h"\n' >"$t/engine/ui/theme.h"
    printf '#pragma once\n' >"$t/game/services.h"
    echo "$t"
}

# expect NAME STATUS PATTERN...: runs the checker on the tree NAME and wants that exit
# status and every pattern (a fixed string) in its output.
expect() {
    local name=$1 want=$2
    shift 2
    local out status
    out=$("$checker" "$work/$name" 2>&1)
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

t=$(make_tree clean)
expect clean 0 "keeps the layer order core render ui"

t=$(make_tree upward)
printf '#include "engine/core/node.h"\n\n#include "engine/ui/theme.h"\n' >"$t/engine/render/canvas.cpp"
expect upward 1 "engine/render/canvas.cpp:3: render includes engine/ui/theme.h, but ui comes after render" \
    "1 include(s) break the layer order"

t=$(make_tree upward_angle)
printf '#include <engine/render/canvas.h>\n' >"$t/engine/core/node.cpp"
expect upward_angle 1 "engine/core/node.cpp:1: core includes engine/render/canvas.h, but render comes after core"

t=$(make_tree mutual)
printf '#pragma once\n#include "engine/ui/theme.h"\n' >"$t/engine/render/canvas.h"
expect mutual 1 "engine/render/canvas.h:2: render includes engine/ui/theme.h, but ui comes after render"

t=$(make_tree relative)
printf '#include "../ui/theme.h"\n' >"$t/engine/render/sprite.cpp"
expect relative 1 "engine/render/sprite.cpp:1: render includes ../ui/theme.h, but ui comes after render"

t=$(make_tree game)
printf '  #  include "game/services.h"\n' >"$t/engine/ui/button.cpp"
expect game 1 "engine/ui/button.cpp:1: ui includes game/services.h; the engine never includes game/"

t=$(make_tree unlisted)
mkdir -p "$t/engine/extra"
printf '#pragma once\n' >"$t/engine/extra/thing.h"
printf '#include "engine/extra/thing.h"\n' >"$t/engine/ui/label.cpp"
expect unlisted 1 "engine/extra/thing.h: is in no module named in engine/LAYERS" \
    "engine/ui/label.cpp:1: ui includes engine/extra/thing.h, which is in no module named in engine/LAYERS"

t=$(make_tree no_order)
rm "$t/engine/LAYERS"
expect no_order 2 "no layer order at"

if [ "$failures" -gt 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "every planted fault was caught"
