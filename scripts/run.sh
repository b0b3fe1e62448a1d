#!/usr/bin/env bash
# Starts Recorte: as it is on Windows, under Wine elsewhere, in the folder RUN_DIR (where it
# writes BMP_tmp.bmp).
# Under Wine it runs in a prefix of its own (RECORTE_PREFIX, default build/prefix), made on the
# first run, in which the shell opens BMP files in a program of this desktop (see
# scripts/open-picture.sh) and the click sound goes to the sound server, or nowhere when there is
# none.
# With a display (DISPLAY set) it runs there, as it is; a display that cannot be opened is an
# error. Without one it makes one: a private Xvfb with a window manager (openbox), shown through
# a VNC server (x11vnc, installed when missing) that listens on 127.0.0.1 only and asks for a
# password made up for this run; all of them end when Recorte does, or at Ctrl-C.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe="$repo/build/win32/recorte.exe"
run_dir=${RUN_DIR:-$repo/build/run}
mkdir -p "$run_dir"
cd "$run_dir"

case "$(uname -s)" in
  MINGW* | MSYS* | CYGWIN*) exec "$exe" ;;
esac

. "$repo/scripts/xdisplay.sh"
say() { printf 'make run: %s\n' "$*" >&2; }

export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${RECORTE_PREFIX:-$repo/build/prefix}
export WINEARCH=win32
# No Mono/Gecko installer dialogs; no desktop-integration helper writing menus and file
# associations into the user's desktop (an association of BMP files with Wine would send every
# picture round in a circle).
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

if [ -n "${DISPLAY:-}" ]; then
  xdpyinfo >/dev/null 2>&1 || {
    say "cannot open the display $DISPLAY (is an X server running there? unset DISPLAY for a virtual one)"
    exit 1
  }
fi
headless=
[ -n "${DISPLAY:-}" ] || headless=1

# What the run needs beyond the build: the VNC server without a display, the image program
# where the desktop has no default one; installed in one go.
needed=()
[ -z "$headless" ] || command -v x11vnc >/dev/null || needed+=(x11vnc)
if [ "$("$repo/scripts/open-picture.sh" --which)" = mtpaint ] && ! command -v mtpaint >/dev/null; then
  needed+=(mtpaint)
fi
if [ ${#needed[@]} -gt 0 ]; then
  [ -z "$headless" ] || say "there is no display here, so Recorte gets a virtual one shown through VNC (x11vnc)."
  say "installing ${needed[*]}"
  "$repo/scripts/deps.sh" "${needed[@]}" || {
    [ -z "$headless" ] || say "or start Recorte on a display of your own:  DISPLAY=:N make run"
    exit 1
  }
fi

state=$(mktemp -d "${TMPDIR:-/tmp}/recorte-run.XXXXXX")   # mode 700: only we read it
xvfb_pid=
wm_pid=
vnc_pid=
wine_started=

# Runs on every exit, also after a failure or Ctrl-C: lets Wine's own processes leave (the
# server ends a few seconds after the last program), then stops the VNC server, the window
# manager and the display (a picture still open on it closes with it).
cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  if [ -n "$wine_started" ] && [ -n "$headless" ]; then
    say "Recorte has ended; closing the virtual display and the VNC server."
    timeout 15 wineserver -w 2>/dev/null || true
  fi
  for pid in $vnc_pid $wm_pid $xvfb_pid; do
    stop_child "$pid"
  done
  rm -rf "$state"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# --- No display: a virtual one, reached through VNC ---------------------------------------------
if [ -n "$headless" ]; then
  # Only clients holding this run's cookie may use the display (an Xvfb without -auth would let
  # every local user in, around the VNC password): an authority file with one entry for any
  # host and display, written here because xauth is not always installed.
  export XAUTHORITY="$state/Xauthority"
  (umask 077 && python3 - "$XAUTHORITY" "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" <<'PY'
import struct, sys
field = lambda data: struct.pack(">H", len(data)) + data
with open(sys.argv[1], "wb") as f:  # family "wild", no address, no display number
    f.write(struct.pack(">H", 0xFFFF) + field(b"") + field(b"") + field(b"MIT-MAGIC-COOKIE-1")
            + field(bytes.fromhex(sys.argv[2])))
PY
  )

  # The first free display from :50 on (the test environments use :90 and up).
  start_xvfb 50 89 "$state/xvfb.log" -screen 0 1280x800x24 -nolisten tcp -auth "$XAUTHORITY" ||
    { say "could not start Xvfb on any display from :50 to :89"; exit 1; }
  # A window manager, as on a desktop: without one every hidden window would wait for it.
  start_openbox "$state/wm.log" || { say "openbox did not start on $DISPLAY"; exit 1; }

  # A password for this run only. It goes to x11vnc in a file that it deletes once read, so it
  # is never on a command line; the VNC protocol uses its first 8 characters.
  password=$(head -c 512 /dev/urandom | tr -dc 'A-Za-z0-9' | cut -c 1-8)
  (umask 077 && printf '%s\n' "$password" >"$state/password")

  # Loopback only (and no IPv6 listener); stays up across viewer connections; no rc file read;
  # the port is the first free one from 5900 + display number. (HTTP and mDNS are off by default.)
  x11vnc -display "$DISPLAY" -localhost -noipv6 -forever -shared \
    -passwdfile "rm:$state/password" -autoport $((5900 + ${DISPLAY#:})) \
    -norc -quiet >"$state/x11vnc.out" 2>"$state/x11vnc.log" &
  vnc_pid=$!
  port=
  for _ in $(seq 200); do
    port=$(sed -n 's/^PORT=\([0-9]*\)$/\1/p' "$state/x11vnc.out")
    [ -n "$port" ] && break
    if ! kill -0 "$vnc_pid" 2>/dev/null; then
      say "x11vnc did not start:"
      sed 's/^/  /' "$state/x11vnc.log" >&2
      exit 1
    fi
    sleep 0.05
  done
  [ -n "$port" ] || { say "x11vnc gave no port within 10 s"; exit 1; }
fi

# --- The prefix -----------------------------------------------------------------------------------
# The sound server: PulseAudio or PipeWire's PulseAudio service where one answers, else ALSA
# where there is a sound card or an ALSA set-up of the user's own, else no sound at all (ALSA
# with neither would print a screenful of errors at the first click).
sound_driver() {
  local socket=${PULSE_SERVER:-${XDG_RUNTIME_DIR:-/run/user/$(id -u)}/pulse/native}
  socket=${socket#unix:}
  if [ -S "$socket" ]; then
    echo pulse
  elif grep -q '^ *[0-9]' /proc/asound/cards 2>/dev/null || [ -e "${HOME:-/nonexistent}/.asoundrc" ] ||
    [ -e /etc/asound.conf ]; then
    echo alsa
  else
    echo ""
  fi
}

# Settings made on every run, as this display and desktop need them: windows are managed when a
# window manager runs (unmanaged otherwise, so that no hide waits for one), the sound driver,
# and BMP files opened through winebrowser with scripts/open-picture.sh.
managed=N
window_manager_running && managed=Y
reg="$state/run.reg"
{
  printf 'REGEDIT4\n\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Managed"="%s"\n\n' "$managed"
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\n"Audio"="%s"\n\n' "$(sound_driver)"
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineBrowser]\n"Browsers"="%s"\n\n' "$repo/scripts/open-picture.sh"
  cat <<'REG'
[HKEY_CLASSES_ROOT\.bmp]
@="Recorte.Picture"

[HKEY_CLASSES_ROOT\Recorte.Picture\shell\open\command]
@="\"C:\\windows\\system32\\winebrowser.exe\" \"%1\""
REG
} >"$reg"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  say "setting up Wine for Recorte in $WINEPREFIX (the first time only, about 20 s)"
fi
mkdir -p "$WINEPREFIX"
wine_started=1
wine regedit /S "Z:${reg//\//\\}" >"$state/regedit.log" 2>&1 || {
  say "the Wine prefix $WINEPREFIX could not be set up:"
  sed 's/^/  /' "$state/regedit.log" >&2
  exit 1
}

if [ -n "$headless" ]; then
  cat <<MSG
There is no display here, so Recorte runs on a virtual one ($DISPLAY, 1280 x 800).
To see and use it, connect a VNC viewer to

    127.0.0.1:$port      password: $password

  on this machine:      vncviewer 127.0.0.1::$port
  from another one:     ssh -L $port:127.0.0.1:$port ${HOSTNAME:-this-machine}
                        then the same viewer command there

The VNC server listens on this machine's loopback only and ends with Recorte (or at Ctrl-C).
MSG
fi
echo "Recorte runs in $run_dir (BMP_tmp.bmp lands there); close it with its centre button."

status=0
wine "$exe" || status=$?
exit "$status"
