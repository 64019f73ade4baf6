# The game on any X screen: at depths 8 (a colour map), 15, 16 and 30 bits a pixel it shows
# build/render's picture in the screen's colours (converted where its format is not the one
# drawn); and without a window manager, where a full-screen request is granted by nobody, the
# picture fills the window the game really has: --fullscreen, F11 on and F11 off.
source "$(dirname "$0")/x_session.sh"

for depth in 8 15 16 30; do
  x_start 1600x1000 "$depth"
  # Fewer than 8 bits a colour keep the palette's levels only to within a few: 5 or 6 bits (and
  # the capture's reading of them) to within 4 %, the 3 bits of an 8-bit true-colour screen
  # to within 8 %. The palette's colours lie a third of the range apart.
  case $depth in
    8) X_FUZZ=8% ;;
    15 | 16) X_FUZZ=4% ;;
    *) X_FUZZ=0 ;;
  esac
  x_launch "depth-$depth" "$BUILD_DIR/karometteran"
  x_play "depth-$depth-deal" "3"
  x_play "depth-$depth-lifted" "1"
  x_type 09
  x_ended 5 || fail "depth $depth: command 9 did not end the game"
  [ "$STATUS" = 0 ] || fail "depth $depth: status $STATUS"
  x_stop
done
X_FUZZ=0

# No window manager: SDL takes full screen as granted, the window keeps its size.
x_start 1600x1000
x_launch no-wm "$BUILD_DIR/karometteran" --fullscreen
x_play no-wm-fullscreen "3"
xdotool key F11
x_play no-wm-f11-off "1"
xdotool key F11
x_play no-wm-f11-on "3"
x_type 9
x_ended 5 || fail "no window manager: command 9 did not end the game"

finish
