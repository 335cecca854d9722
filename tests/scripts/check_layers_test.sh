#!/usr/bin/env bash
# Proves the layering check bites: each case builds a tiny engine/ or game/ tree with one
# planted fault and expects scripts/check_layers.sh to fail and name the file, the line and
# the two modules; a clean tree must pass.
set -uo pipefail

checker="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check_layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/scripts/planted_faults.sh
source "$(dirname "$0")/planted_faults.sh"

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

# The checker on the tree NAME's LAYERS file (engine/, or LAYERS_OF's folder).
run_case() { "$checker" "$work/$1/${LAYERS_OF:-engine}/LAYERS"; }

t=$(make_tree clean)
expect clean 0 "every include under engine/ keeps the layer order core | render | ui"

t=$(make_tree upward)
printf '#include "engine/core/node.h"\n\n#include "engine/ui/theme.h"\n' >"$t/engine/render/canvas.cpp"
expect upward 1 "engine/render/canvas.cpp:3: render includes engine/ui/theme.h, but ui comes after render" \
    "1 include(s) under engine/ break the layer order"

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
expect game 1 "engine/ui/button.cpp:1: ui includes game/services.h; engine/ never includes game/"

t=$(make_tree unlisted)
mkdir -p "$t/engine/extra"
printf '#pragma once\n' >"$t/engine/extra/thing.h"
printf '#include "engine/extra/thing.h"\n' >"$t/engine/ui/label.cpp"
expect unlisted 1 "engine/extra/thing.h: is in no module named in engine/LAYERS" \
    "engine/ui/label.cpp:1: ui includes engine/extra/thing.h, which is in no module named in engine/LAYERS"

t=$(make_tree no_order)
rm "$t/engine/LAYERS"
expect no_order 2 "no layer order at"

# A game-like tree: data <- services <- kit, then two screen folders side by side, then
# app; the whole tree may include engine/.
make_game_tree() {
    local t="$work/$1"
    mkdir -p "$t/engine/core" "$t/game/data" "$t/game/services" "$t/game/kit" "$t/game/front" "$t/game/camp" \
        "$t/game/app" "$t/tools"
    printf 'core\n' >"$t/engine/LAYERS"
    printf '#pragma once\n' >"$t/engine/core/node.h"
    printf '#pragma once\n' >"$t/tools/helper.h"
    printf 'below engine\ndata\nservices\nkit\n(front, camp)  # screens\napp\n' >"$t/game/LAYERS"
    printf '#pragma once\n#include "engine/core/node.h"\n' >"$t/game/data/table.h"
    printf '#pragma once\n#include "game/data/table.h"\n' >"$t/game/services/store.h"
    printf '#pragma once\n#include "game/services/store.h"\n' >"$t/game/kit/panel.h"
    printf '#pragma once\n#include "game/kit/panel.h"\n' >"$t/game/front/title.h"
    printf '#pragma once\n#include "game/kit/panel.h"\n#include "game/data/table.h"\n' >"$t/game/camp/map.h"
    printf '#include "game/front/title.h"\n#include "game/camp/map.h"\n' >"$t/game/app/main.cpp"
    echo "$t"
}

LAYERS_OF=game
t=$(make_game_tree game_clean)
expect game_clean 0 "every include under game/ keeps the layer order data | services | kit | front camp | app"

t=$(make_game_tree game_upward)
printf '#pragma once\n#include "game/data/table.h"\n#include "game/kit/panel.h"\n' >"$t/game/services/store.h"
expect game_upward 1 \
    "game/services/store.h:3: services includes game/kit/panel.h, but kit comes after services in game/LAYERS" \
    "1 include(s) under game/ break the layer order"

t=$(make_game_tree game_side_by_side)
printf '#include "game/camp/map.h"\n' >"$t/game/front/title.cpp"
printf '#include "game/front/title.h"\n' >"$t/game/camp/map.cpp"
expect game_side_by_side 1 \
    "game/camp/map.cpp:1: camp includes game/front/title.h, but camp and front stand side by side in game/LAYERS" \
    "game/front/title.cpp:1: front includes game/camp/map.h, but front and camp stand side by side in game/LAYERS" \
    "2 include(s) under game/ break the layer order"

t=$(make_game_tree game_not_below)
printf '#include "tools/helper.h"\n' >"$t/game/kit/panel.cpp"
expect game_not_below 1 "game/kit/panel.cpp:1: kit includes tools/helper.h; game/ never includes tools/"

# A known fault the file tolerates is reported and passes; one that is gone fails, so the
# list cannot outlive its faults.
t=$(make_game_tree game_tolerated)
printf '#include "game/front/title.h"\n' >"$t/game/kit/panel.cpp"
printf 'tolerate game/kit/panel.cpp game/front/title.h  # until the title moves\n' >>"$t/game/LAYERS"
expect game_tolerated 0 "tolerated: game/kit/panel.cpp:1: kit includes game/front/title.h" "(1 tolerated"

t=$(make_game_tree game_stale_tolerance)
printf 'tolerate game/kit/panel.cpp game/front/title.h\n' >>"$t/game/LAYERS"
expect game_stale_tolerance 1 "tolerates 'game/kit/panel.cpp game/front/title.h', but no such include breaks"

t=$(make_game_tree game_twice)
printf 'kit\n' >>"$t/game/LAYERS"
expect game_twice 2 "names 'kit' twice"

finish "every planted fault was caught"
