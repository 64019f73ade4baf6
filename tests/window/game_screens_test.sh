# The game a player runs: real key events typed into build/karometteran under Xvfb give, at
# every wait for a key, exactly the picture that build/render draws for the same keys.
source "$(dirname "$0")/x_session.sh"

x_start 1600x1000
x_launch game "$BUILD_DIR/karometteran"

keys=""
# check LABEL KEYS: types the keys into the window, waits until the game sits in a read, and
# compares the window with the render tool's picture of all keys typed so far.
check() {
  local label=$1 more=$2
  x_type "$more"
  keys+=$more
  if ! x_idle; then
    fail "$label: the game did not settle into a key read after '$keys'"
    return
  fi
  render_png "$label" "$keys"
  x_compare "$label" "$WORK/$label.png"
}

check start ""
check deal-2 "2"
check deal-3-after-command-8 "83"
check deal-4 "84"
check deal-5 "85"
# Two disks a set: lift the top disk of pole 1, move it to pole 3, then try the larger disk of
# pole 1 onto the smaller one of pole 2 (refused, asked again), and put it back.
check lifted "821"
check moved "3"
check refused "12"
check put-back "0"
check full-undo "6666"
check solved "121323232131"
# A replay stopped by the return key typed at once: it stops at the end of the first step.
check stopped-replay '5\r'
check undo-after-stop "6"
check refused-commands "56x"

x_type "9"
x_ended 5 || fail "command 9 did not end the game"
[ "$STATUS" = 0 ] || fail "the game ended with status $STATUS"

finish
