#!/usr/bin/env bash
# The executable loads only what a headless run uses: Bullet, SQLite and the C and C++
# runtimes. The window's libraries come with its module and libcurl with the first HTTPS
# request; a library that slips back into the executable's own list fails here, by name. An
# executable without its module says so when asked for a window.
#   check-libraries.sh BUSLINE CONTENT_DIR
set -euo pipefail
game="$1" content="$2"
allowed='^(linux-vdso|ld-linux-x86-64|libc|libm|libgcc_s|libstdc\+\+|libpthread|libdl|librt|libresolv|libBullet[A-Za-z]+|libLinearMath|libsqlite3)\.so'
loaded="$(ldd "$game" | awk '{print $1}' | xargs -n1 basename)"
extra="$(grep -Ev "$allowed" <<<"$loaded" || true)"
if [ -n "$extra" ]; then
  echo "FAIL: $game loads libraries a headless run does not use: $(tr '\n' ' ' <<<"$extra")" >&2
  echo "(load them where they are used: the window's module, or when first needed)" >&2
  exit 1
fi

alone="$(mktemp -d "${TMPDIR:-/tmp}/busline-alone-XXXXXX")"
trap 'rm -rf "$alone"' EXIT
cp "$game" "$alone/busline"
if msg="$(SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$alone/busline" --content "$content" \
            --save :memory: --windowed 320x240 --report-frames 1 2>&1)"; then
  echo "FAIL: a window opened without its module" >&2
  exit 1
fi
grep -qF "the window's module is missing (looked for $alone/busline-desktop.so, " <<<"$msg" || {
  echo "FAIL: a missing module is not named: $msg" >&2
  exit 1
}
echo "$(wc -l <<<"$loaded") libraries, each one a headless run uses; a missing module is named"
