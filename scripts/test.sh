#!/usr/bin/env bash
# Builds Busline with warnings as errors and runs every test; then builds it again with clang's
# address and undefined-behaviour sanitizers and the fuzz targets, and runs the unit, scenario,
# kill and fuzz tests on that build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh ci
ctest --preset ci -j"$(nproc)"
bash scripts/build.sh debug
# The autoplay and window runs play whole levels, which the sanitizers slow several times over;
# the optimised build has played them above, as it has run the lint, content and layer checks,
# which do not depend on the build.
ctest --preset debug -j"$(nproc)" -E '^(autoplay|desktop|lint|content|layers)\.'
