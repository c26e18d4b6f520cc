#!/usr/bin/env bash
# Builds Busline if needed and starts the game: in a window when there is a display, otherwise
# city level 1 played from the start-up on the autopilot and drawn offscreen, a line for each
# thing that happens, with pictures of its moments in a folder it names at the end.
# Extra arguments go to the game (busline --help lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh game
# The README's command asks for no internet lock; a headless run has none anyway.
if { [ $# -eq 0 ] || [ "$*" = "--no-internet-lock" ]; } && [ -z "${DISPLAY:-}" ] &&
   [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
  exec build/busline --first-run --no-internet-lock
fi
exec build/busline "$@"
