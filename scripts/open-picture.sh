#!/usr/bin/env bash
# Shows a picture that Recorte, under Wine, asks the shell to open: Wine's winebrowser hands it
# over as a file:// URL (or a path). It opens in the desktop's default program for BMP images
# where the session has one (through xdg-open), otherwise in mtPaint, which can edit the
# picture and save a copy.
#   scripts/open-picture.sh URL-OR-PATH
#   scripts/open-picture.sh --which     prints the program it would use: xdg-open or mtpaint
set -euo pipefail

# Only absolute PATH entries: nothing is ever started from the working folder.
clean=
IFS=: read -r -a entries <<<"${PATH:-/usr/bin:/bin}"
for dir in "${entries[@]}"; do
  case "$dir" in /*) clean=${clean:+$clean:}$dir ;; esac
done
export PATH=${clean:-/usr/bin:/bin}

# The desktop's default for BMP images, unless there is none or it is one of Wine's own
# associations (which would hand the picture back to Wine).
opener=mtpaint
if command -v xdg-mime >/dev/null && command -v xdg-open >/dev/null; then
  default=$(xdg-mime query default image/bmp 2>/dev/null || true)
  case "$default" in
    "" | wine-*) ;;
    *) opener=xdg-open ;;
  esac
fi

[ $# -eq 1 ] || { echo "usage: scripts/open-picture.sh URL-OR-PATH | --which" >&2; exit 2; }
if [ "$1" = --which ]; then
  echo "$opener"
  exit 0
fi
[ "$opener" = xdg-open ] && exec xdg-open "$1"

# mtPaint takes a path: the URL's percent escapes decoded. Its messages (theme warnings, and
# its farewell when a virtual display closes under it) stay out of the terminal.
path=$1
case "$path" in
  file://*)
    path=${path#file://}
    path=$(printf '%b' "${path//%/\\x}")
    ;;
esac
exec mtpaint "$path" >/dev/null 2>&1
