# The hint key in the real window: F2 twelve times from the deal of two disks a set solves the
# puzzle in the fewest moves, the window showing what the scripted session shows after the same
# hints; the title then gives the fewest moves beside the player's, and F2 at the count prompt
# does nothing.
source "$(dirname "$0")/x_session.sh"
need xprop

x_start 1600x1000
x_wm
x_launch game "$BUILD_DIR/karometteran"
xdotool key F2
x_idle || fail "the game did not settle after F2 at the count prompt"
x_play title ""
x_play deal "2"
for _ in $(seq 12); do
  xdotool key F2
  sleep 0.05
done
x_idle || fail "the game did not settle after the hints"
"$BUILD_DIR/render" --keys 2 --hints 12 --png "$WORK/hinted.png" >"$WORK/hinted.render"
x_compare hinted "$WORK/hinted.png"
grep -q "6 回で完成です" "$WORK/hinted.render" || fail "the hints did not solve in 6 moves"
title=$(xprop -id "$WIN" _NET_WM_NAME)
[ "$title" = '_NET_WM_NAME(UTF8_STRING) = "カロメッテラン - 6回で完成（最少 6回） · F1 遊び方 help"' ] ||
  fail "the title once solved: $title"
note "solved by F2 alone in 6 moves; $title"
x_type 9
x_ended 5 || fail "command 9 did not end the game"
finish
