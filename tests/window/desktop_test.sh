# What the window tells the desktop of itself: its class is the desktop entry's id, which the
# entry's StartupWMClass names, so that a dock ties the window to its launcher; it never asks to
# bypass the compositor; its legacy WM_NAME is text older tools can read (COMPOUND_TEXT), its
# _NET_WM_NAME the title in UTF-8.
source "$(dirname "$0")/x_session.sh"
need xprop

shopt -s nullglob
entries=("$BUILD_DIR"/packaging/*.desktop)
shopt -u nullglob
[ "${#entries[@]}" = 1 ] || { echo "want one desktop entry in $BUILD_DIR/packaging"; exit 1; }
id=$(basename "${entries[0]}" .desktop)
wm_class=$(sed -n 's/^StartupWMClass=//p' "${entries[0]}")
[ "$wm_class" = "$id" ] || fail "the entry's StartupWMClass is '$wm_class', not its id $id"

x_start 1600x1000
x_wm
x_launch game "$BUILD_DIR/karometteran"
class=$(xprop -id "$WIN" WM_CLASS)
[ "$class" = "WM_CLASS(STRING) = \"$id\", \"$id\"" ] || fail "the window's class: $class"
bypass=$(xprop -id "$WIN" _NET_WM_BYPASS_COMPOSITOR)
[[ $bypass == *"no such atom"* || $bypass == *"not found"* || $bypass == *"= 0"* ]] ||
  fail "the window bypasses the compositor: $bypass"
name=$(LC_ALL=C.UTF-8 xprop -id "$WIN" WM_NAME)
[ "$name" = 'WM_NAME(COMPOUND_TEXT) = "カロメッテラン - F1 遊び方 help"' ] || fail "the legacy title: $name"
net_name=$(xprop -id "$WIN" _NET_WM_NAME)
[ "$net_name" = '_NET_WM_NAME(UTF8_STRING) = "カロメッテラン - F1 遊び方 help"' ] || fail "the title: $net_name"
note "class $id, no compositor bypass, WM_NAME in COMPOUND_TEXT"

# A class the player set in the environment wins.
x_type 29
x_ended 5 || fail "command 9 did not end the game"
SDL_VIDEO_X11_WMCLASS=mine x_launch mine "$BUILD_DIR/karometteran"
class=$(xprop -id "$WIN" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "mine", "mine"' ] || fail "SDL_VIDEO_X11_WMCLASS=mine: $class"
x_type 29
x_ended 5 || fail "command 9 did not end the second game"

finish
