# Floods of keys into the real window under Xvfb, typed with xdotool:
#   1. 10,000 keys while the program waits at its prompts: every key is taken, in order; the
#      window ends up exactly as build/render shows the same keys;
#   2. 10,000 keys while a replay runs: the replay polls one key a step and the rest wait in the
#      key buffer, which keeps the first 256 in order and drops the newer ones, so a 9 typed
#      after the first 256 never quits, and a move typed before it is made after the replay;
# with the resident memory bounded throughout (every prompt beeps into an audio device that
# plays them in real time, so the sound waiting must stay bounded too), and the program still
# answering afterwards.
# The floods measure the keys, not the disk: each prompt is on the disk before the next key is
# taken, so on a disk slower than 5,000 prompts a second the buffer would fill and drop keys, as
# it says it does. Where there is a memory file system, the game's home is on it.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
source "$(dirname "$0")/x_session.sh"
need python3

# Memory the floods may add to the program, in kB.
RSS_LIMIT_KB=8192

x_start
x_launch game "$BUILD_DIR/karometteran"  # SDL's dummy audio device: it plays every beep

# flood LABEL KEYS: types the keys as fast as the X server takes them.
flood() {
  local t0 t1
  t0=$(date +%s%N)
  x_type "$2" 0
  t1=$(date +%s%N)
  TYPED_MS=$(((t1 - t0) / 1000000))
}
x_play deal "2"
rss_start=$(x_rss_kb)

# 1. At the prompts: a disk to pole 3 and back, 2,499 times, then once more to pole 3 and two
# completion checks: 10,000 keys, 5,000 moves, and any key lost or reordered would leave another
# position or move number.
flood1=$(python3 -c "print('1331' * 2499 + '1344', end='')")
flood prompts "$flood1"
X_KEYS+=$flood1
x_settle prompt-flood
note "flood at the prompts: ${#flood1} keys typed in $TYPED_MS ms, all taken in order;" \
  "resident memory $rss_start -> $(x_rss_kb) kB"

# 2. During a replay: a fresh deal, 10 moves that lead back to the deal, and a replay of them
# (10 steps of 0.6 s). The flood starts with 250 keys that do nothing, a move 1 to 3, ten more
# that do nothing, then a 9 that must never be taken, then keys that do nothing.
setup="7$(python3 -c "print('1331' * 5, end='')")"
x_play replay-setup "$setup" 0
flood2=$(python3 -c "print('x' * 250 + '13' + 'x' * 10 + '9' + 'x' * (10000 - 263), end='')")
flood replay "5$flood2"
kill -0 "$PID" 2>/dev/null || { fail "the game ended during the flood of a replay"; finish; }
rss_replay=$(x_rss_kb)
# What remains are the first keys up to the buffer's bound: the move is among them, the 9 not.
X_KEYS+="5${flood2:0:262}"
x_settle replay-flood
kill -0 "$PID" 2>/dev/null || { fail "a key past the buffer's 256 was taken: the 9 quit"; finish; }
note "flood during a replay: ${#flood2} keys typed in $TYPED_MS ms; the first 256 kept in order," \
  "the rest dropped; resident memory $rss_replay kB"

growth=$((rss_replay - rss_start))
# Under AddressSanitizer freed memory waits in a quarantine of up to 256 MB before it is used
# again, so the resident size says nothing there: the bound is kept by the normal build.
if grep -q '^SANITIZE:BOOL=ON' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null; then
  note "sanitized build: resident memory grew by $growth kB, not held to the bound"
elif [ "$growth" -gt "$RSS_LIMIT_KB" ]; then
  fail "resident memory grew by $growth kB during the floods (limit $RSS_LIMIT_KB kB)"
fi
peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$PID/status")

# Still answering: a move back, then the end.
x_play after-floods "31"
x_type "9"
x_ended 5 || fail "command 9 after the floods did not end the game"
[ "$STATUS" = 0 ] || fail "command 9 after the floods ended with status $STATUS"
note "resident memory grew by $growth kB over 20,000 keys (peak $peak kB)"
finish
