#!/usr/bin/env bash
# The game as a family gets it: a clean clone is configured and built without the test
# libraries, installed into a scratch prefix whose name has a space, and the source is moved
# away; the installed game then plays the whole e2e road headless from another folder and
# takes a screenshot, its launcher starts it by the path it names (the prefix is not on
# PATH), and the uninstall takes back every file and folder the install put.
# usage: scripts/install_test.sh [WORK_DIR]     (default: a fresh temporary folder, removed at the end)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -ge 1 ]; then
  work="$1"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"
echo "install test in $work"
fail() { echo "install test: $*"; exit 1; }

git clone --quiet --no-local "$repo" "$work/src"
prefix="$work/pre fix"
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build "$work/build" ${CARSERVICE_JOBS:+-j "$CARSERVICE_JOBS"}
cmake --install "$work/build" >/dev/null

# The road, as the e2e tests play it: its pieces joined in the chain's order, by the
# test build's road_script, with the road's own settings (the grown-ups' check off).
[ -f "$repo/build/default/build.ninja" ] || (cd "$repo" && cmake --preset default -G Ninja >/dev/null)
cmake --build "$repo/build/default" --target road_script >/dev/null
(cd "$work/src" && "$repo/build/default/tests/road_script") > "$work/road.script"
cp "$work/src/tests/e2e/road/settings.json" "$work/road-settings.json"
mv "$work/src" "$work/src-moved"
mv "$work/build" "$work/build-moved"

mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
game="$prefix/bin/carservice"
"$game" --version
"$game" --check-content
"$game" --headless --script "$work/road.script" --config "$work/road-settings.json" --data-dir "$work/data" \
  --trace "$work/trace.jsonl" --screenshot "$work/end.png"
test -s "$work/end.png" || fail "no screenshot"
grep -q '"event":"scene"' "$work/trace.jsonl" || fail "no scene in the trace"
test -s "$work/data/carservice.log" || fail "no log file in the data folder"
share="$prefix/share"
for f in applications/com.plombwixo.carservice.desktop metainfo/com.plombwixo.carservice.metainfo.xml \
         icons/hicolor/256x256/apps/com.plombwixo.carservice.png icons/hicolor/scalable/apps/com.plombwixo.carservice.svg \
         carservice/content/fonts/DejaVuSans-Bold.ttf; do
  test -s "$share/$f" || fail "$f not installed"
done

# The launcher: valid, pairs with the window's class, and starts the game by its full path.
entry="$share/applications/com.plombwixo.carservice.desktop"
desktop-file-validate "$entry" || fail "the installed desktop entry is not valid"
grep -qx 'StartupWMClass=com.plombwixo.carservice' "$entry" || fail "no StartupWMClass matching the window's class"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
launch=$(printf '%s' "$exec_line" | sed -e 's/^"\(.*\)"$/\1/' -e 's/\\\(["`$]\)/\1/g' -e 's/%%/%/g')
test "$launch" = "$game" || fail "the launcher starts '$launch', not the installed $game"
version=$(env PATH=/usr/bin:/bin "$launch" --version) || fail "the launcher's command does not start"
echo "launcher: $exec_line -> $version"

# Uninstall: every file and every folder the install made goes; nothing else is touched.
mv "$work/src-moved" "$work/src"
mv "$work/build-moved" "$work/build"
echo keep > "$share/applications/other.desktop"
cmake --build "$work/build" --target uninstall >/dev/null
left=$(cd "$prefix" && find . -mindepth 1 ! -path ./share ! -path ./share/applications ! -path ./share/applications/other.desktop \
  ! -path ./bin ! -path ./share/metainfo ! -path ./share/icons ! -path ./share/icons/hicolor | sort)
test -z "$left" || fail "the uninstall left: $left"
test -s "$share/applications/other.desktop" || fail "the uninstall removed a file it did not install"
echo "install test: the installed game played the road from $work/elsewhere, and uninstalled cleanly"
