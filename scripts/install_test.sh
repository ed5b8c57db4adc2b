#!/usr/bin/env bash
# The game as a family gets it: a clean clone is configured and built without the test
# libraries, installed into a scratch prefix, and the source is moved away; the installed
# game then plays the whole e2e road headless from another folder and takes a screenshot.
# usage: scripts/install_test.sh [WORK_DIR]     (default: a fresh temporary folder)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
work="${1:-$(mktemp -d)}"
mkdir -p "$work"
echo "install test in $work"

git clone --quiet --no-local "$repo" "$work/src"
# Warnings fail the test and sanitize builds; this one is the player's -O3 build, where
# GCC 12's optimiser reports overlaps and uninitialised strings that cannot happen.
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$work/build" ${CARSERVICE_JOBS:+-j "$CARSERVICE_JOBS"}
cmake --install "$work/build" --prefix "$work/prefix" >/dev/null

# The road, as the e2e tests play it: its pieces joined in the chain's order, by the
# test build's road_script.
[ -f "$repo/build/default/build.ninja" ] || (cd "$repo" && cmake --preset default -G Ninja >/dev/null)
cmake --build "$repo/build/default" --target road_script >/dev/null
(cd "$work/src" && "$repo/build/default/tests/road_script") > "$work/road.script"
mv "$work/src" "$work/src-moved"
mv "$work/build" "$work/build-moved"

mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
game="$work/prefix/bin/carservice"
"$game" --version
"$game" --check-content
"$game" --headless --script "$work/road.script" --data-dir "$work/data" --trace "$work/trace.jsonl" \
  --screenshot "$work/end.png"
test -s "$work/end.png" || { echo "install test: no screenshot"; exit 1; }
grep -q '"event":"scene"' "$work/trace.jsonl" || { echo "install test: no scene in the trace"; exit 1; }
for f in share/applications/com.plombwixo.carservice.desktop share/metainfo/com.plombwixo.carservice.metainfo.xml \
         share/icons/hicolor/256x256/apps/com.plombwixo.carservice.png share/carservice/content/fonts/DejaVuSans-Bold.ttf; do
  test -s "$work/prefix/$f" || { echo "install test: $f not installed"; exit 1; }
done
echo "install test: the installed game played the road from $work/elsewhere"
