#!/usr/bin/env bash
# Installs what the build needs and builds Busline with the given CMake preset (the game alone by default).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-game}"
bash scripts/install-deps.sh
# A rebuild of what has not changed, in this tree or another clone, comes from the compiler cache.
if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j"$(nproc)"
