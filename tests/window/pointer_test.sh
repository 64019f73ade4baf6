# A game played by pointing in the real window: clicks and a drag under real pointer events give,
# at every wait for a key, exactly the picture build/render draws for the keys they stand for;
# a click between the poles types nothing. In a 1280 by 800 window, then in full screen on a
# 1366 by 768 screen (a scale that is no whole number) and after F10.
source "$(dirname "$0")/x_session.sh"

# Picture pixels of the board: a pole's centre line, a height on it, the legend's command lines,
# the destination prompt's "(取消：0)".
pole_x() { echo $((80 * (2 * $1 - 1) + 8)); }
level_y() { echo $((300 - 16 * $1 + 8)); }
POLE_Y=200
row_y() { echo $(((400 * $1 / 24 + 400 * ($1 + 1) / 24) / 2)); }
LEGEND_X=548
CANCEL_X=$((8 * 74))
BETWEEN_X=168  # between the disks of poles 1 and 2

# x_point X Y: the window's point showing picture pixel (X, Y): sets WX, WY.
x_point() {
  x_geometry
  x_place "$WIDTH" "$HEIGHT"
  WX=$((PX + (2 * $1 + 1) * PW / 1280))
  WY=$((PY + (2 * $2 + 1) * PH / 800))
}
x_click() {
  x_point "$1" "$2"
  xdotool mousemove --window "$WIN" "$WX" "$WY" click 1
}
# x_drag X1 Y1 X2 Y2: pressed at one pixel, moved, released at the other.
x_drag() {
  x_point "$1" "$2"
  xdotool mousemove --window "$WIN" "$WX" "$WY" mousedown 1
  x_point "$3" "$4"
  xdotool mousemove --window "$WIN" $(((WX + WX) / 2)) "$WY" mousemove --window "$WIN" "$WX" "$WY" mouseup 1
}
# point LABEL KEYS: the pointing just done stands for these keys; the window must show render's
# picture of all keys so far.
point() {
  X_KEYS+=$2
  x_settle "$1"
}
click_pole() { x_click "$(pole_x "$1")" "$POLE_Y"; }

x_start 1280x800
x_launch game "$BUILD_DIR/karometteran"
x_settle start
x_click "$(pole_x 2)" "$(level_y 2)"
point deal-2 "2"
click_pole 1
point lifted "1"
x_click "$BETWEEN_X" "$POLE_Y"
point between-poles ""
click_pole 1
point own-pole-refused "1"
x_click "$CANCEL_X" "$(row_y 15)"
point cancelled "0"
x_drag "$(pole_x 1)" "$POLE_Y" "$(pole_x 2)" "$POLE_Y"
point dragged "12"
for move in 13 23 23 21 31; do
  click_pole "${move:0:1}"
  click_pole "${move:1:1}"
  X_KEYS+=$move
done
x_settle solved
x_click "$LEGEND_X" "$(row_y 20)"
point undone "6"
# A replay paused by a click anywhere, at the end of its first step, and resumed by another.
x_click "$LEGEND_X" "$(row_y 19)"
# (A paused replay polls, never settling into a read: looked at once its first step is over.)
x_click 300 30
X_KEYS+="5 "
sleep 1.5
render_png replay-paused "$X_KEYS"
x_compare replay-paused "$WORK/replay-paused.png"
x_click 300 30
point replay-resumed " "
x_click "$LEGEND_X" "$(row_y 23)"
x_ended 5 || fail "command 9 clicked did not end the game"
[ "$STATUS" = 0 ] || fail "the game ended with status $STATUS"

# Full screen on a laptop's screen: the picture 1229 by 768, scaled by no whole number.
x_stop
x_start 1366x768
x_wm
x_launch full "$BUILD_DIR/karometteran" --fullscreen
wait_until 5 bash -c "xprop -id $WIN _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN" ||
  fail "the window is not in full screen"
x_idle || fail "the game in full screen did not settle"
x_click "$(pole_x 1)" "$(level_y 3)"
point full-deal-3 "3"
x_drag "$(pole_x 1)" 285 "$(pole_x 3)" 130
point full-dragged "13"
# The edges of pole 2's area: its first and last pixel act, the pixels beside them do not.
x_click 177 "$POLE_Y"
x_click 319 "$POLE_Y"
point full-beside-pole-2 ""
x_click 178 "$POLE_Y"
point full-edge-lifted "2"
x_click 318 "$POLE_Y"
point full-edge-refused "2"
xdotool key F10
X_FIT=whole
sleep 0.3
x_click 18 "$POLE_Y"
point whole-put "1"
x_click "$LEGEND_X" "$(row_y 21)"
point whole-dealt-again "7"
x_click "$LEGEND_X" "$(row_y 23)"
x_ended 5 || fail "command 9 clicked in full screen did not end the game"

finish
