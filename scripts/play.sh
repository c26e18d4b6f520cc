#!/usr/bin/env bash
# Builds Busline if needed and starts the game: in a window when there is a display, otherwise
# the console demo. Extra arguments go to the game (busline --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh game
exec build/busline "$@"
