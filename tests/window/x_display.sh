# Private X displays for the window tests and the benchmarks: an Xvfb server of any size and
# depth on a free display number, a window manager ready to manage windows, and what a failure
# report shows of the display. Sourced by x_session.sh (the window tests) and bench/run.sh.
#
# Before sourcing, X_WORK may name a scratch folder (one is made otherwise). Everything started
# here is listed in x_pids; x_kill_all ends it all (x_session.sh and bench/run.sh call it when
# they exit). Safe under set -euo pipefail.

X_WORK=${X_WORK:-$(mktemp -d "${TMPDIR:-/tmp}/x_display.XXXXXX")}
x_pids=()
X_PID=""
X_WM=""

# x_kill_all: ends every process started through these helpers (and x_pids).
x_kill_all() {
  local pid
  for pid in "${x_pids[@]}"; do
    kill -9 "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
}

# x_wait_until SECONDS COMMAND...: waits up to that long for the command to succeed.
x_wait_until() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.05
  done
  return 0
}

# x_start [WIDTHxHEIGHT] [DEPTH] [XVFB_ARG]...: a fresh Xvfb display (1600x1000, depth 24 unless
# told; the further arguments are the server's) on a free display number; sets X_PID and exports
# DISPLAY. Exits when no server starts.
# -noreset: by default the server resets whenever its last client leaves (a game that ended, an
# xdotool call), and a program that connects during the reset is refused; on a loaded machine
# that window is wide enough for the next game to find "no display".
x_start() {
  local size=${1:-1600x1000} depth=${2:-24}
  shift $(($# < 2 ? $# : 2))
  rm -f "$X_WORK/display"  # a number left by an earlier server is no sign of this one
  Xvfb -displayfd 3 -screen 0 "${size}x$depth" -nolisten tcp -noreset "$@" 3>"$X_WORK/display" \
    2>"$X_WORK/xvfb.log" &
  X_PID=$!
  x_pids+=("$X_PID")
  X_WM=""
  if ! x_wait_until 20 test -s "$X_WORK/display"; then
    cat "$X_WORK/xvfb.log" >&2
    echo "Xvfb did not start" >&2
    exit 1
  fi
  export DISPLAY=":$(head -n 1 "$X_WORK/display")"
  unset WAYLAND_DISPLAY
}

# x_stop: the X server of the last x_start goes away, as when a desktop session ends.
x_stop() {
  [ -n "$X_PID" ] || return 0
  kill -9 "$X_PID" 2>/dev/null || true
  wait "$X_PID" 2>/dev/null || true
  X_WM=""
}

# x_wm: a window manager (openbox) on the display, for maximise, full screen and close
# requests; sets X_WM. Its log is $X_WORK/wm.log.
# Ready means started through: openbox takes the display's window management at once but loads
# its theme (and, on a machine without a font cache, builds that first: seconds) before it
# manages anything, and a window mapped meanwhile is never managed: never shown. So the wait is
# for the command it runs once started, which may take long the first time.
x_wm() {
  command -v openbox >/dev/null || { echo "missing tool: openbox" >&2; exit 1; }
  rm -f "$X_WORK/wm.ready"
  openbox --sm-disable --startup "touch '$X_WORK/wm.ready'" >"$X_WORK/wm.log" 2>&1 &
  x_pids+=($!)
  if ! x_wait_until 120 test -e "$X_WORK/wm.ready"; then
    cat "$X_WORK/wm.log" >&2
    echo "the window manager did not start" >&2
    exit 1
  fi
  X_WM=openbox
}

# x_display_report: what the display holds (its window tree) and the window manager's log, for
# a failure report.
x_display_report() {
  echo "--- the display's windows (xwininfo -root -tree, without the 1x1 ones of the WM):"
  timeout 5 xwininfo -root -tree 2>&1 | grep -v -e ' 1x1+' -e '^ *[0-9]* child' -e '^$' |
    head -n 40 || true
  if [ -n "$X_WM" ]; then
    echo "--- the window manager's log:"
    tail -n 20 "$X_WORK/wm.log"
  fi
}
