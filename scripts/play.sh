#!/usr/bin/env bash
# Builds Busline if needed and starts the game; extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh game
exec build/busline "$@"
