#!/usr/bin/env bash
# Builds Busline if needed and starts the game: in a window when there is a display, otherwise
# city level 1 played from the main menu on the autopilot, a line for each thing that happens.
# Extra arguments go to the game (busline --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh game
# The README's command asks for no internet lock; a headless run has none anyway.
if { [ $# -eq 0 ] || [ "$*" = "--no-internet-lock" ]; } && [ -z "${DISPLAY:-}" ] &&
   [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  echo "busline: no display: city level 1 on the autopilot (in a window: scripts/play.sh with a display)"
  exec build/busline --headless --save :memory: --autoplay city 0
fi
exec build/busline "$@"
