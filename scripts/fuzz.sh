#!/usr/bin/env bash
# Fuzzes every target of the debug build in turn, each for SECONDS (default 1800) on all cores,
# from its seeds and a corpus folder of its own under FOLDER (default ~/fuzz), which keeps new
# finds from one run to the next. A finding is kept as crash-* (or timeout-*, oom-*) in the
# target's folder and the run goes on; the end prints each target's executions and findings.
# Build first: cmake --preset debug && cmake --build --preset debug
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1800}
folder=${2:-$HOME/fuzz}
build="build-debug/fuzz"
targets=(fuzz_scene_file fuzz_script_line fuzz_scenario_script fuzz_save_file fuzz_model_file
         fuzz_sound_file fuzz_settings)
declare -A seeds=(
  [fuzz_scene_file]="content/scenes content/resources tests/fixtures/scenes"
  [fuzz_script_line]="$build/seeds/line"
  [fuzz_scenario_script]="tests/scenarios tests/autoplay $build/seeds/script"
  [fuzz_save_file]="fuzz/seeds/save"
  [fuzz_model_file]="content/models"
  [fuzz_sound_file]="content/sounds"
  [fuzz_settings]="$build/seeds/settings"
)
for target in "${targets[@]}"; do
  [[ -x $build/$target ]] || { echo "no $build/$target: build the debug preset first" >&2; exit 1; }
done
for target in "${targets[@]}"; do
  out=$folder/$target
  mkdir -p "$out/corpus"
  echo "fuzzing $target for $seconds s"
  # shellcheck disable=SC2086  # the seed folders are words
  "$build/$target" -fork="$(nproc)" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -artifact_prefix="$out/" \
    "$out/corpus" ${seeds[$target]} >"$out/log" 2>&1 || true
done
echo "target: executions, findings (in FOLDER/target/)"
for target in "${targets[@]}"; do
  out=$folder/$target
  # Fork mode's progress lines start "#<executions>:"; the last one is the total.
  runs=$(grep -oE '^#[0-9]+' "$out/log" | tail -1 | tr -d '#')
  findings=$(find "$out" -maxdepth 1 \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  echo "$target: ${runs:-0}, $findings"
done
