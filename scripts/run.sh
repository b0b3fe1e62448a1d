#!/usr/bin/env bash
# Starts Recorte: as it is on Windows, under Wine elsewhere, in the folder RUN_DIR (where it
# writes BMP_tmp.bmp).
# Without a display (DISPLAY unset) it makes one: a private Xvfb, shown through a VNC server
# (x11vnc, installed when missing) that listens on 127.0.0.1 only and asks for a password made
# up for this run; both end when Recorte does, or at Ctrl-C.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe="$repo/build/win32/recorte.exe"
run_dir=${RUN_DIR:-$repo/build/run}
mkdir -p "$run_dir"
cd "$run_dir"

case "$(uname -s)" in
  MINGW* | MSYS* | CYGWIN*) exec "$exe" ;;
esac

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

if [ -n "${DISPLAY:-}" ]; then
  echo "Recorte runs in $run_dir (BMP_tmp.bmp lands there); close it with its centre button."
  exec wine "$exe"
fi

# --- No display: a virtual one, reached through VNC ---------------------------------------------
say() { printf 'make run: %s\n' "$*" >&2; }

# x11vnc, installed when missing.
if ! command -v x11vnc >/dev/null; then
  say "there is no display here, so Recorte gets a virtual one shown through VNC (x11vnc)."
  "$repo/scripts/deps.sh" x11vnc || {
    say "or start Recorte on a display of your own:  DISPLAY=:N make run"
    exit 1
  }
fi

state=$(mktemp -d "${TMPDIR:-/tmp}/recorte-run.XXXXXX")   # mode 700: only we read it
xvfb_pid=
vnc_pid=
wine_started=

# Runs on every exit, also after a failure or Ctrl-C: lets Wine's own processes leave the
# display (the server ends a few seconds after the last program), then stops the VNC server and
# the display.
cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  if [ -n "$wine_started" ]; then
    say "Recorte has ended; closing the virtual display and the VNC server."
    timeout 15 wineserver -w 2>/dev/null || true
  fi
  for pid in $vnc_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$state"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Only clients holding this run's cookie may use the display (an Xvfb without -auth would let
# every local user in, around the VNC password): an authority file with one entry for any host
# and display, written here because xauth is not always installed.
export XAUTHORITY="$state/Xauthority"
(umask 077 && python3 - "$XAUTHORITY" "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" <<'PY'
import struct, sys
field = lambda data: struct.pack(">H", len(data)) + data
with open(sys.argv[1], "wb") as f:  # family "wild", no address, no display number
    f.write(struct.pack(">H", 0xFFFF) + field(b"") + field(b"") + field(b"MIT-MAGIC-COOKIE-1")
            + field(bytes.fromhex(sys.argv[2])))
PY
)

# The first free display from :50 on (the test environments use :90 and up); it is ours once
# its lock file names our Xvfb.
for n in $(seq 50 89); do
  if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then
    continue
  fi
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp -auth "$XAUTHORITY" >"$state/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 200); do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$xvfb_pid" ] &&
      DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
      export DISPLAY=":$n"
      break 2
    fi
    sleep 0.05
  done
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
done
[ -n "${DISPLAY:-}" ] || { say "could not start Xvfb on any display from :50 to :89"; exit 1; }

# A password for this run only. It goes to x11vnc in a file that it deletes once read, so it is
# never on a command line; the VNC protocol uses its first 8 characters.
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

cat <<MSG
There is no display here, so Recorte runs on a virtual one ($DISPLAY, 1280 x 800).
To see and use it, connect a VNC viewer to

    127.0.0.1:$port      password: $password

  on this machine:      vncviewer 127.0.0.1::$port
  from another one:     ssh -L $port:127.0.0.1:$port ${HOSTNAME:-this-machine}
                        then the same viewer command there

The VNC server listens on this machine's loopback only and ends with Recorte (or at Ctrl-C).
Recorte runs in $run_dir (BMP_tmp.bmp lands there); close it with its centre button.
MSG

status=0
wine_started=1
wine "$exe" || status=$?
exit "$status"
