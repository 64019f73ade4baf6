# The Windows program by the places of its keys: on the us and fr layouts the main row's digit
# keys, pressed as X key codes, play the same game as the digits on build/render's picture,
# though on fr they type & é " ' ( - è _ ç à. Wine reads the accented keys of a layout as keys
# only in a locale whose characters hold them: a Latin-1 one, made here.
source "$(dirname "$0")/wine_session.sh"
need setxkbmap localedef

# x_press KEYS: the digit keys of the main row (X key codes 10 to 19) by their places.
x_press() {
  local script=$1 codes=() ch
  while [ -n "$script" ]; do
    ch=${script:0:1} script=${script:1}
    case $ch in
      0) codes+=(19) ;;
      [1-9]) codes+=($((9 + ch))) ;;
      *) echo "no place for key '$ch'"; exit 1 ;;
    esac
  done
  xdotool key --delay 30 "${codes[@]}"
}

mkdir -p "$WORK/locale"
localedef -i fr_FR -f ISO-8859-1 "$WORK/locale/fr_FR.ISO-8859-1" 2>"$WORK/localedef.err" ||
  { cat "$WORK/localedef.err"; fail "no Latin-1 locale could be made"; finish; }
export LOCPATH="$WORK/locale" LC_ALL=fr_FR.ISO-8859-1

x_start 1600x1000
x_wm
for layout in us fr; do
  wine_end
  setxkbmap -layout "$layout" || { fail "setxkbmap $layout failed"; continue; }
  # Wine learns the layout when its server starts: a prefix and a server of the layout's own.
  wine_prefix "prefix-$layout"
  w_launch "game-$layout"
  x_settle "$layout-start"
  for step in "$layout-deal:3" "$layout-lifted:1" "$layout-refused:2" "$layout-put-back:0" \
    "$layout-moved:13" "$layout-undone:6" "$layout-refused-again:12" "$layout-put-back-again:0"; do
    x_press "${step#*:}"
    X_KEYS+=${step#*:}
    x_settle "${step%%:*}" || break
  done
  x_press 9
  x_ended 10 || fail "$layout: command 9 did not end the game"
  [ "$STATUS" = 0 ] || fail "$layout: the game ended with status $STATUS"
done

finish
