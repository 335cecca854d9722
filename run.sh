#!/usr/bin/env bash
# Sets everything up, builds the release game and starts it. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target gloamride
exec ./build/release/gloamride "$@"
