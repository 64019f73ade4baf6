# Started with standard input, output or error closed (as some launchers and scripts start a
# program), each alone and all three, with an audio device that plays (SDL's dummy driver) and
# with one that fails: the closed streams are /dev/null in the running game, not the display's
# connection or a sound device, and the game shows a scripted game exactly as build/render
# does, then ends on 9 with status 0.
source "$(dirname "$0")/x_session.sh"

x_start 1600x1000

# Refused counts (beeps), a deal, a move, a refused placement (two beeps) and a put-back.
keys="1x313120"

# closed_run AUDIO FDS...: the game with these descriptors closed and this audio driver.
closed_run() {
  local audio=$1
  shift
  local fds="$*"
  local fd closes="" label="closed-${fds// /-}-$audio"
  for fd in "$@"; do closes+=" $fd>&-"; done
  x_launch "$label" env SDL_AUDIODRIVER="$audio" \
    bash -c "exec \"\$0\" $closes" "$BUILD_DIR/karometteran"
  for fd in "$@"; do
    local target
    target=$(readlink "/proc/$PID/fd/$fd")
    [ "$target" = /dev/null ] || fail "$label: descriptor $fd is $target, not /dev/null"
  done
  x_play "$label" "$keys"
  x_type "9"
  x_ended 5 || fail "$label: command 9 did not end the game"
  [ "$STATUS" = 0 ] || fail "$label: the game ended with status $STATUS"
  note "$label: status $STATUS"
}

for audio in dummy no-such-driver; do
  closed_run "$audio" 0
  closed_run "$audio" 1
  closed_run "$audio" 2
  closed_run "$audio" 0 1 2
done

finish
