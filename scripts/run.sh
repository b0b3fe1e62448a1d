#!/usr/bin/env bash
# Starts Recorte: as it is on Windows, under Wine elsewhere, in the folder RUN_DIR (where it
# writes BMP_tmp.bmp).
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe="$repo/build/win32/recorte.exe"
run_dir=${RUN_DIR:-$repo/build/run}
mkdir -p "$run_dir"
cd "$run_dir"

case "$(uname -s)" in
  MINGW* | MSYS* | CYGWIN*) exec "$exe" ;;
esac

if [ -z "${DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
make run: there is no display (DISPLAY is not set), so there is nowhere to show Recorte.
Run it from a graphical session, or give it a virtual display, for instance:
  Xvfb :50 -screen 0 1024x768x24 & DISPLAY=:50 make run
MSG
  exit 1
fi
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
echo "Recorte runs in $run_dir (BMP_tmp.bmp lands there); close it with its centre button."
exec wine "$exe"
