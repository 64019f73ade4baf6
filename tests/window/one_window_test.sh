#!/usr/bin/env bash
# One window: a second start while a game runs brings that game's window to the front and
# ends at once, status 0 and one line, opening none of its own. Where no window manager can
# bring a window forward, the second start opens its window, whose title says that its game is
# not kept (the first one keeps its own).
source "$(dirname "$0")/x_session.sh"
need xprop
x_start 1600x1000

title_of() { xprop -id "$1" _NET_WM_NAME 2>/dev/null; }

# --- No window manager: a second window, told apart by its title ---------------------------
X_HOME="$WORK/shared"
x_launch first "$BUILD_DIR/karometteran"
FIRST=$WIN FIRST_PID=$PID
x_spawn second "$BUILD_DIR/karometteran"
SECOND_PID=$PID
wait_until 20 bash -c "xdotool search --onlyvisible --pid $SECOND_PID >/dev/null 2>&1" ||
  fail "without a window manager the second start shows no window"
SECOND=$(xdotool search --onlyvisible --pid "$SECOND_PID" 2>/dev/null | head -n 1)
if [ -n "$SECOND" ]; then
  wait_until 5 bash -c "xprop -id $SECOND _NET_WM_NAME | grep -q 'not kept'" ||
    fail "the second window's title does not say its game is not kept: $(title_of "$SECOND")"
  title_of "$FIRST" | grep -q 'not kept' && fail "the first window's title says not kept"
fi
note "without a window manager: a second window, its title $(title_of "$SECOND" | sed 's/.*= //')"
kill "$SECOND_PID"
x_ended 5 "$SECOND_PID" || fail "the second window did not end at SIGTERM"

# --- With one: the first window comes to the front ----------------------------------------
x_wm
x_focus "$FIRST"
xdotool windowminimize --sync "$FIRST" 2>/dev/null ||
  wait_until 5 bash -c "! xwininfo -id $FIRST | grep -q IsViewable"
x_spawn third "$BUILD_DIR/karometteran"
THIRD_PID=$PID
if ! x_ended 10 "$THIRD_PID"; then
  fail "a second start with a window manager did not end within 10 s"
else
  [ "$STATUS" = 0 ] || fail "a second start ended with status $STATUS"
  [ "$(wc -l <"$WORK/third.err")" = 1 ] && [ ! -s "$WORK/third.out" ] ||
    fail "a second start said: $(cat "$WORK/third.out" "$WORK/third.err")"
  grep -q 'front' "$WORK/third.err" || fail "a second start said: $(cat "$WORK/third.err")"
fi
wait_until 5 bash -c "xwininfo -id $FIRST | grep -q IsViewable" ||
  fail "the first window was not shown again"
wait_until 5 bash -c "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = $FIRST ]" ||
  fail "the first window is not the active one: $(xdotool getactivewindow 2>/dev/null)"
kill -0 "$FIRST_PID" || fail "the first game ended"
note "with a window manager: the second start said '$(cat "$WORK/third.err")'"
finish
