# The real window under Xvfb, with the pattern tool: it opens at the largest integer scale that
# fits the desktop, shows exactly the scripted backend's picture of the same screen, sleeps
# while it waits, and reads real key events as the keys the program expects.
source "$(dirname "$0")/x_session.sh"

PATTERN="$BUILD_DIR/pattern"
"$PATTERN" --png "$WORK/pattern.png" || { echo "pattern --png failed"; exit 1; }

x_start 1600x1000
x_launch pattern "$PATTERN"
x_idle || fail "the pattern never settled into its key read"

# 1600x1000 leaves room for scale 2 with a frame around it.
x_geometry
[ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 800 ] || fail "window is ${WIDTH}x${HEIGHT}, not 1280x800"
x_compare pattern "$WORK/pattern.png"

# Asleep while it waits: no processor time for a whole second.
before=$(cpu_ns "$PID")
sleep 1
after=$(cpu_ns "$PID")
[ $((after - before)) -lt 5000000 ] ||
  fail "waiting for a key used $(((after - before) / 1000)) us of processor time in 1 s"

# Real key events, each one key read. Shift, F1 and the arrows type nothing; the keypad gives
# digits whatever NumLock says, once each; a full-width digit counts as the digit.
xdotool type --delay 30 'ab1 Z?'
xdotool key --delay 30 Return KP_Enter KP_1 KP_0 Tab BackSpace Shift_L F1 Left Up
xdotool key --delay 30 Num_Lock KP_7 Num_Lock KP_8
xdotool type --delay 30 '３'
expected="61 62 31 20 5a 3f 0d 0d 31 30 09 08 37 38 33"
count=$(wc -w <<<"$expected")
wait_until 10 test "$(wc -l <"$WORK/pattern.out")" -ge "$count" || true
got=$(tr '\n' ' ' <"$WORK/pattern.out" | sed 's/ $//')
[ "$got" = "$expected" ] || fail "keys read: '$got', expected '$expected'"

# The screen did not change with the keys, and the window still shows it.
x_idle || fail "the pattern did not settle after the keys"
x_compare after-keys "$WORK/pattern.png"

# Escape ends the pattern: status 0, window gone.
xdotool key Escape
x_ended 5 || fail "Escape did not end the pattern"
[ "$STATUS" = 0 ] || fail "pattern ended with status $STATUS"
tail -n 1 "$WORK/pattern.out" | grep -qx 1b || fail "Escape was not the last key read"

# Where no input method stands between the keys and the window, the window reads the keyboard
# itself instead of SDL: the same keys typed both ways read the same. SDL's own reading shows in
# the user time it sets on the window at every press, which the window's own never changes.
# (xdotool's first type may map a key for the moment: a key pressed then is SDL's either way.)
user_time() { xprop -id "$WIN" _NET_WM_USER_TIME 2>/dev/null; }
for way in own sdl; do
  if [ "$way" = own ]; then
    x_launch "keys-$way" "$PATTERN"
  else
    SDL_IM_MODULE=none x_launch "keys-$way" "$PATTERN"
  fi
  x_idle || fail "the pattern never settled into its key read ($way)"
  xdotool type --delay 30 'q'
  wait_until 10 test "$(wc -l <"$WORK/keys-$way.out")" -ge 1 || true
  before=$(user_time)
  xdotool key --delay 30 1 space asciitilde braceleft bar ctrl+1 ctrl+a shift+2 Caps_Lock a 1 \
    Caps_Lock KP_Home KP_1 Num_Lock KP_1 KP_Home Num_Lock KP_Enter F11 F1 Tab shift+Tab BackSpace
  xdotool keydown --delay 30 4 keyup 4 keydown 5 keydown 6 keyup 5 keyup 6
  wait_until 10 test "$(wc -l <"$WORK/keys-$way.out")" -ge 20 || true
  x_idle || true
  after=$(user_time)
  if [ "$way" = own ]; then
    [ "$before" = "$after" ] || fail "SDL read keys the window reads: $before, then $after"
  else
    [ "$before" != "$after" ] || fail "the window read keys SDL should read: $after"
  fi
  xdotool key Escape
  x_ended 5 || fail "Escape did not end the pattern ($way)"
done
own=$(tr '\n' ' ' <"$WORK/keys-own.out")
sdl=$(tr '\n' ' ' <"$WORK/keys-sdl.out")
[ "$own" = "$sdl" ] || fail "keys read by the window: '$own'; by SDL: '$sdl'"
note "read both ways: $own"

finish
