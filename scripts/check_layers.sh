#!/usr/bin/env bash
# Checks the runtime's layering: every .h/.cpp under engine/ may include headers of its own
# module and of the modules listed before it in engine/LAYERS, never of a later one, and
# never a game/ header. Prints one line per fault (file:line: what and why) and exits 1.
#
# Usage: scripts/check_layers.sh [SOURCE_ROOT]   (default: the checkout this script is in)
set -euo pipefail

root=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
root=${root%/}
layers_file="$root/engine/LAYERS"
if [ ! -f "$layers_file" ]; then
    echo "check_layers: no layer order at $layers_file" >&2
    exit 2
fi

# The order: one module per line, lowest first; blank lines and # comments are skipped.
declare -A rank=()
order=()
while IFS= read -r line || [ -n "$line" ]; do
    line=${line%%#*}
    line=${line//[[:space:]]/}
    [ -z "$line" ] && continue
    if [ -n "${rank[$line]+x}" ]; then
        echo "check_layers: $layers_file names '$line' twice" >&2
        exit 2
    fi
    rank[$line]=${#order[@]}
    order+=("$line")
done <"$layers_file"
if [ ${#order[@]} -eq 0 ]; then
    echo "check_layers: $layers_file names no module" >&2
    exit 2
fi

# Lexically normalises a relative path ("engine/ui/../core/x.h" -> "engine/core/x.h");
# prints nothing when it climbs above the root.
normalise() {
    local IFS=/ part
    local -a out=()
    for part in $1; do
        case "$part" in
            "" | .) ;;
            ..)
                [ ${#out[@]} -eq 0 ] && return 0
                unset 'out[${#out[@]}-1]'
                ;;
            *) out+=("$part") ;;
        esac
    done
    printf '%s' "${out[*]}"
}

faults=0
fault() {
    echo "$1"
    faults=$((faults + 1))
}

while IFS= read -r -d '' file; do
    rel=${file#"$root"/}
    dir=${rel%/*}
    own=${rel#engine/}
    own=${own%%/*}
    if [ "$own" = "${rel#engine/}" ] || [ -z "${rank[$own]+x}" ]; then
        fault "$rel: is in no module named in engine/LAYERS"
        continue
    fi
    lineno=0
    while IFS= read -r text || [ -n "$text" ]; do
        lineno=$((lineno + 1))
        [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+)[\"\>] ]] || continue
        quote=${BASH_REMATCH[1]}
        inc=${BASH_REMATCH[2]}
        # A quoted include is found beside the file first, then from the root.
        target=""
        if [ "$quote" = '"' ] && [ -e "$root/$dir/$inc" ]; then
            target=$(normalise "$dir/$inc")
            if [ -z "$target" ]; then
                fault "$rel:$lineno: $own includes $inc, which climbs out of the source tree"
                continue
            fi
        else
            target=$(normalise "$inc")
        fi
        case "$target" in
            game/*)
                fault "$rel:$lineno: $own includes $inc; the engine never includes game/"
                continue
                ;;
            engine/*) ;;
            *) continue ;;  # a library or system header
        esac
        dep=${target#engine/}
        dep=${dep%%/*}
        if [ "$dep" = "${target#engine/}" ] || [ -z "${rank[$dep]+x}" ]; then
            fault "$rel:$lineno: $own includes $inc, which is in no module named in engine/LAYERS"
            continue
        fi
        if [ "${rank[$dep]}" -gt "${rank[$own]}" ]; then
            fault "$rel:$lineno: $own includes $inc, but $dep comes after $own in engine/LAYERS (a lower module may not include a higher one)"
        fi
    done <"$file"
done < <(find "$root/engine" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [ "$faults" -gt 0 ]; then
    echo "check_layers: $faults include(s) break the layer order ${order[*]}"
    exit 1
fi
echo "check_layers: every include under engine/ keeps the layer order ${order[*]}"
