# The game on a Wayland desktop, natively: under a Weston nested in Xvfb (its X11 back end gives
# it a seat: keys typed into its output reach the focused window), with SDL_VIDEODRIVER unset
# and both DISPLAY (the Xvfb) and WAYLAND_DISPLAY set, the game takes the compositor's own path.
# The test knows it by where the window is: its picture shows inside the compositor's output,
# and the X server it could have taken instead holds no window of its process. It plays a game
# by keys in full screen, compared at each wait with build/render's picture, switches full
# screen off and on again (F11), ends when the compositor goes away (status 0) and comes back
# under a new compositor at the prompt it was left at.
source "$(dirname "$0")/x_session.sh"
need weston xwininfo

# Two outputs of 1280 by 800, side by side on the X screen: the game opens on the first (the
# primary: Wayland tells no pointer position before a window has it), and the pointer rests on
# the second, where the compositor draws its cursor away from the picture.
x_start 2600x1000
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
X_HOME="$WORK/player"
socket=wayland-game
weston_runs=0

# The X window of one of the compositor's outputs (screen0, screen1).
output_window() { xwininfo -root -tree | awk -v name="$1\":" '$0 ~ name {print $1; exit}'; }

# Starts the compositor and waits for its two outputs; sets WESTON and WIN (the first output).
start_weston() {
  weston_runs=$((weston_runs + 1))
  weston --backend=x11-backend.so --idle-time=0 --no-config --width=1280 --height=800 \
    --output-count=2 --socket="$socket" >"$WORK/weston.$weston_runs.log" 2>&1 &
  WESTON=$!
  x_pids+=("$WESTON")
  if ! wait_until 20 test -S "$XDG_RUNTIME_DIR/$socket" ||
    ! wait_until 20 test -n "$(output_window screen1)"; then
    tail -n 20 "$WORK/weston.$weston_runs.log"
    fail "Weston did not start"
    finish
  fi
  WIN=$(output_window screen0)
  xdotool windowmove "$(output_window screen1)" 1300 0
  xdotool mousemove 2000 400
}

# Starts the game on the compositor and waits for its first key read, then gives the first
# output the keyboard.
launch() {
  WAYLAND_DISPLAY=$socket x_spawn "$1" "$BUILD_DIR/karometteran" "${@:2}"
  x_idle || { fail "$1: the game did not settle into a key read"; finish; }
  local on_x
  on_x=$(xdotool search --pid "$PID" 2>/dev/null || true)
  [ -z "$on_x" ] || fail "$1: the game opened an X window ($on_x), not a Wayland one"
  xdotool windowfocus --sync "$WIN"
}

start_weston
launch game --fullscreen
x_play start ""
x_play deal-2 "2"
x_play lifted "1"
x_play moved "3"
x_play refused "12"
x_play put-back "0"
# Full screen off: the window goes where the compositor puts it, on the output of its pointer
# (the second), in libdecor's frame; on again, it fills that output. The pointer moves to the
# first output meanwhile, so that its cursor is not drawn over the picture.
xdotool key F11
x_idle
xdotool mousemove 600 400
xdotool key F11
WIN=$(output_window screen1)
x_settle full-screen-on-the-second
WIN=$(output_window screen0)

# The compositor goes away: the game ends at once, with status 0, and keeps its game.
kill -TERM "$WESTON"
x_ended 10 || fail "the game did not end with its compositor"
[ "$STATUS" = 0 ] || fail "the game ended with status $STATUS when its compositor went"
wait "$WESTON" 2>/dev/null
rm -f "$XDG_RUNTIME_DIR/$socket" "$XDG_RUNTIME_DIR/$socket.lock"

start_weston
launch back --fullscreen
x_settle back
x_play moved-after "31"
x_type "9"
x_ended 10 || fail "command 9 did not end the game"
[ "$STATUS" = 0 ] || fail "command 9 ended the game with status $STATUS"

# Where the compositor does not answer, the X server serves; SDL_VIDEODRIVER, when set, decides
# even where the compositor answers.
X_HOME=""
for how in "WAYLAND_DISPLAY=no-such-compositor" "WAYLAND_DISPLAY=$socket SDL_VIDEODRIVER=x11"; do
  x_launch "on-x" env $how "$BUILD_DIR/karometteran"
  x_settle "on-x-with-$(echo "$how" | tr ' =' '__')"
  kill "$PID"
  x_ended 10
done

finish
