# The game on any X screen: at depths 8 (a colour map), 15, 16 and 30 bits a pixel it shows
# build/render's picture in the screen's colours (converted where its format is not the one
# drawn); on a server that shares no memory with its clients, the same picture; and without a
# window manager, where a full-screen request is granted by nobody, the picture fills the window
# the game really has: --fullscreen, F11 on and F11 off.
source "$(dirname "$0")/x_session.sh"

for depth in 8 15 16 30; do
  x_start 1600x1000 "$depth"
  # Other than 8 bits a colour hold the palette's shades only to the screen's levels: the
  # reference is brought to them, and the capture's reading of them may be off by a hair.
  case $depth in
    8) X_LEVELS="7 7 3" ;;
    15) X_LEVELS="31 31 31" ;;
    16) X_LEVELS="31 63 31" ;;
    30) X_LEVELS="1023 1023 1023" ;;
  esac
  X_FUZZ=0.5%
  x_launch "depth-$depth" "$BUILD_DIR/karometteran"
  x_play "depth-$depth-deal" "3"
  x_play "depth-$depth-lifted" "1"
  x_type 09
  x_ended 5 || fail "depth $depth: command 9 did not end the game"
  [ "$STATUS" = 0 ] || fail "depth $depth: status $STATUS"
  x_stop
done
X_FUZZ=0 X_LEVELS=

# A server that shares no memory with its clients (no MIT-SHM): the picture goes over the
# connection instead, the same.
x_start 1600x1000 24 -extension MIT-SHM
x_launch no-shm "$BUILD_DIR/karometteran"
x_play no-shm-deal "3"
x_play no-shm-lifted "1"
x_play no-shm-moved "3"
x_type 9
x_ended 5 || fail "no shared memory: command 9 did not end the game"
x_stop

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
