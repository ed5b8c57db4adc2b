#!/usr/bin/env bash
# Sets up, builds and runs every test. Usage: scripts/test.sh [preset]   (default or sanitize)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
bash scripts/setup.sh test
# Tests run CTEST_PARALLEL_LEVEL at once, by default one per core.
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
# CI sets CARSERVICE_WERROR=ON so that a new compiler warning fails the build.
cmake --preset "$preset" -G Ninja -DCMAKE_COMPILE_WARNING_AS_ERROR="${CARSERVICE_WERROR:-OFF}" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
