# The game's window resized, maximised and switched to full screen and back, under a window
# manager: the picture fills the largest 16:10 area, sharply scaled, black bars on one axis
# only, and matches the render tool's picture; with F10 it keeps whole multiples, exactly.
source "$(dirname "$0")/x_session.sh"

x_start 1600x1000
x_wm
need xprop
x_launch game "$BUILD_DIR/karometteran"

x_play opened "31332"

# settle LABEL: waits for the window's size to stop changing and the game to draw it again,
# then compares.
settle() {
  local label=$1 last="" now
  local end=$((SECONDS + 10))
  while [ "$SECONDS" -lt "$end" ]; do
    sleep 0.3
    x_geometry
    now="${WIDTH}x${HEIGHT}"
    [ "$now" = "$last" ] && break
    last=$now
  done
  x_settle "$label"
}

full_screen() { xprop -id "$WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }

xdotool windowsize "$WIN" 1000 700
settle resized-to-scale-1
xdotool windowsize "$WIN" 1500 900
settle resized-to-scale-2
xdotool windowsize "$WIN" 700 1000
settle resized-narrow

wmctrl -ir "$WIN" -b add,maximized_vert,maximized_horz
settle maximised
wmctrl -ir "$WIN" -b remove,maximized_vert,maximized_horz
settle restored

# F11 switches to full screen and back, and types nothing.
x_focus
xdotool key F11
wait_until 5 full_screen || fail "F11 did not switch to full screen"
settle full-screen
x_geometry
[ "$WIDTH" = 1600 ] && [ "$HEIGHT" = 1000 ] || fail "full screen is ${WIDTH}x${HEIGHT}"
xdotool key F11
wait_until 5 bash -c "! xprop -id $WIN _NET_WM_STATE | grep -q FULLSCREEN" ||
  fail "F11 did not leave full screen"
settle back-from-full-screen

# The window manager's own full screen works the same.
wmctrl -ir "$WIN" -b add,fullscreen
settle wm-full-screen
wmctrl -ir "$WIN" -b remove,fullscreen
settle wm-back

# Smaller than the screen: a fraction of the picture, and the game goes on.
xdotool windowsize "$WIN" 400 300
sleep 0.5
x_idle || fail "the small window did not settle"
xdotool windowsize "$WIN" 1300 820
x_focus
x_type "13"
X_KEYS+="13"
settle after-small-window

x_type "9"
x_ended 5 || fail "command 9 did not end the game"
[ "$STATUS" = 0 ] || fail "the game ended with status $STATUS"

finish
