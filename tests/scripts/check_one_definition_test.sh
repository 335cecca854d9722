#!/usr/bin/env bash
# Proves the one-definition check bites: a clean tree passes, and a type defined again in the
# same namespace, in a second header or in a source file after its anonymous namespace has
# closed, fails with both places named.
set -uo pipefail

checker="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check_one_definition.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/scripts/planted_faults.sh
source "$(dirname "$0")/planted_faults.sh"

# A tree where Image is defined once in engine, with look-alikes the check must leave alone: a
# forward declaration, a nested type, a type of the same name in another namespace and one in
# an anonymous namespace.
make_tree() {
    local t="$work/$1"
    mkdir -p "$t/engine/render" "$t/engine/io" "$t/game"
    printf 'namespace engine {\n\nstruct Image {\n    int width = 0;\n};\nclass Texture;\n\n}  // namespace engine\n' \
        >"$t/engine/render/texture.h"
    printf 'namespace engine {\n\nnamespace {\n\nstruct Image {\n    int w;\n};\n\n}  // namespace\n\nstruct Texture::Piece {\n    int x;\n};\n\n}  // namespace engine\n' \
        >"$t/engine/render/texture.cpp"
    printf 'namespace game {\n\nstruct Image {\n    int id;\n};\n\n}  // namespace game\n' >"$t/game/picture.h"
    echo "$t"
}

# The checker on the tree NAME.
run_case() { python3 "$checker" "$work/$1"; }

make_tree clean >/dev/null
expect clean 0 "every namespace-scope class and struct has one definition"

t=$(make_tree second_header)
printf 'namespace engine {\n\nstruct Image {\n    int width = 0;\n    int height = 0;\n};\n\n}  // namespace engine\n' \
    >"$t/engine/io/loader.h"
expect second_header 1 "engine::Image is defined in 2 places: engine/io/loader.h:3, engine/render/texture.h:3" \
    "1 type name(s) defined twice in one namespace"

t=$(make_tree after_anonymous)
printf 'namespace engine {\n\nnamespace {\n\nint helper() { return 1; }\n\n}  // namespace\n\nstruct Image final : Base {\n};\n\n}  // namespace engine\n' \
    >"$t/engine/io/loader.cpp"
expect after_anonymous 1 "engine::Image is defined in 2 places: engine/io/loader.cpp:9, engine/render/texture.h:3"

finish "all cases passed"
