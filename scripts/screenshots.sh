#!/usr/bin/env bash
# Re-takes the screenshots in docs/screenshots/ with a headless run.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset default -j 3 --target carservice road_script
# One run along the chain from app start, the rim station on: docs/shots/ holds a piece for
# each scene with pictures, every other scene (and the second car's lap) plays its road
# piece. The motion strips are four frames 0.25 s apart per scene, laid side by side.
mkdir -p build/strip
data=$(mktemp -d)
echo '{"rimStation": true}' > "$data/rims.json"
./build/default/tests/road_script --pieces docs/shots --pieces tests/e2e/road --on rimStation > "$data/shots.script"
./build/default/carservice --headless --seed 5 --data-dir "$data" --internet online --config "$data/rims.json" \
    --script "$data/shots.script"
for scene in loading selection wash final; do
    python3 scripts/strip.py "docs/screenshots/strip-$scene.png" build/strip/$scene-{1,2,3,4}.png
done
# The same run on a 4:3 tablet and a 2.2:1 phone, for the README's rows of other shapes: the
# menu, the wash bay and the showcase at each.
for shape in 4x3:960x720 22x10:1584x720; do
    name=${shape%%:*} size=${shape#*:}
    out=$(mktemp -d)
    sed -e "s|docs/screenshots/|$out/|" -e "s|build/strip/|$out/strip-|" "$data/shots.script" > "$out/shots.script"
    ./build/default/carservice --headless --seed 5 --data-dir "$out/data" --internet online --config "$data/rims.json" \
        --size "$size" --script "$out/shots.script"
    for picture in menu wash-rinse final-shine; do cp "$out/$picture.png" "docs/screenshots/$name-$picture.png"; done
    rm -rf "$out"
done
rm -rf "$data"
# The house-ad dialog in its test scene, fed by the cross-promotion service on a loopback port.
data=$(mktemp -d)
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
bash scripts/promo.sh start "$port" "$data/nginx" >/dev/null
trap 'bash scripts/promo.sh stop "$data/nginx"; rm -rf "$data"' EXIT
echo "{\"crossPromotionBase\": \"http://127.0.0.1:$port\", \"internet\": true}" > "$data/promo.json"
./build/default/carservice --headless --seed 5 --data-dir "$data/data" --content tests/fixtures/promo --scene Promo \
    --config "$data/promo.json" --script docs/screenshots-promo.script
