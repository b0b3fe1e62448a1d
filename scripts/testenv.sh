#!/bin/bash
# Runs a command inside a private test environment and tears it down afterwards:
#   scripts/testenv.sh COMMAND [ARGS...]
# The environment is an Xvfb of its own (RECORTE_SCREEN, on the first free display from :90 on),
# a fresh 32-bit Wine prefix with a persistent wineserver, a recorder program standing in for
# Paint and for the shell's opening of .bmp files, and an ALSA setup that writes each sound to a
# file.
# Exits with COMMAND's status. The prefix is kept for post-mortem and rebuilt on the next run.
# Ctrl-C (SIGINT to the whole process group) ends COMMAND and tears down; a signal sent to this
# script alone takes effect once COMMAND has ended, so signal the process group.
#
# Environment read:  RECORTE_TEST_DIR (default <repo>/build/testenv), RECORDER_EXE (default
#                    <repo>/build/win32/tests/tools/recorder.exe), RECORTE_SCREEN (the display's
#                    WIDTHxHEIGHTxDEPTH, default 1024x768x24), RECORTE_WM ("openbox": that window
#                    manager runs on the display and Wine's windows are managed, as on a desktop;
#                    unset: no window manager, unmanaged windows), RECORTE_MONITORS ("4": the
#                    programs' display is a Xephyr with Xinerama on the Xvfb, four 640 x 480
#                    monitors: the primary at X (640, 480), one right of it, one left of it and
#                    one above it; unset: the Xvfb's one screen), RECORTE_DISPLAYS (FIRST-LAST:
#                    the display numbers searched for the Xvfb and the Xephyr instead of 90-189,
#                    see scripts/xdisplay.sh), RECORTE_WINEDEBUG (Wine's trace channels for
#                    every Wine process of the run, instead of none; its output goes to
#                    RECORTE_TEST_DIR/programs.log).
# Exported to COMMAND: DISPLAY, HOME, WINEPREFIX, WINEARCH, WINEDEBUG, WINEDLLOVERRIDES,
#                    RECORTE_TEST_DIR, RECORDER_LOG (the recorder's log, one line per start),
#                    RECORTE_SOUND_DIR (one sound-<ns>-XXXX.raw file per sound played).
set -euo pipefail
# Tools only from absolute PATH entries.
[[ ${BASH_SOURCE[0]} == */* ]] && here=${BASH_SOURCE[0]%/*} || here=.
. "$here/safe-path.sh"

. "$repo/scripts/xdisplay.sh"
recorder=${RECORDER_EXE:-$repo/build/win32/tests/tools/recorder.exe}
test_dir=${RECORTE_TEST_DIR:-$repo/build/testenv}
screen=${RECORTE_SCREEN:-1024x768x24}

log() { printf 'testenv: %s\n' "$*" >&2; }
# TEXT as one word of a POSIX shell's command line: in single quotes, each of its own as '\''.
sh_quoted() { local q="'" e="'\\''"; printf "'%s'" "${1//$q/$e}"; }
die() { log "$*"; exit 2; }
now_ms() { date +%s%3N; }

[ $# -gt 0 ] || die "usage: scripts/testenv.sh COMMAND [ARGS...]"
[[ $screen =~ ^[0-9]+x[0-9]+x[0-9]+$ ]] || die "RECORTE_SCREEN must be WIDTHxHEIGHTxDEPTH, not $screen"
display_range 90 189 || exit 2
[ -f "$recorder" ] || die "recorder not found: $recorder (build it, or set RECORDER_EXE)"
for tool in Xvfb xdpyinfo wine wineserver flock; do
  command -v "$tool" >/dev/null || die "missing tool: $tool"
done

mkdir -p "$test_dir"
test_dir=$(cd "$test_dir" && pwd)
exec 9>"$test_dir/.lock"
flock -n 9 || die "another test environment is using $test_dir"

xvfb_pid=
xephyr_pid=
wm_pid=
server_started=
links=

# Runs on every exit, also after a failure or a signal: stop Wine, the window manager, then the
# display.
cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  if [ -n "$server_started" ]; then
    wineserver -k >/dev/null 2>&1 || true
    timeout 20 wineserver -w >/dev/null 2>&1 || true
  fi
  [ -z "$wm_pid" ] || stop_child "$wm_pid"
  [ -z "$xephyr_pid" ] || stop_child "$xephyr_pid"
  [ -z "$xvfb_pid" ] || stop_child "$xvfb_pid"
  [ -z "$links" ] || rm -rf "$links"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

started_ms=$(now_ms)

# --- X display --------------------------------------------------------------------------------
# (It never resets, so the root window's background stays when the last client disconnects.)
start_xvfb "$display_first" "$display_last" "$test_dir/xvfb.log" -screen 0 "$screen" -nolisten tcp ||
  die "could not start Xvfb on any free display from :$display_first to :$display_last (see $test_dir/xvfb.log)"

# --- Monitors (RECORTE_MONITORS) ---------------------------------------------------------------
# Xephyr's -origin places the screen that follows it in the Xinerama layout; Wine makes the first
# one its primary monitor, at (0, 0), so the others have negative coordinates too.
monitors=${RECORTE_MONITORS:-}
case "$monitors" in
  "") ;;
  4)
    command -v Xephyr >/dev/null || die "missing tool: Xephyr (scripts/deps.sh installs it)"
    start_xserver Xephyr "$display_first" "$display_last" "$test_dir/xephyr.log" +xinerama -nolisten tcp \
      -origin 640,480 -screen 640x480x24 -origin 1280,480 -screen 640x480x24 \
      -origin 0,480 -screen 640x480x24 -origin 640,0 -screen 640x480x24 ||
      die "could not start Xephyr on any free display from :$display_first to :$display_last (see $test_dir/xephyr.log)"
    xephyr_pid=$server_pid
    ;;
  *) die "RECORTE_MONITORS must be 4 or unset, not $monitors" ;;
esac

# --- HOME and sound ---------------------------------------------------------------------------
# ALSA's default device writes to a pipe opened anew for every stream Wine opens; the pipe's
# command puts the stream's raw samples into a new file, named so that files sort by start time.
# ALSA hands that command to a shell as one line, so it names the sink through a link in a
# folder of /tmp whose name needs no quoting, whatever the checkout's path holds (a space, a
# quote, a comma, a letter outside ASCII); the sink names the sound folder in quotes.
export HOME="$test_dir/home"
export RECORTE_SOUND_DIR="$test_dir/sound"
rm -rf "$HOME" "$RECORTE_SOUND_DIR"
mkdir -p "$HOME" "$RECORTE_SOUND_DIR"
{
  printf '#!/bin/sh\n'
  printf 'exec cat >"$(mktemp %s/sound-"$(date +%%s%%N)"-XXXX.raw)"\n' "$(sh_quoted "$RECORTE_SOUND_DIR")"
} >"$test_dir/sound-sink"
chmod +x "$test_dir/sound-sink"
links=$(mktemp -d /tmp/recorte-testenv.XXXXXX)
ln -s "$test_dir/sound-sink" "$links/sound-sink"
cat >"$HOME/.asoundrc" <<EOF
pcm.!default {
  type file
  slave.pcm "null"
  file "|$links/sound-sink"
  format "raw"
}
EOF

# --- Window manager (RECORTE_WM) ---------------------------------------------------------------
# Runs once it has claimed the screen: its check window is named on the root window.
wm=${RECORTE_WM:-}
case "$wm" in
  "") ;;
  openbox)
    for tool in openbox xprop; do
      command -v "$tool" >/dev/null || die "missing tool: $tool (scripts/deps.sh installs it)"
    done
    start_openbox "$test_dir/wm.log" ||
      die "openbox did not take the screen within 10 s (see $test_dir/wm.log)"
    ;;
  *) die "RECORTE_WM must be openbox or unset, not $wm" ;;
esac

# --- Wine prefix ------------------------------------------------------------------------------
export WINEPREFIX="$test_dir/prefix"
export WINEARCH=win32
export WINEDEBUG=${RECORTE_WINEDEBUG:--all}
# No Mono/Gecko installer dialogs; no desktop-integration helper writing menus and associations.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"

# Windows are unmanaged when there is no window manager (none waits on hiding them), sound goes
# through ALSA, and the shell opens .bmp files with the recorder.
{
  printf 'REGEDIT4\n\n'
  if [ -z "$wm" ]; then
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Managed"="N"\n\n'
  fi
  cat <<'EOF'
[HKEY_CURRENT_USER\Software\Wine\Drivers]
"Audio"="alsa"

[HKEY_CLASSES_ROOT\.bmp]
@="Recorte.TestBitmap"

[HKEY_CLASSES_ROOT\Recorte.TestBitmap\shell\open\command]
@="\"C:\\windows\\system32\\recorder.exe\" \"%1\""
EOF
} >"$test_dir/testenv.reg"

# True while a wineboot of this prefix runs.
wineboot_running() {
  local dir env_text
  for dir in /proc/[0-9]*; do
    case "$(tr '\0' ' ' 2>/dev/null <"$dir/cmdline")" in
      *wineboot.exe*) ;;
      *) continue ;;
    esac
    env_text=$(tr '\0' '\n' 2>/dev/null <"$dir/environ") || continue
    [[ $'\n'$env_text$'\n' == *$'\n'"WINEPREFIX=$WINEPREFIX"$'\n'* ]] && return 0
  done
  return 1
}

# A persistent server keeps the system processes (services, device drivers) running between
# programs, so that each later start is fast. The first program of a server session makes Wine
# run "wineboot --init", which sets up the empty prefix, and waits for it before it goes on; so
# the registry import is that first program. (An explicit "wine wineboot -i" as first program
# would set the prefix up twice over: two service managers, and GUI programs that start seconds
# late.) Then wait until that wineboot has ended too.
wineserver -p 9>&-
server_started=1
boot_ms=$(now_ms)
reg_file="Z:${test_dir//\//\\}\\testenv.reg"
wine regedit /S "$reg_file" >"$test_dir/wineboot.log" 2>&1 9>&- ||
  die "prefix set-up or registry import failed (see $test_dir/wineboot.log)"
for _ in $(seq 600); do
  wineboot_running || break
  sleep 0.1
done
if wineboot_running; then
  die "wineboot still runs after 60 s"
fi
boot_ms=$(($(now_ms) - boot_ms))

system32="$WINEPREFIX/drive_c/windows/system32"
[ -d "$system32" ] || die "prefix has no system directory: $system32"
cp "$recorder" "$system32/mspaint.exe"
cp "$recorder" "$system32/recorder.exe"

export RECORTE_TEST_DIR="$test_dir"
export RECORDER_LOG="$test_dir/recorder.log"
: >"$RECORDER_LOG"

log "ready on $DISPLAY${wm:+ under $wm} in $(($(now_ms) - started_ms)) ms (prefix set-up $boot_ms ms); prefix $WINEPREFIX"

# --- The command ------------------------------------------------------------------------------
status=0
"$@" 9>&- || status=$?
exit "$status"
