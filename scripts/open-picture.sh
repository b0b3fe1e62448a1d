#!/bin/bash
# Shows a picture that Recorte, under Wine, asks the shell to open: Wine starts this script (the
# prefix's open command for BMP files, see scripts/run.sh) with the file's Windows path. It
# opens in the desktop's default program for BMP images where the session has one (through
# xdg-open), otherwise in mtPaint, which can edit the picture and save a copy.
#   scripts/open-picture.sh FILE     a Windows path (C:\..., Z:\...), a file:// URL or a Unix path
#   scripts/open-picture.sh --which  prints the program it would use: xdg-open or mtpaint
set -euo pipefail

# Only absolute PATH entries: nothing is ever started from the working folder. (Its own copy of
# scripts/safe-path.sh: Wine starts it through a link in the prefix, away from that file.)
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

[ $# -eq 1 ] || { echo "usage: scripts/open-picture.sh FILE | --which" >&2; exit 2; }
if [ "$1" = --which ]; then
  echo "$opener"
  exit 0
fi

# Prints TEXT with each %XX (two hex digits) replaced by its byte; anything else, a lone % as
# well, stays as it is.
decode_percent() {
  local rest=$1 out= byte LC_ALL=C
  while [[ $rest =~ ^([^%]*)%(.*)$ ]]; do
    out+=${BASH_REMATCH[1]}
    rest=${BASH_REMATCH[2]}
    if [[ $rest =~ ^([0-9A-Fa-f]{2})(.*)$ ]] && [ "${BASH_REMATCH[1]}" != 00 ]; then
      printf -v byte "\\x${BASH_REMATCH[1]}"
      out+=$byte
      rest=${BASH_REMATCH[2]}
    else
      out+=%
    fi
  done
  printf '%s' "$out$rest"
}

# The file as a Unix path, taken apart exactly once: a Windows path through the prefix's drive
# links (Z: is the root), a file:// URL with its percent escapes decoded (and nothing else: a
# backslash stays a backslash), a Unix path as it is.
path=$1
case "$path" in
  [A-Za-z]:\\*)
    letter=${path:0:1}
    drive="${WINEPREFIX:-$HOME/.wine}/dosdevices/${letter,,}:"
    root=$(cd -P "$drive" 2>/dev/null && pwd) || { echo "open-picture: no drive ${path:0:2} in the prefix" >&2; exit 1; }
    rest=${path:2}
    path=${root%/}${rest//\\//}
    ;;
  file://*)
    path=${path#file://}
    path=${path#localhost}
    path=$(decode_percent "$path")
    ;;
  /*) ;;
  *) path=$PWD/$path ;;
esac
# On make run's own virtual display (RECORTE_VIRTUAL_DISPLAY, set by scripts/run.sh) the
# program's messages stay out of the terminal, as mtPaint's below: that display closes under it.
if [ "$opener" = xdg-open ]; then
  [ -z "${RECORTE_VIRTUAL_DISPLAY:-}" ] || exec xdg-open "$path" >/dev/null 2>&1
  exec xdg-open "$path"
fi

# mtPaint's messages (theme warnings, and its farewell when a virtual display closes under it)
# stay out of the terminal.
exec mtpaint "$path" >/dev/null 2>&1
