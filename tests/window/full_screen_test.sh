# Full screen on a laptop's 1366 by 768 and a 1920 by 1080 screen, under a window manager: the
# window is mapped in full screen at once, never as a window first; the picture fills the
# height with its shape kept, black bars at the sides only, sharply scaled (every pixel's centre
# in the colour the render tool gives it), also after a move redraws part of it; --integer and
# F10 keep whole multiples only, exactly. The window carries the game's own icon, the desktop's
# picture.
source "$(dirname "$0")/x_session.sh"
need xprop

keys="31332"
render_png game "$keys"
render_png lifted "${keys}1"

full_screen() { xprop -id "$WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }

# filled LABEL PICTURE W H X Y: the capture shows the picture in exactly that place, on black.
filled() {
  sleep 0.25 # a beep's flash of the border is over
  import -window "$WIN" "$WORK/$1.png" 2>/dev/null || { fail "$1: cannot capture the window"; return; }
  "$BUILD_DIR/check_centres" "$WORK/$1.png" "$2" "$5" "$6" "$3" "$4" >"$WORK/$1.centres" ||
    fail "$1: not ${3}x$4 at $5,$6: $(head -n 3 "$WORK/$1.centres" | tr '\n' ';')"
}

# mapped_full LABEL SCREEN: SDL's log of the window's events (SDL_EVENT_LOGGING) holds no size
# but the screen's: the window manager mapped the window in full screen at once, never as a
# window first, so that the first picture is drawn once, at its final size.
mapped_full() {
  local sizes
  sizes=$(grep -oE 'SDL_WINDOWEVENT_(RESIZED|SIZE_CHANGED) data1=[0-9]+ data2=[0-9]+' \
    "$WORK/$1.err" | sed -E 's/.*data1=([0-9]+) data2=([0-9]+)/\1x\2/' | sort -u | tr '\n' ' ')
  [ "$sizes" = "$2 " ] || fail "$1: the window had the sizes ${sizes:-(none logged)}, not $2 alone"
}

# full SCREEN W H X Y: the game started in full screen on a screen of that size fills it so.
full() {
  local screen=$1
  x_start "$screen"
  x_wm
  X_FIT=fill
  x_launch "full-$screen" env SDL_EVENT_LOGGING=1 "$BUILD_DIR/karometteran" --fullscreen
  wait_until 5 full_screen || fail "$screen: the window is not in full screen"
  x_type "$keys"
  x_idle || fail "$screen: the game did not settle"
  x_geometry
  [ "${WIDTH}x$HEIGHT" = "$screen" ] || fail "$screen: full screen is ${WIDTH}x$HEIGHT"
  mapped_full "full-$screen" "$screen"
  filled "$screen" "$WORK/game.png" "$2" "$3" "$4" "$5"
  # A lift redraws one disk: only its tiles are scaled again, to the same result.
  x_type 1
  x_idle || fail "$screen: the game did not settle after the lift"
  filled "$screen-lifted" "$WORK/lifted.png" "$2" "$3" "$4" "$5"
  # F10: whole multiples only, exactly; F10 again fills the screen once more.
  xdotool key F10
  X_FIT=whole
  sleep 0.3
  x_idle || fail "$screen: the game did not settle after F10"
  x_compare "$screen-whole" "$WORK/lifted.png"
  xdotool key F10
  X_FIT=fill
  sleep 0.3
  x_idle || fail "$screen: the game did not settle after F10 again"
  filled "$screen-filled-again" "$WORK/lifted.png" "$2" "$3" "$4" "$5"
  x_type 0
  x_type 9
  x_ended 5 || fail "$screen: command 9 did not end the game"
}

full 1366x768 1229 768 68 0
x_stop
full 1920x1080 1728 1080 96 0

# --integer in full screen: the picture at 640 by 400, exact, centred on black; the window's
# icon is the desktop's at the same size.
x_stop
x_start 1366x768
x_wm
X_FIT=whole
x_launch integer "$BUILD_DIR/karometteran" --fullscreen --integer
wait_until 5 full_screen || fail "--integer: the window is not in full screen"
x_type "$keys"
x_idle || fail "--integer: the game did not settle"
x_geometry
x_place "$WIDTH" "$HEIGHT"
[ "$PSCALE" = 1 ] && [ "$PX" = 363 ] && [ "$PY" = 184 ] ||
  fail "--integer on 1366x768: the picture is not placed at scale 1, 363,184"
x_compare integer "$WORK/game.png"

size=$("$BUILD_DIR/window_icon" "$WIN" "$WORK/icon.png") || fail "the window has no icon (_NET_WM_ICON)"
if [ -n "$size" ]; then
  "$BUILD_DIR/tools/icon" "${size%x*}" "$WORK/desktop-icon.png" || fail "the icon tool failed"
  convert "$WORK/desktop-icon.png" -background black -flatten "$WORK/desktop-icon.rgb.png"
  differ=$(compare -metric AE "$WORK/desktop-icon.rgb.png" "$WORK/icon.png" null: 2>&1)
  [ "$differ" = 0 ] || fail "the window's $size icon differs from the desktop's in $differ pixels"
  note "the window's icon: $size, the desktop's picture"
fi
x_type 9
x_ended 5 || fail "--integer: command 9 did not end the game"

finish
