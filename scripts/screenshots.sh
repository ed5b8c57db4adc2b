#!/usr/bin/env bash
# Re-takes the screenshots in docs/screenshots/ with a headless run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset default --target carservice
data=$(mktemp -d)
./build/default/carservice --headless --seed 5 --data-dir "$data" --internet online --script docs/screenshots.script
rm -rf "$data"
data=$(mktemp -d)
./build/default/carservice --headless --seed 5 --data-dir "$data" --scene "6Interiors Repair" \
    --script docs/screenshots-repair.script
rm -rf "$data"
