# The game by the places of its keys on four keyboard layouts: the main row's digit keys,
# pressed as X key codes (what a finger on the keyboard sends), play the same game as the
# digits on the render tool's picture, whatever the layout makes those keys type: digits on
# us, de and jp, & é " ' ( - è _ ç à on fr.
source "$(dirname "$0")/x_session.sh"
need setxkbmap

# x_press KEYS: presses the keys of the render tool's notation by their places: the digit keys
# of the main row (X key codes 10 to 19), Return (36) and Space (65).
x_press() {
  local script=$1 codes=() ch
  while [ -n "$script" ]; do
    case $script in
      '\r'*) codes+=(36) script=${script:2} ;;
      *)
        ch=${script:0:1} script=${script:1}
        case $ch in
          0) codes+=(19) ;;
          [1-9]) codes+=($((9 + ch))) ;;
          ' ') codes+=(65) ;;
          *) echo "no place for key '$ch'"; exit 1 ;;
        esac
        ;;
    esac
  done
  xdotool key --delay 30 "${codes[@]}"
}

x_start 1600x1000
for layout in us fr de jp; do
  setxkbmap -layout "$layout" || { fail "setxkbmap $layout failed"; continue; }
  note "layout $layout: the first digit key types $(xmodmap -pke | awk '$2 == 10 {print $4}')"
  x_launch "game-$layout" "$BUILD_DIR/karometteran"
  x_settle "$layout-start"
  # Deal three, lift, refuse, put back, move, take back, replay stopped at once.
  for step in "$layout-deal:3" "$layout-lifted:1" "$layout-refused:2" "$layout-put-back:0" \
    "$layout-moved:13" "$layout-undone:6" "$layout-moved-again:12" "$layout-stopped-replay:5\\r"; do
    x_press "${step#*:}"
    X_KEYS+=${step#*:}
    x_settle "${step%%:*}" || break
  done
  x_press 9
  x_ended 5 || fail "$layout: command 9 did not end the game"
  [ "$STATUS" = 0 ] || fail "$layout: the game ended with status $STATUS ($(cat "$WORK/game-$layout.err"))"
done

finish
