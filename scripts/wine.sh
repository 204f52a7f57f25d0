#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs build-win32/knoddel.exe ARGS... under wine, in the project's own wine prefix
# (build-win32/wine-prefix, made on first use), and returns the game's exit status.
#
#   KNODDEL_WINE_TIMEOUT=S   end the game after S seconds (default 120)
#   KNODDEL_WINE_AUDIO=none  run as on a machine without any sound device
#
# The prefix's wineserver lives only as long as its programs: nothing is left
# running when the game has ended.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=${KNODDEL_WINE_EXE:-$root/build-win32/knoddel.exe}
export WINEPREFIX=${KNODDEL_WINE_PREFIX:-$root/build-win32/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No installers for .NET and the HTML engine: the game needs neither.
overrides="mscoree,mshtml="
if [ "${KNODDEL_WINE_AUDIO:-}" = none ]; then overrides="$overrides;winealsa.drv,winepulse.drv,wineoss.drv=d"; fi
export WINEDLLOVERRIDES=$overrides

if [ ! -f "$exe" ]; then
  echo "wine.sh: $exe is missing; build it with scripts/build-win32.sh" >&2
  exit 127
fi

# The first run makes the prefix, once, also when several runs start together.
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.knoddel-ready" ]; then
    timeout 120 wineboot --init >/dev/null 2>&1
    # Closing a window costs two seconds when the window manager part is on, and
    # DirectDraw draws through GL (on a processor without a graphics card) unless told.
    timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    timeout 60 wine reg add 'HKCU\Software\Wine\Direct3D' /v renderer /d gdi /f >/dev/null 2>&1
    timeout 60 wineserver -w
    touch "$WINEPREFIX/.knoddel-ready"
  fi
) 9>"$WINEPREFIX.lock"

# A server that ends with its last program; a running one is used as it is.
wineserver -p0 2>/dev/null || true
status=0
timeout --kill-after=5 "${KNODDEL_WINE_TIMEOUT:-120}" wine "$exe" "$@" || status=$?
timeout 30 wineserver -w || true
exit $status
