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

finish
