#!/usr/bin/env bash
# Builds the game and makes its Debian package, build/busline_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh game
cd build
cpack -G DEB
ls -1 "$PWD"/busline_*.deb
