# The beeps a player hears: the tones the game queues to the audio device (SDL's disk driver,
# written to a pipe) for a scripted game number exactly the beeps build/render counts for the
# same keys, each heard apart even when two come in a row.
source "$(dirname "$0")/x_session.sh"
need mkfifo od awk

# The disk driver opens its file anew each time the device opens; through a pipe held open here
# nothing written is lost between openings.
mkfifo "$WORK/audio.fifo"
exec 3<>"$WORK/audio.fifo"
cat <&3 >"$WORK/audio.raw" &
x_pids+=($!)
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.fifo"

x_start 1600x1000
x_launch game "$BUILD_DIR/karometteran"

# Refused counts, a move, a refused placement (two beeps in a row) and a put-back, ten beeps in
# a row (a disk lifted and put back five times), a replay
# paused by a space and resumed by another, and a replay stopped by the return key.
x_play - "1x3"
x_play - "13"
x_play - "120"
# While the device is open a beep queues its own samples: ten beeps in a row wake the device's
# thread ("beeper") no more often than its linger's end comes round, not once a beep.
beeper_switches() {
  local t
  for t in "/proc/$PID/task/"*; do
    [ "$(cat "$t/comm" 2>/dev/null)" = beeper ] || continue
    awk '/ctxt_switches/ { n += $2 } END { print n + 0 }' "$t/status"
    return
  done
  echo none
}
before=$(beeper_switches)
x_play - "1010101010"
after=$(beeper_switches)
note "the beeper's context switches over ten beeps: $before before, $after after"
[ "$before" != none ] && [ "$after" != none ] || fail "no beeper thread while beeping ($before, $after)"
[ "$before" = none ] || [ "$after" = none ] || [ $((after - before)) -le 3 ] ||
  fail "ten beeps woke the beeper $((after - before)) times: each beep wakes it"
x_type "5 "  # the replay pauses at the end of its first step: no key read to wait for
X_KEYS+="5 "
sleep 1.5
x_play - " "
x_play - '5\r'
render_png beeps "$X_KEYS"

# Every tone has played and the device has closed after its second of silence.
sleep 2
# Tones are runs of sound between stretches of at least 10 ms (480 samples) of silence.
tones=$(od -An -v -td2 -w2 "$WORK/audio.raw" | awk '
  BEGIN { quiet = 480 }
  $1 != 0 { if (quiet >= 480) tones++; quiet = 0; next }
  { quiet++ }
  END { print tones + 0 }')
note "keys '$X_KEYS': $tones tones queued, render counts $BEEPS beeps"
[ "$BEEPS" -gt 0 ] || fail "render counted no beeps"
[ "$tones" = "$BEEPS" ] || fail "$tones tones reached the audio device, render counts $BEEPS beeps"

# The screen agrees as well, and the device closed during the silence: the game sleeps.
x_compare after-beeps "$WORK/beeps.png"
threads=$(x_threads)
[ "$threads" = 1 ] || fail "$threads threads after the silence: the audio device is still open"

finish
