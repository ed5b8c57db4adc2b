#!/usr/bin/env bash
# Installs the Debian packages a command needs, if any is missing. With all of them present
# it does nothing. Where it cannot install (no apt, or neither root nor sudo) it names the
# packages to install and stops.
#   scripts/setup.sh play   what building and playing the game needs (scripts/play.sh)
#   scripts/setup.sh test   that, and what the tests, sanitizers, fuzzing, soak and the
#                           reference web service need (scripts/test.sh, .ci/run; the default)
set -euo pipefail
play=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libsdl2-image-dev
  libstb-dev                # stb_truetype, which sets the text (engine/backend/sdl/type_setter)
  libcurl4-openssl-dev nlohmann-json3-dev
  libpng-dev libjpeg62-turbo-dev
  libebur128-dev            # loudness in --check-sounds (engine/audio/check)
  xdg-utils                 # links out of the game open in the desktop's browser
)
test=(
  git                       # the install test clones the checkout
  libcpp-httplib-dev libgtest-dev libbenchmark-dev
  xvfb xauth desktop-file-utils appstream
  nginx                     # the cross-promotion reference deployment (scripts/promo.sh)
  clang libclang-rt-14-dev  # the fuzz harnesses (libFuzzer)
  time                      # peak memory in the soak
)
case "${1:-test}" in
  play) packages=("${play[@]}") ;;
  test) packages=("${play[@]}" "${test[@]}") ;;
  *) echo "usage: scripts/setup.sh [play|test]"; exit 2 ;;
esac

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "setup: this machine has no apt, so nothing was installed."
  echo "setup: install these packages (Debian names; your system's may differ), then run again:"
  echo "  ${packages[*]}"
  exit 1
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo_cmd=(sudo)
  else
    echo "setup: missing packages, and this user is neither root nor has sudo."
    echo "setup: as root, run:"
    echo "  apt-get install --no-install-recommends ${missing[*]}"
    exit 1
  fi
fi
echo "installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
