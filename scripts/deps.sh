#!/bin/bash
# Installs the Debian packages Recorte needs to build, run and test, when any is missing:
# with apt-get as root, through sudo otherwise; without either it prints the command to run.
# With package names as arguments, it installs those instead (the other scripts' extra tools);
# with --test, the default ones and those only the tests need.
set -euo pipefail

# Tools only from absolute PATH entries.
[[ ${BASH_SOURCE[0]} == */* ]] && here=${BASH_SOURCE[0]%/*} || here=.
. "$here/safe-path.sh"

default_packages=(
  make cmake python3
  g++-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686  # the Windows build
  libz-mingw-w64-dev                                                    # its PNG compression
  wine wine32:i386                                                      # running it on Linux
  libxi6:i386                  # Wine holds the pointer it moves (the arrow keys of a drag) through XInput2
  xvfb xdotool x11-utils x11-apps imagemagick libx11-dev                # the test display
  openbox                                                               # a window manager for the tests
  g++ googletest libgtest-dev zlib1g-dev clang-tidy clang-format        # native tests, lint
  python3-gi gir1.2-gtk-3.0    # the clipboard's keeper after Recorte ends (scripts/clipboard-keeper.py)
)
# What only the tests need: the tools `make run` installs when it needs them (the VNC server
# of a run without a display, the image program where a desktop has none), a real VNC client
# to drive such a run, the desktop tools through which a test gives a desktop a default image
# program, the X clipboard's reader, the image loaders through which a test opens the pictures
# as other programs do (Pillow, GTK's gdk-pixbuf; ImageMagick is above), and a display of
# several monitors for Wine, a real browser and GTK to paste the clipboard's picture into, and
# strace to hold the snapshot's write while a paste comes.
test_packages=(
  x11vnc mtpaint
  xtightvncviewer
  xdg-utils file
  xclip
  python3-pil python3-gi gir1.2-gdkpixbuf-2.0
  xserver-xephyr libxinerama1:i386
  libasound2                   # a test plays a sound through the test environment's ALSA set-up
  stress-ng                    # the CPU hogs of `make stress-test` (taskset is in util-linux)
  chromium strace
)
if [ "${1:-}" = --test ]; then
  packages=("${default_packages[@]}" "${test_packages[@]}")
elif [ $# -gt 0 ]; then
  packages=("$@")
else
  packages=("${default_packages[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
else
  echo "Recorte needs these Debian packages. As root, run:" >&2
  echo "  dpkg --add-architecture i386 && apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
