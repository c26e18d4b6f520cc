#!/usr/bin/env bash
# Builds Busline with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh ci
ctest --preset ci -j"$(nproc)"
