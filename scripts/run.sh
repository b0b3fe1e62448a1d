#!/bin/bash
# Starts Recorte: as it is on Windows, under Wine elsewhere, in the folder RUN_DIR (where it
# writes BMP_tmp.bmp).
# Under Wine it runs in a prefix of its own (RECORTE_PREFIX, default build/prefix), made on the
# first run, in which the shell opens BMP files in a program of this desktop (see
# scripts/open-picture.sh) and the click sound goes to the sound server, or nowhere when there is
# none.
# With a display (DISPLAY set) it runs there, as it is; a display that cannot be opened is an
# error. Without one it makes one: a private Xvfb with a window manager (openbox), shown through
# a VNC server (x11vnc, installed when missing) that listens on 127.0.0.1 only and asks for a
# password made up for this run (it lets in any number of viewers, one after another or
# together, until the run ends); all of them end when Recorte does, or at Ctrl-C.
# The checkout may lie at any path: Wine is given only names of the prefix's own drive for the
# program and for the picture's opener (links there, see below). The working folder must be one
# that Windows can name; any other is refused before Wine starts.
#   scripts/run.sh [--build]
# --build (as `make run` runs it) first builds the program alone (the win32 preset's recorte
# target), its output going to build/run-build.log, shown only when the build fails.
# It prints one line per step ("Building Recorte ...", "Preparing Wine ..." the first time or
# whenever that takes long, "Starting Recorte ...") and what a person needs: the working folder,
# and without a display the VNC address and password.
# Ctrl-C stops Recorte: one line says so, and nothing of the run is left (Wine, the display, the
# window manager, the VNC server, the state folder, the picture Recorte's own exit would have
# removed). From a terminal the run takes the terminal's foreground for itself, so that Ctrl-C
# reaches only the run and it ends with status 0 (make, which reports and dies on a SIGINT of
# its own, never gets one), and Ctrl-Z is ignored; elsewhere (no terminal, in the background) a
# SIGINT ends it with 130.
# RECORTE_DISPLAYS=FIRST-LAST moves the numbers searched for the virtual display (50-89; see
# scripts/xdisplay.sh).
set -euo pipefail

# Tools only from absolute PATH entries.
[[ ${BASH_SOURCE[0]} == */* ]] && here=${BASH_SOURCE[0]%/*} || here=.
. "$here/safe-path.sh"

# True when standard input and error are the terminal and this process group is its foreground.
in_terminal_foreground() {
  local stat fields
  [ -t 0 ] && [ -t 2 ] || return 1
  read -r stat 2>/dev/null </proc/$$/stat || return 1
  # After the command's name: state, parent, process group, session, terminal, its foreground.
  read -r -a fields <<<"${stat##*) }"
  [ "${fields[2]}" = "${fields[5]}" ]
}

# From a terminal, the work runs as a job of its own under bash's job control, which hands it
# the terminal: Ctrl-C then reaches the job alone (not make, nor this shell). The job ignores
# Ctrl-Z (bash would leave this block at a stopped job, running on below).
job_pid=
if [ -z "${RECORTE_RUN_JOB:-}" ] && in_terminal_foreground; then
  set -m
  RECORTE_RUN_JOB=1 "$BASH" "$repo/scripts/run.sh" "$@" &
  job_pid=$!
  status=0
  # (Standard error stays: bash hands the terminal over through it.)
  fg %% >/dev/null || status=$?
  exit "$status"
fi
# Here with a job only when it was stopped after all (a SIGSTOP from elsewhere): it goes on, and
# ends the run.
if [ -n "$job_pid" ]; then
  kill -CONT -- "-$job_pid" 2>/dev/null || true
  status=0
  wait "$job_pid" || status=$?
  exit "$status"
fi
as_job=${RECORTE_RUN_JOB:-}
unset RECORTE_RUN_JOB
[ -z "$as_job" ] || trap '' TSTP
build=
case "${1:-}" in
  --build) build=1 ;;
  "") ;;
  *) printf 'usage: scripts/run.sh [--build]\n' >&2; exit 2 ;;
esac

exe="$repo/build/win32/recorte.exe"
# An error or a question, on standard error; a step, on standard output.
say() { printf 'make run: %s\n' "$*" >&2; }
step() { printf '%s\n' "$*"; }

# Prints, for a working folder Windows cannot name, what in FOLDER it cannot take; prints
# nothing for one it can. A name holds no " \ * ? | < > and no control character (a line break,
# a tab) and ends in neither a dot nor a space (Wine takes ":" as it is).
unnameable() {
  local folder=$1 found= c part parts
  for c in '"' '\' '*' '?' '|' '<' '>'; do
    [[ $folder != *"$c"* ]] || found+=" $c"
  done
  [[ $folder != *[[:cntrl:]]* ]] || found+=" control characters (a line break, a tab)"
  IFS=/ read -r -d '' -a parts < <(printf '%s\0' "$folder") || true
  for part in "${parts[@]}"; do
    case "$part" in *. | *" ") [ "$part" = . ] || [ "$part" = .. ] || {
      found+=" a name ending in a dot or a space ('$part')"; break; } ;; esac
  done
  printf '%s' "${found# }"
}
# The longest working folder Wine starts a program in, in characters of its Windows name
# ("Z:" and the path): MAX_PATH less a separator and the terminator. In a deeper one Wine starts
# the program in C:\windows instead.
max_working_folder=258
# Refuses FOLDER, the working folder, when Windows cannot name it or it is too deep for a
# program to start in: one line and exit 1.
check_working_folder() {
  local cannot shown=$1 length
  cannot=$(unnameable "$1")
  [[ $shown != *[[:cntrl:]]* ]] || shown=$(printf '%q' "$shown")
  if [ -n "$cannot" ]; then
    say "Windows cannot name the working folder $shown (it holds: $cannot); set RUN_DIR to another folder"
    exit 1
  fi
  length=$((2 + ${#1}))
  if [ "$length" -gt "$max_working_folder" ]; then
    say "the working folder $shown is too deep for Windows (its name Z:... has $length characters, at most $max_working_folder); set RUN_DIR to a shorter one"
    exit 1
  fi
}

state=
run_dir=
headless=
xvfb_pid=
wm_pid=
vnc_pid=
wine_pid=
wine_started=
stopped=
# Waits for Wine's own processes of the run's prefix to leave after Recorte (they go a few seconds
# after the last program); those still there after 15 s, as on a busy machine, are ended, so
# that nothing of the run outlives it.
wine_leaves() {
  timeout 15 wineserver -w 2>/dev/null && return
  wineserver -k 2>/dev/null
  timeout 5 wineserver -w 2>/dev/null || true
}

# Runs on every exit, also after a failure, Ctrl-C or another signal. After a signal: one line,
# Recorte ended (Wine's own processes leave a few seconds after the last program) and the
# picture it would have removed at its own exit removed (see remove_own_pictures). After
# Recorte's own end, headless: Wine's processes leave too. Then the VNC server, the window
# manager and the display stop (a picture still open on that display closes with it).
cleanup() {
  local status=$?
  trap - EXIT
  trap '' INT TERM HUP
  # Every step is taken, even with the terminal gone.
  set +e
  if [ -n "$stopped" ]; then
    [ ! -t 1 ] || printf '\r' 2>/dev/null  # over the terminal's "^C"
    step "Recorte was stopped." 2>/dev/null
    [ -z "$wine_pid" ] || stop_child "$wine_pid"
    [ -z "$wine_started" ] || wine_leaves
    remove_own_pictures
  elif [ -n "$wine_started" ] && [ -n "$headless" ]; then
    say "Recorte has ended; closing the virtual display and the VNC server."
    wine_leaves
  fi
  for pid in $vnc_pid $wm_pid $xvfb_pid; do
    stop_child "$pid"
  done
  [ -z "$state" ] || rm -rf "$state"
  [ -z "${run_note:-}" ] || forget_this_run
  exit "$status"
}
# Stopped from the terminal of its own job, the run has done what was asked: status 0.
trap 'stopped=1; exit "$([ -n "$as_job" ] && echo 0 || echo 130)"' INT
trap 'stopped=1; exit 143' TERM
trap 'stopped=1; exit 129' HUP
trap cleanup EXIT
. "$repo/scripts/xdisplay.sh"

# Removes what Recorte's own exit removes when it did not get to it: BMP_tmp.bmp and the
# half-written BMP_tmp.bmp.XXXXXXXX.tmp beside it, each only while it is a regular file (a link,
# a folder or a device at the name stays).
remove_own_pictures() {
  local name x='[[:xdigit:]]'
  [ -n "$run_dir" ] || return 0
  for name in "$run_dir/BMP_tmp.bmp" "$run_dir"/BMP_tmp.bmp.$x$x$x$x$x$x$x$x.tmp; do
    if [ -f "$name" ] && [ ! -L "$name" ]; then
      rm -f -- "$name"
    fi
  done
}

run_dir=${RUN_DIR:-$repo/build/run}
case "$run_dir" in /*) ;; *) run_dir=$PWD/$run_dir ;; esac
# Without RUN_DIR, a checkout whose path Windows cannot name (or a deep one) runs Recorte in a
# folder of the user's own that it can: ~/Recorte, or one of this user in the temporary folder.
if [ -z "${RUN_DIR:-}" ] && { [ -n "$(unnameable "$run_dir")" ] || [ $((2 + ${#run_dir})) -gt 258 ]; }; then
  run_dir=${HOME:-/nonexistent}/Recorte
  if [ -n "$(unnameable "$run_dir")" ] || [ $((2 + ${#run_dir})) -gt 200 ] || ! mkdir -p "$run_dir" 2>/dev/null; then
    run_dir=/tmp/recorte-$(id -u)
    mkdir -p -m 700 "$run_dir" && [ -O "$run_dir" ] && [ ! -L "$run_dir" ] ||
      { say "no working folder Windows can name: set RUN_DIR to one"; exit 1; }
  fi
fi
prefix=${RECORTE_PREFIX:-$repo/build/prefix}
case "$prefix" in /*) ;; *) prefix=$PWD/$prefix ;; esac

# The program alone, quietly: the log is shown when the build fails.
build_recorte() {
  local log=$repo/build/run-build.log
  step "Building Recorte ..."
  mkdir -p "$repo/build"
  if ! (cd "$repo" && { [ -f build/win32/CMakeCache.txt ] || cmake --preset win32; } &&
    cmake --build --preset win32 --target recorte) >"$log" 2>&1 </dev/null; then
    cat "$log" >&2
    say "the build failed (the log above is in $log)"
    exit 1
  fi
}

case "$(uname -s)" in
  MINGW* | MSYS* | CYGWIN*)
    [ -z "$build" ] || build_recorte
    mkdir -p "$run_dir" && cd "$run_dir" && exec "$exe" ;;
esac

# A run of this prefix already going (make run in another terminal): its Recorte is asked to
# bring its tile to the front, on its display, and this run ends there, before it makes a
# display of its own. The running one notes its process, display and VNC port in the prefix.
note_this_run() {
  (umask 077 && printf '%s\n' "$$" "$DISPLAY" "${XAUTHORITY:-}" "${port:-}" >"$run_note.$$" &&
    mv -f "$run_note.$$" "$run_note")
}
forget_this_run() {
  local noted
  [ -f "$run_note" ] && read -r noted <"$run_note" || return 0
  [ "$noted" != "$$" ] || rm -f "$run_note"
}
hand_over_to_running_run() {
  local pid other_display other_auth other_port status=0
  [ -f "$run_note" ] || return 0
  { read -r pid && read -r other_display && read -r other_auth && read -r other_port; } <"$run_note" || return 0
  [ "$pid" != "$$" ] && [ -r "/proc/$pid/cmdline" ] || return 0
  tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q 'scripts/run\.sh' || return 0
  DISPLAY=$other_display XAUTHORITY=$other_auth WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win32 \
    WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" \
    wine 'C:\Recorte\recorte.exe' </dev/null >/dev/null 2>&1 || status=$?
  if [ "$status" -eq 2 ]; then
    step "Recorte is already running (make run, process $pid${other_port:+, on the virtual display $other_display at VNC 127.0.0.1:$other_port}); its tile is now in front."
    exit 0
  fi
  say "the Recorte of the run in process $pid did not answer, so this one ran on its display; it has ended (status $status)"
  exit "$status"
}
check_working_folder "$run_dir"
run_note=$prefix/recorte-run
hand_over_to_running_run

mkdir -p "$run_dir"
cd "$run_dir"
# Wine starts in the folder PWD names (symbolic links as they were followed).
check_working_folder "$PWD"
run_dir=$PWD

export WINEDEBUG=${WINEDEBUG:--all}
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
if [ -n "$headless" ]; then
  display_range 50 89 || exit 1
fi
[ -z "$build" ] || build_recorte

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

# Mode 700: only we read it. Wine reads a file of it by its Windows name, so it lies in a folder
# that Windows can name.
tmp=${TMPDIR:-/tmp}
[ -z "$(unnameable "$tmp")" ] || tmp=/tmp
state=$(mktemp -d "$tmp/recorte-run.XXXXXX")

# The prefix, reached through a link of the state folder where Windows could not name its path
# (Wine cannot set up a prefix there).
mkdir -p "$prefix"
export WINEPREFIX=$prefix
if [ -n "$(unnameable "$prefix")" ]; then
  ln -s "$prefix" "$state/prefix"
  WINEPREFIX=$state/prefix
fi

# --- No display: a virtual one, reached through VNC ---------------------------------------------
if [ -n "$headless" ]; then
  # Only clients holding this run's cookie may use the display (an Xvfb without -auth would let
  # every local user in, around the VNC password): an authority file with one entry for any
  # host and display, written here because xauth is not always installed.
  export XAUTHORITY="$state/Xauthority"
  export RECORTE_VIRTUAL_DISPLAY=1
  (umask 077 && python3 - "$XAUTHORITY" "$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')" <<'PY'
import struct, sys
field = lambda data: struct.pack(">H", len(data)) + data
with open(sys.argv[1], "wb") as f:  # family "wild", no address, no display number
    f.write(struct.pack(">H", 0xFFFF) + field(b"") + field(b"") + field(b"MIT-MAGIC-COOKIE-1")
            + field(bytes.fromhex(sys.argv[2])))
PY
  )

  # The first free display from :50 on (the test environments use :90 and up), or of
  # RECORTE_DISPLAYS.
  start_xvfb "$display_first" "$display_last" "$state/xvfb.log" -screen 0 1280x800x24 -nolisten tcp \
    -auth "$XAUTHORITY" ||
    { say "could not start Xvfb on any free display from :$display_first to :$display_last (set RECORTE_DISPLAYS=FIRST-LAST to others)"; exit 1; }
  # A window manager, as on a desktop: without one every hidden window would wait for it.
  if ! start_openbox "$state/wm.log"; then
    say "openbox did not start on $DISPLAY:"
    sed 's/^/  /' "$state/wm.log" >&2
    exit 1
  fi

  # A password for this run only. It goes to x11vnc in a file that it deletes once read, so it
  # is never on a command line; the VNC protocol uses its first 8 characters.
  password=$(head -c 512 /dev/urandom | tr -dc 'A-Za-z0-9' | cut -c 1-8)
  (umask 077 && printf '%s\n' "$password" >"$state/password")

  # Loopback only (and no IPv6 listener); stays up across viewer connections; no rc file read;
  # the port is the first free one from 5900 + display number. (HTTP and mDNS are off by default.)
  # Its output file is there before it starts, as the loop below reads it at once (a busy
  # machine may run the loop before the background job has opened it).
  : >"$state/x11vnc.out"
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
# and BMP files opened with scripts/open-picture.sh, which Wine starts as it is (a program of
# this machine) with the file's Windows path as its one argument. The command names it through
# the prefix's own drive, C:\Recorte, so that no path of the checkout is ever parsed; winebrowser
# is not used (its Browsers value is split at commas and spaces, and it decodes percent escapes
# in the file's name).
managed=N
window_manager_running && managed=Y
reg="$state/run.reg"
{
  printf 'REGEDIT4\n\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Managed"="%s"\n\n' "$managed"
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\n"Audio"="%s"\n\n' "$(sound_driver)"
  cat <<'REG'
[HKEY_CURRENT_USER\Software\Wine\WineBrowser]
"Browsers"=-

[HKEY_CLASSES_ROOT\.bmp]
@="Recorte.Picture"

[HKEY_CLASSES_ROOT\Recorte.Picture\shell\open\command]
@="\"C:\\Recorte\\open-picture\" \"%1\""
REG
} >"$reg"
# Quiet while it is quick; a line once it takes long (the first time, or Wine updating the
# prefix after an upgrade).
first_time=
[ -f "$prefix/system.reg" ] || first_time=1
[ -z "$first_time" ] || step "Preparing Wine (the first time only, about 20 s) ..."
wine_started=1
wine regedit /S "Z:${reg//\//\\}" >"$state/regedit.log" 2>&1 </dev/null &
wine_pid=$!
for _ in $(seq 30); do
  kill -0 "$wine_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$first_time" ] || ! kill -0 "$wine_pid" 2>/dev/null || step "Preparing Wine ..."
status=0
wait "$wine_pid" || status=$?
wine_pid=
[ "$status" -eq 0 ] || {
  say "the Wine prefix $prefix could not be set up:"
  sed 's/^/  /' "$state/regedit.log" >&2
  exit 1
}
# C:\Recorte: the program and the picture's opener of this checkout, as links.
links="$WINEPREFIX/drive_c/Recorte"
mkdir -p "$links"
ln -sfn "$exe" "$links/recorte.exe"
ln -sfn "$repo/scripts/open-picture.sh" "$links/open-picture"

step "Starting Recorte ..."
if [ -n "$headless" ]; then
  cat <<MSG
There is no display here, so Recorte runs on a virtual one ($DISPLAY, 1280 x 800).
To see and use it, connect a VNC viewer to

    127.0.0.1:$port      password: $password

  on this machine:      vncviewer 127.0.0.1::$port      (it asks for the password)
  from another one:     ssh -L $port:127.0.0.1:$port ${HOSTNAME:-this-machine}
                        then the same viewer command there

The password is for this run; the VNC server listens on this machine's loopback only and ends
with Recorte.
MSG
fi
step "Recorte runs in $run_dir (BMP_tmp.bmp lands there); close it with its centre button or Ctrl-C."
note_this_run

# In the background of this shell, so that a signal's clean-up runs at once.
wine 'C:\Recorte\recorte.exe' </dev/null &
wine_pid=$!
status=0
wait "$wine_pid" || status=$?
wine_pid=
# A Recorte of this prefix that another way started was running already: this start brought
# its tile to the front.
if [ "$status" -eq 2 ]; then
  step "Recorte was already running; its tile is now in front."
  status=0
# Recorte ended by itself. On a display of the user's own its last capture stays on the
# clipboard, as on Windows: Wine serves it only while Wine's processes live (a few seconds
# more), so a keeper takes it over now, on its own (scripts/clipboard-keeper.py, the one thing
# left behind), and ends when another program takes the clipboard. A virtual display ends with
# the run, its clipboard with it.
elif [ -z "$headless" ]; then
  # (Debian's python3, for which python3-gi is installed.)
  if /usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "3.0")' 2>/dev/null; then
    setsid /usr/bin/python3 "$repo/scripts/clipboard-keeper.py" </dev/null >/dev/null 2>&1 &
  else
    say "the last capture leaves the clipboard with Wine (python3-gi and gir1.2-gtk-3.0 keep it: make deps)"
  fi
fi
exit "$status"
