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
rm -rf "$data"
for scene in loading selection wash final; do
    python3 scripts/strip.py "docs/screenshots/strip-$scene.png" build/strip/$scene-{1,2,3,4}.png
done
# The house-ad dialog in its test scene, fed by the cross-promotion service on a loopback port.
data=$(mktemp -d)
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
bash scripts/promo.sh start "$port" "$data/nginx" >/dev/null
trap 'bash scripts/promo.sh stop "$data/nginx"; rm -rf "$data"' EXIT
echo "{\"crossPromotionBase\": \"http://127.0.0.1:$port\", \"internet\": true}" > "$data/promo.json"
./build/default/carservice --headless --seed 5 --data-dir "$data/data" --content tests/fixtures/promo --scene Promo \
    --config "$data/promo.json" --script docs/screenshots-promo.script
