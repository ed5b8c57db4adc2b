#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default -G Ninja >/dev/null
cmake --build --preset default --target carservice
exec ./build/default/carservice "$@"
