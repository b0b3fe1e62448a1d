# Private X displays for the scripts that run Recorte (scripts/run.sh, scripts/testenv.sh),
# sourced by them: a virtual display on the first free number of a range, and a window manager
# on it. Both leave the process id in a variable the caller stops at its end.
#
# RECORTE_DISPLAYS=FIRST-LAST moves the display numbers every caller searches (make run: :50 to
# :89; the test environments, their monitors' Xephyr and the tests' VNC viewer: :90 to :189 and
# :190 to :289), for instance RECORTE_DISPLAYS=300-399 beside another checkout or user; each
# caller takes the first free number of that range. A number is taken while its lock file or
# socket exists or its server will not start there.

# Sets display_first and display_last to the range of RECORTE_DISPLAYS, or to DEFAULT_FIRST and
# DEFAULT_LAST when it is unset or empty; returns 1 with one line for a value that is no range.
#   display_range DEFAULT_FIRST DEFAULT_LAST
display_range() {
  local range=${RECORTE_DISPLAYS:-$1-$2}
  if [[ $range =~ ^([0-9]{1,5})-([0-9]{1,5})$ ]] && ((10#${BASH_REMATCH[1]} <= 10#${BASH_REMATCH[2]})); then
    display_first=$((10#${BASH_REMATCH[1]}))
    display_last=$((10#${BASH_REMATCH[2]}))
    return 0
  fi
  printf 'RECORTE_DISPLAYS must be FIRST-LAST, two display numbers (for instance 300-399), not "%s"\n' \
    "$range" >&2
  return 1
}

# Starts the X server SERVER (Xvfb, Xephyr) on the first free display from :FIRST to :LAST,
# passing it ARGS, its output going to LOG; a number is ours once its lock file names our server
# and a client gets in. Exports DISPLAY and sets server_pid; returns 1 when no number of the range
# could be started. The server runs in a session of its own, out of reach of the terminal's
# Ctrl-C, so that it outlives its clients until the caller stops it (a client whose display
# vanished first would print that in the terminal).
# It never resets (-noreset): an X server resets when its last client leaves, and a client that
# connects while it does is turned away ("unable to open display"); the client that checked the
# server leaves just before the caller's first one (a window manager, say) connects. A reset
# would also drop the root window's background.
#   start_xserver SERVER FIRST LAST LOG [ARGS...]
start_xserver() {
  local server=$1 first=$2 last=$3 log=$4 n own_session=(setsid)
  shift 4
  # Under job control the server is a job, in a process group of its own, already.
  [[ $- != *m* ]] || own_session=()
  for n in $(seq "$first" "$last"); do
    if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then
      continue
    fi
    # (A child of a shell without job control leads no process group, so setsid is the server.)
    "${own_session[@]}" "$server" ":$n" -noreset "$@" >"$log" 2>&1 9>&- &
    server_pid=$!
    for _ in $(seq 200); do
      kill -0 "$server_pid" 2>/dev/null || break
      if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$server_pid" ] &&
        DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.05
    done
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
  done
  return 1
}

# Starts Xvfb as start_xserver does and sets xvfb_pid.
#   start_xvfb FIRST LAST LOG [XVFB_ARGS...]
start_xvfb() {
  start_xserver Xvfb "$@" || return 1
  xvfb_pid=$server_pid
}

# True when a window manager has claimed the display: its check window is named on the root.
window_manager_running() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}

# Starts openbox on DISPLAY, its output going to LOG, and waits until it has claimed the screen.
# Sets wm_pid; returns 1 when it ended or did not take the screen within 30 s.
#   start_openbox LOG
start_openbox() {
  openbox --sm-disable >"$1" 2>&1 9>&- &
  wm_pid=$!
  for _ in $(seq 600); do
    kill -0 "$wm_pid" 2>/dev/null || return 1
    window_manager_running && return 0
    sleep 0.05
  done
  return 1
}

# Stops a child process of this shell: SIGTERM, then SIGKILL when it is still there after 3 s
# (x11vnc can hang in its own clean-up while a viewer is connected).
#   stop_child PID
stop_child() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 60); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
