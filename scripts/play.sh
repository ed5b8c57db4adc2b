#!/usr/bin/env bash
# Sets up, builds and starts the game in a window. Extra arguments go to the game. It installs
# and builds only what the game needs: no test libraries.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh play
cmake --preset play -G Ninja >/dev/null
cmake --build --preset play
exec ./build/play/carservice "$@"
