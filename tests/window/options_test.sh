# The options that set how the game starts, in its real window: --scale N opens the window at N
# times 640 by 400 whatever fits the screen, --fullscreen starts in full screen (F11 leaves it
# for the window at the usual scale), --mute opens no sound device while the game still counts
# its beeps. Each shows exactly the render tool's picture.
source "$(dirname "$0")/x_session.sh"
need xprop

keys="1x313120"  # a refused count, a deal of three, a move, a refused placement, a put-back
render_png game "$keys"
[ "$BEEPS" -gt 0 ] || fail "the keys '$keys' make no beep"

# play LABEL: types the keys into the window just opened and compares the picture.
play() { x_play "$1" "$keys"; }
# quit LABEL: command 9 ends the game with status 0.
quit() {
  x_type "9"
  x_ended 5 || fail "$1: command 9 did not end the game"
  [ "$STATUS" = 0 ] || fail "$1: the game ended with status $STATUS"
}
# size_is LABEL WIDTH HEIGHT
size_is() {
  x_geometry
  [ "$WIDTH" = "$2" ] && [ "$HEIGHT" = "$3" ] || fail "$1: window ${WIDTH}x$HEIGHT, not $2x$3"
}

# A screen on which the largest whole scale that fits is 4.
x_start 2600x1700
for scale in 1 3; do
  x_launch scale-$scale "$BUILD_DIR/karometteran" --scale "$scale"
  size_is "--scale $scale" $((640 * scale)) $((400 * scale))
  play "scale-$scale"
  quit "--scale $scale"
done
x_stop

x_start 1600x1000
x_wm
full_screen() { xprop -id "$WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }
x_launch fullscreen "$BUILD_DIR/karometteran" --fullscreen
wait_until 5 full_screen || fail "--fullscreen: the window is not in full screen"
size_is "--fullscreen" 1600 1000
play fullscreen
xdotool key F11
wait_until 5 bash -c "! xprop -id $WIN _NET_WM_STATE | grep -q FULLSCREEN" ||
  fail "F11 did not leave the full screen --fullscreen started"
sleep 0.5
size_is "--fullscreen, then F11" 1280 800
quit "--fullscreen"

# SDL's disk driver writes the sound to a file, made when the device opens: with --mute it is
# never made, while the same game without --mute makes it.
export SDL_AUDIODRIVER=disk
for mute in "" --mute; do
  label=sound${mute:+-muted}
  export SDL_DISKAUDIOFILE="$WORK/$label.raw"
  x_launch "$label" "$BUILD_DIR/karometteran" $mute
  play "$label"
  sleep 0.3
  if [ -n "$mute" ]; then
    [ -e "$SDL_DISKAUDIOFILE" ] && fail "--mute: the sound device was opened"
    lines=$(wc -l <"$WORK/$label.err")
    [ "$lines" = 0 ] || fail "--mute: stderr says $(head -n 3 "$WORK/$label.err")"
  else
    [ -s "$SDL_DISKAUDIOFILE" ] || fail "without --mute the beeps reached no sound device"
  fi
  quit "$label"
done

finish
