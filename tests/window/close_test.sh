# Closing the game's window through the window manager (a WM_DELETE_WINDOW request) at every
# kind of wait ends the process at once with status 0: the count prompt, the source and
# destination prompts, a replay step (its busy pause) and a replay pause (its key polls). So
# does SIGTERM, as the end of a session sends it.
source "$(dirname "$0")/x_session.sh"
need wmctrl

x_start 1600x1000
x_wm

# Ending takes longer under the sanitizers, which check the whole heap for leaks at exit.
limit_ms=500
grep -q '^SANITIZE:BOOL=ON' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null && limit_ms=1500

# close_at LABEL KEYS SETTLE [SIGNAL]: starts the game, types the keys, waits (for a read when
# SETTLE is "read", else SETTLE seconds), asks the window manager to close the window (or sends
# the signal) and times the end.
close_at() {
  local label=$1 keys=$2 settle=$3 signal=${4:-}
  x_launch "$label" "$BUILD_DIR/karometteran"
  x_type "$keys"
  if [ "$settle" = read ]; then
    x_idle || fail "$label: the game did not settle into a read"
  else
    sleep "$settle"
  fi
  kill -0 "$PID" 2>/dev/null || { fail "$label: the game ended before the close"; return; }
  local start end
  start=$(date +%s%N)
  if [ -n "$signal" ]; then
    kill -"$signal" "$PID"
  else
    wmctrl -ic "$WIN"
  fi
  if ! x_ended 10; then
    fail "$label: the game did not end within 10 s of the close request"
    return
  fi
  end=$(date +%s%N)
  local ms=$(((end - start) / 1000000))
  [ "$STATUS" = 0 ] || fail "$label: status $STATUS after the close"
  [ "$ms" -le "$limit_ms" ] || fail "$label: ended $ms ms after the close request"
  [ -s "$WORK/$label.err" ] && fail "$label: said on stderr: $(head -n 3 "$WORK/$label.err")"
  note "$label: ended $ms ms after the close request, status $STATUS"
}

close_at count-prompt "" read
close_at source-prompt "3" read
close_at destination-prompt "31" read
# A log of three moves: the replay is inside its first step's pauses 0.3 s after the 5.
close_at replay-step "31323215" 0.3
# The space typed with the 5 pauses the replay at the end of its first step (0.6 s).
close_at replay-pause "31323215 " 1.5
close_at sigterm-source-prompt "3" read TERM
close_at sigterm-replay-step "31323215" 0.3 TERM

finish
