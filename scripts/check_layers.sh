#!/usr/bin/env bash
# Checks a tree's layering against its LAYERS file: every .h/.cpp under the tree may include
# headers of its own module and of the modules on the lines before its own, never of a later
# line, nor of a module that stands beside it on its own line. Of the other folders at the
# source root it may include only those the file names as `below`. Prints one line per fault
# (file:line: what and why) and exits 1.
#
# Usage: scripts/check_layers.sh LAYERS_FILE...   (default: engine/LAYERS and game/LAYERS of
# the checkout this script is in). The tree is the folder holding the file; the source root
# is that folder's parent.
#
# A LAYERS file names one layer a line, lowest first; blank lines and # comments are skipped.
#   core                          a layer of one module (a folder of the tree)
#   front camp shop               modules side by side ("(front, camp)" reads the same): each
#                                 may include the layers before, none includes another
#   below engine                  a folder at the source root the whole tree may include
#   tolerate FILE INCLUDE         one known fault that is reported but does not fail; it must
#                                 still be there (a tolerance nothing needs is itself a fault)
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -eq 0 ]; then
    set -- "$here/engine/LAYERS" "$here/game/LAYERS"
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

# check_tree LAYERS_FILE: prints the faults of one tree; returns 0 clean, 1 faults, 2 unusable.
check_tree() {
    local given=$1
    if [ ! -f "$given" ]; then
        echo "check_layers: no layer order at $given" >&2
        return 2
    fi
    local tree_dir
    tree_dir="$(cd "$(dirname "$given")" && pwd)"
    local tree=${tree_dir##*/}
    local root=${tree_dir%/*}
    local layers_name="$tree/${given##*/}"

    local -A rank=() below=() tolerated=() tolerance_used=()
    local -a layers=() tolerance_keys=()
    local line words w n=0
    while IFS= read -r line || [ -n "$line" ]; do
        line=${line%%#*}
        line=${line//[(),]/ }
        read -r -a words <<<"$line" || true
        [ ${#words[@]} -eq 0 ] && continue
        case "${words[0]}" in
            below)
                for w in "${words[@]:1}"; do below[$w]=1; done
                continue
                ;;
            tolerate)
                if [ ${#words[@]} -ne 3 ]; then
                    echo "check_layers: $layers_name: 'tolerate' wants a file and an include: ${words[*]}" >&2
                    return 2
                fi
                tolerated["${words[1]} ${words[2]}"]=1
                tolerance_keys+=("${words[1]} ${words[2]}")
                continue
                ;;
        esac
        for w in "${words[@]}"; do
            if [ -n "${rank[$w]+x}" ]; then
                echo "check_layers: $layers_name names '$w' twice" >&2
                return 2
            fi
            rank[$w]=$n
        done
        layers+=("${words[*]}")
        n=$((n + 1))
    done <"$given"
    if [ ${#layers[@]} -eq 0 ]; then
        echo "check_layers: $layers_name names no module" >&2
        return 2
    fi
    local order
    order=$(printf '%s | ' "${layers[@]}")
    order=${order% | }

    local faults=0 tolerances=0
    fault() {
        echo "$1"
        faults=$((faults + 1))
    }
    # A fault the file tolerates is reported as such and does not count.
    upward() {
        local key="$1 $2"
        if [ -n "${tolerated[$key]+x}" ]; then
            echo "tolerated: $3"
            tolerance_used[$key]=1
            tolerances=$((tolerances + 1))
        else
            fault "$3"
        fi
    }

    local file rel dir own lineno text quote inc target top dep
    while IFS= read -r -d '' file; do
        rel=${file#"$root"/}
        dir=${rel%/*}
        own=${rel#"$tree"/}
        own=${own%%/*}
        if [ "$own" = "${rel#"$tree"/}" ] || [ -z "${rank[$own]+x}" ]; then
            fault "$rel: is in no module named in $layers_name"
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
            top=${target%%/*}
            # A library or system header: not a folder of the source root.
            [ "$top" = "$target" ] && continue
            [ -d "$root/$top" ] || continue
            if [ "$top" != "$tree" ]; then
                [ -n "${below[$top]+x}" ] && continue
                fault "$rel:$lineno: $own includes $inc; $tree/ never includes $top/ ($layers_name does not name it below)"
                continue
            fi
            dep=${target#"$tree"/}
            dep=${dep%%/*}
            if [ "$dep" = "${target#"$tree"/}" ] || [ -z "${rank[$dep]+x}" ]; then
                fault "$rel:$lineno: $own includes $inc, which is in no module named in $layers_name"
                continue
            fi
            [ "$dep" = "$own" ] && continue
            if [ "${rank[$dep]}" -gt "${rank[$own]}" ]; then
                upward "$rel" "$target" "$rel:$lineno: $own includes $inc, but $dep comes after $own in $layers_name (a lower module may not include a higher one)"
            elif [ "${rank[$dep]}" -eq "${rank[$own]}" ]; then
                upward "$rel" "$target" "$rel:$lineno: $own includes $inc, but $own and $dep stand side by side in $layers_name (neither includes the other)"
            fi
        done <"$file"
    done < <(find "$tree_dir" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

    local key
    for key in "${tolerance_keys[@]}"; do
        [ -n "${tolerance_used[$key]+x}" ] && continue
        fault "$layers_name: tolerates '$key', but no such include breaks the order any more; drop the line"
    done

    if [ "$faults" -gt 0 ]; then
        echo "check_layers: $faults include(s) under $tree/ break the layer order $order"
        return 1
    fi
    local note=""
    [ "$tolerances" -gt 0 ] && note=" ($tolerances tolerated, listed above)"
    echo "check_layers: every include under $tree/ keeps the layer order $order$note"
    return 0
}

worst=0
for layers_file in "$@"; do
    status=0
    check_tree "$layers_file" || status=$?
    [ "$status" -gt "$worst" ] && worst=$status
done
exit "$worst"
