#!/usr/bin/env bash
# Installs the build into a temporary root, as the package lays it out, and checks the installed
# game from a folder of its own: it finds its own content, prints its version, opens its window
# from its own module, and its desktop entry, metadata and manual page pass the desktop's own
# checks where those tools are installed.
# With --deb it checks busline_VERSION_ARCH.deb instead, unpacked with dpkg-deb, and lintian.
#   check-install.sh BUILD_DIR VERSION [--deb]
set -euo pipefail
build="$1" version="$2" mode="${3:-}"
root="$(mktemp -d "${TMPDIR:-/tmp}/busline-install-XXXXXX")"
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$mode" = "--deb" ]; then
  (cd "$build" && cpack -G DEB -B "$root/deb" >/dev/null) || fail "cpack -G DEB"
  deb="$(ls "$root"/deb/busline_"${version}"_*.deb 2>/dev/null | head -1)"
  [ -n "$deb" ] || fail "no busline_${version}_ARCH.deb: $(ls "$root/deb")"
  echo "package: $(basename "$deb")"
  info="$(dpkg-deb -f "$deb" Section Depends)"
  grep -qx "Section: games" <<<"$info" || fail "section: $info"
  grep -q "libsdl2" <<<"$info" || fail "dependencies not computed from the binary: $info"
  dpkg-deb -x "$deb" "$root/unpacked"
  usr="$root/unpacked/usr"
  if command -v lintian >/dev/null; then
    # Errors fail the check; warnings are shown.
    lintian --tag-display-limit 0 "$deb" | tee "$root/lintian.txt" || true
    ! grep -q "^E:" "$root/lintian.txt" || fail "lintian reports errors"
  fi
else
  DESTDIR="$root/unpacked" cmake --install "$build" --prefix /usr >/dev/null
  usr="$root/unpacked/usr"
fi

game="$usr/games/busline"
[ -x "$game" ] || fail "no executable at usr/games/busline"
mkdir "$root/elsewhere"
cd "$root/elsewhere"
got="$("$game" --version)"
[ "$got" = "busline $version" ] || fail "--version printed '$got', not 'busline $version'"
# Its own content, not the source tree's: BUSLINE_CONTENT is cleared, the build folder is away.
out="$(env -u BUSLINE_CONTENT "$game" --headless --save :memory: --autoplay city 0)" ||
  fail "the installed game's city autoplay failed: $(tail -5 <<<"$out")"
grep -q "completed: coins" <<<"$out" || fail "no completion: $(tail -5 <<<"$out")"
# The window's module is the installed one, found from the executable's own folder.
[ -s "$usr/lib/games/busline/busline-desktop.so" ] || fail "no window module in usr/lib/games/busline"
# WINDOW_PRELOAD: the leak-checked build's library keeper, as its other window runs have it.
out="$(env ${WINDOW_PRELOAD:+LD_PRELOAD="$WINDOW_PRELOAD"} SDL_VIDEODRIVER=offscreen \
         SDL_AUDIODRIVER=dummy "$game" --save :memory: --scene MainMenu \
         --windowed 320x240 --report-frames 1 2>&1)" ||
  fail "the installed game's window did not open: $(tail -5 <<<"$out")"
grep -q "frames at 320x240" <<<"$out" || fail "no frame report from the window: $(tail -5 <<<"$out")"
# A content folder that is asked for but holds no build list is named, with exit code 1.
mkdir "$root/empty"
if msg="$("$game" --headless --content "$root/empty" 2>&1)"; then fail "an empty --content ran"; fi
grep -qF "$root/empty (no build.json)" <<<"$msg" || fail "the folder looked in is not named: $msg"
for f in applications/busline.desktop icons/hicolor/48x48/apps/busline.png \
         icons/hicolor/128x128/apps/busline.png icons/hicolor/256x256/apps/busline.png \
         icons/hicolor/scalable/apps/busline.svg metainfo/org.busline.Busline.metainfo.xml \
         man/man6/busline.6.gz doc/busline/copyright doc/busline/player-guide.md \
         games/busline/build.json; do
  [ -s "$usr/share/$f" ] || fail "nothing installed at usr/share/$f"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$usr/share/applications/busline.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$usr/share/metainfo/org.busline.Busline.metainfo.xml" ||
    fail "appstreamcli validate"
fi
if command -v man >/dev/null; then
  page="$(MANWIDTH=80 man -l "$usr/share/man/man6/busline.6.gz" 2>&1)"
  grep -q -- "--autoplay" <<<"$page" || fail "the manual page does not render: $page"
fi
echo "installed game passes: version $version, city level 1 on its own content, its own window module"
