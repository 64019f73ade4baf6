# Where the window opens and how big: on the monitor under the pointer, at the largest whole
# scale that fits it; a --scale that does not fit is reduced with one line on stderr; full
# screen fills the window's monitor; a screen too small even for the picture gets a smaller
# window of its shape, and the game plays in it.
source "$(dirname "$0")/x_session.sh"
need xrandr xprop

# x_position: sets X and Y, the window's place on the screen.
x_position() {
  eval "$(xdotool getwindowgeometry --shell "${1:-$WIN}" | grep -E '^(X|Y)=')"
}

# inside LABEL LEFT TOP RIGHT BOTTOM: the window lies wholly within that part of the screen.
inside() {
  x_geometry
  x_position
  if [ "$X" -lt "$2" ] || [ "$Y" -lt "$3" ] || [ $((X + WIDTH)) -gt "$4" ] ||
    [ $((Y + HEIGHT)) -gt "$5" ]; then
    fail "$1: window ${WIDTH}x${HEIGHT}+$X+$Y is not within $2,$3 to $4,$5"
  else
    note "$1: window ${WIDTH}x${HEIGHT}+$X+$Y, within $2,$3 to $4,$5"
  fi
}

size_is() {
  x_geometry
  [ "$WIDTH" = "$2" ] && [ "$HEIGHT" = "$3" ] || fail "$1: window ${WIDTH}x${HEIGHT}, not $2x$3"
}

quit() {
  x_focus
  x_type 9
  x_ended 5 || fail "$1: command 9 did not end the game"
  [ "$STATUS" = 0 ] || fail "$1: the game ended with status $STATUS"
}

# --- One monitor of 1920 by 1080: --scale 3 would be 1200 rows high. -----------------------
x_start 1920x1080
for scale in 3 16; do
  x_launch "scale-$scale" "$BUILD_DIR/karometteran" --scale "$scale"
  size_is "--scale $scale" 1280 800
  inside "--scale $scale" 0 0 1920 1080
  said=$(grep -c -- "--scale $scale does not fit" "$WORK/scale-$scale.err")
  [ "$said" = 1 ] || fail "--scale $scale: not said once on stderr: $(cat "$WORK/scale-$scale.err")"
  x_play "scale-$scale" "2"
  quit "--scale $scale"
done
x_launch scale-2 "$BUILD_DIR/karometteran" --scale 2
grep -q "does not fit" "$WORK/scale-2.err" && fail "--scale 2 said it does not fit"
x_play - "2"
quit "--scale 2"

# --- The work area of the current desktop leaves the panels and docks out; a current desktop
# past the areas listed leaves the whole monitor. (No window manager here: the root's properties
# are set by hand.)
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA 0,0,1920,1080,400,300,1000,600
for case in "1:640:400:400:300:1400:900" "0:1280:800:0:0:1920:1080" \
  "4294967295:1280:800:0:0:1920:1080"; do
  IFS=: read -r current w h left top right bottom <<<"$case"
  xprop -root -f _NET_CURRENT_DESKTOP 32c -set _NET_CURRENT_DESKTOP "$current"
  x_launch "desktop-$current" "$BUILD_DIR/karometteran"
  size_is "current desktop $current" "$w" "$h"
  inside "current desktop $current" "$left" "$top" "$right" "$bottom"
  x_play - "2"
  quit "current desktop $current"
done
xprop -root -remove _NET_CURRENT_DESKTOP
# A work area that any client may set past every screen, its sums past any int, says nothing of
# the monitor: the whole of it is used.
for area in 4294967295,4294967295,4294967295,4294967295 2147483647,2147483647,2147483647,2147483647 \
  0,0,4294967295,4294967295; do
  xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "$area"
  x_launch "area-${area%%,*}" "$BUILD_DIR/karometteran"
  size_is "work area $area" 1280 800
  inside "work area $area" 0 0 1920 1080
  x_play - "2"
  quit "work area $area"
done
xprop -root -remove _NET_WORKAREA

# --- The same screen split into two monitors. ------------------------------------------------
xrandr --setmonitor left 960/254x1080/286+0+0 screen >/dev/null &&
  xrandr --setmonitor right 960/254x1080/286+960+0 none >/dev/null ||
  { fail "xrandr cannot split the screen: $(xrandr --listmonitors)"; finish; }
note "$(xrandr --listmonitors | tr '\n' ';')"
for place in "left:300:500:0:960" "right:1500:500:960:1920"; do
  IFS=: read -r name px py left right <<<"$place"
  xdotool mousemove "$px" "$py"
  x_launch "on-$name" "$BUILD_DIR/karometteran"
  size_is "the pointer on the $name monitor" 640 400
  inside "the pointer on the $name monitor" "$left" 0 "$right" 1080
  x_play "on-$name" "3"
  quit "the $name monitor"
done

# Under a window manager, full screen fills the window's monitor only.
x_wm
xdotool mousemove 1500 500
x_launch full "$BUILD_DIR/karometteran"
X_KEYS=""
x_focus
xdotool key F11
wait_until 5 bash -c "x=\$(xdotool getwindowgeometry --shell $WIN); [[ \$x == *WIDTH=960* ]]" ||
  fail "full screen did not take the right monitor's width"
x_settle full-screen-right
inside "full screen on the right monitor" 960 0 1920 1080
size_is "full screen on the right monitor" 960 1080
x_play - "2"
quit "full screen"
x_stop

# --- A small screen: even 640 by 400 and a frame do not fit 640 by 480. ----------------------
x_start 640x480
x_launch small "$BUILD_DIR/karometteran"
inside "a 640x480 screen" 0 0 640 480
x_geometry
[ "$WIDTH" -lt 640 ] || fail "a 640x480 screen: window ${WIDTH}x${HEIGHT} leaves no room for a frame"
[ $((WIDTH * 10)) = $((HEIGHT * 16)) ] || fail "a 640x480 screen: window ${WIDTH}x${HEIGHT} is not 16:10"
x_play - "2"
quit "the small screen"

finish
