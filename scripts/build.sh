#!/usr/bin/env bash
# Installs what the build needs and builds Busline with the given CMake preset (the game alone by default).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-game}"
bash scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
