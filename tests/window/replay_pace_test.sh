# A replay keeps its pace while keys stream in: a replay of 6 steps (18 counting pauses of
# 0.2 s, 3.6 s) in the real window, timed from its message bar turning white to the bar going
# away, quiet, under a held key (real key events at an autorepeat rate) and under a flood of
# 10,000 keys. A replay that rushes (each key cutting a pause short) shows as one far shorter
# than its nominal length; a slow machine only makes it longer, so only the shortfall is held
# to a bound, and the exact figures are the benchmark's.
source "$(dirname "$0")/x_session.sh"
need python3

GAME=${GAME:-$BUILD_DIR/karometteran}
WATCH="$BUILD_DIR/watch_pixel"
WHITE=15 BOARD=9  # the colour numbers of the first set and of the board
STEPS=6
NOMINAL_MS=$((STEPS * 600))
# At least this share of the nominal length: a rushing replay loses far more.
LEAST_PERCENT=90
# A pixel of the message bar: white while the replay runs, the board's blue after it.
BAR="55 380"

x_start
x_launch game "$GAME"

x_type "2"
x_type "$(python3 -c "print('1331' * ($STEPS // 2), end='')")"
x_idle || { fail "the game did not settle after its moves"; finish; }

# replay LABEL [XDOTOOL TYPE ARGS...]: a replay, with xdotool typing the given keys meanwhile;
# sets LENGTH_MS.
replay() {
  local label=$1 typist="" t0 t1
  shift
  x_type "5" 0
  t0=$("$WATCH" "$WIN" $BAR "$WHITE" 5) || { fail "$label: the replay did not start"; finish; }
  if [ "$#" -gt 0 ]; then
    xdotool type "$@" &
    typist=$!
    x_pids+=("$typist")
  fi
  t1=$("$WATCH" "$WIN" $BAR "$BOARD" 30) || { fail "$label: the replay did not end"; finish; }
  [ -n "$typist" ] && { kill "$typist" 2>/dev/null; wait "$typist" 2>/dev/null; }
  LENGTH_MS=$(python3 -c "print(round($t1 - $t0))")
  local least=$((NOMINAL_MS * LEAST_PERCENT / 100))
  if [ "$LENGTH_MS" -lt "$least" ]; then
    fail "$label: the replay lasted $LENGTH_MS ms, under $least ms of its nominal $NOMINAL_MS ms"
  else
    note "$label: the replay lasted $LENGTH_MS ms (nominal $NOMINAL_MS ms)"
  fi
  kill -0 "$PID" 2>/dev/null || { fail "$label: the game ended"; finish; }
  # The keys left in the buffer go to the prompt, which ignores them.
  x_idle || fail "$label: the game did not settle after the replay"
}

replay quiet
# A held key: one key event every 25 ms, 40 a second, for longer than the replay lasts.
replay "held key" --delay 25 -- "$(python3 -c "print('x' * 200, end='')")"
replay flood --delay 0 -- "$(python3 -c "print('x' * 10000, end='')")"

# The game still answers: the keys were only letters, so it still shows its prompt and quits.
x_type "9"
x_ended 5 || fail "command 9 after the replays did not end the game"
finish
