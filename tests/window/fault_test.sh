# The display going away under the game: the X server killed while the game waits at the count
# prompt, the source prompt and the destination prompt, during a replay step and during a
# replay pause, with and without an audio device. Each time the game ends within a few seconds
# with status 1 and a line on stderr about the display; it never spins and never hangs. (No
# display at all and no audio device are the no_device test's.)
source "$(dirname "$0")/x_session.sh"

# Seconds the game may take to notice that its display has gone.
END_LIMIT=5

# kill_x_during KEYS SETTLE NAME AUDIO: types the keys, lets them act for SETTLE seconds, then
# ends the X server.
kill_x_during() {
  local keys=$1 settle=$2 name=$3 audio=$4
  x_start
  x_launch game env SDL_AUDIODRIVER="$audio" "$BUILD_DIR/karometteran"
  [ -n "$keys" ] && x_type "$keys"
  sleep "$settle"
  kill -0 "$PID" 2>/dev/null || { fail "$name: the game ended before the display went"; return; }
  local t0 ms message
  t0=$(date +%s%N)
  x_stop
  if ! x_ended "$END_LIMIT"; then
    fail "$name: the game still runs $END_LIMIT s after its display went"
    return
  fi
  ms=$((($(date +%s%N) - t0) / 1000000))
  [ "$STATUS" = 1 ] || fail "$name: the game ended with status $STATUS, not 1"
  message=$(grep -v -e '^ALSA lib' -e 'no sound' "$WORK/game.err")
  echo "$message" | grep -qiE "display|X connection|X server" ||
    fail "$name: no word about the display on stderr: $message"
  note "display gone $name (audio $audio): status $STATUS after $ms ms: $message"
}

# A replay step lasts 0.6 s: 0.3 s after the 5 the replay is inside its first step; with a
# space typed after the 5 it pauses at the end of that step.
for audio in no-such-driver dummy; do
  kill_x_during "" 0.5 "at the count prompt" "$audio"
  kill_x_during "2" 0.5 "at the source prompt" "$audio"
  kill_x_during "21" 0.5 "at the destination prompt" "$audio"
  kill_x_during "213315" 0.3 "during a replay step" "$audio"
  kill_x_during "213315 " 1.5 "during a replay pause" "$audio"
done

finish
