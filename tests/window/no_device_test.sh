# Without a display the game says so in one line on stderr and exits with status 1, never
# waiting for keys nobody can type; without an audio device it plays on silently.
source "$(dirname "$0")/x_session.sh"

# no_display LABEL ENV...: runs the game with this environment and no display.
no_display() {
  local label=$1
  shift
  timeout 20 env -u WAYLAND_DISPLAY "$@" "$BUILD_DIR/karometteran" \
    >"$WORK/$label.out" 2>"$WORK/$label.err"
  local status=$? lines
  lines=$(wc -l <"$WORK/$label.err")
  [ "$status" = 1 ] || fail "$label: status $status, not 1"
  [ "$lines" = 1 ] || fail "$label: $lines lines on stderr: $(head -n 5 "$WORK/$label.err")"
  grep -q '^karometteran: cannot open a window: ' "$WORK/$label.err" ||
    fail "$label: stderr says '$(cat "$WORK/$label.err")'"
  [ -s "$WORK/$label.out" ] && fail "$label: wrote on stdout"
  note "$label: status $status, stderr: $(cat "$WORK/$label.err")"
}

no_display no-display -u DISPLAY
# A display number nothing answers on.
no_display dead-display DISPLAY=:999
no_display dead-display-x11-asked DISPLAY=:999 SDL_VIDEODRIVER=x11

# No audio device: every beep is silent, the game goes on, and it is said once.
x_start 1600x1000
export SDL_AUDIODRIVER=no-such-driver
x_launch game "$BUILD_DIR/karometteran"
keys="1x313120"
x_play silent "$keys"
lines=$(wc -l <"$WORK/game.err")
[ "$lines" -le 1 ] || fail "without sound, $lines lines on stderr: $(head -n 5 "$WORK/game.err")"
note "without sound, stderr: $(cat "$WORK/game.err")"
x_type "9"
x_ended 5 || fail "command 9 did not end the silent game"
[ "$STATUS" = 0 ] || fail "the silent game ended with status $STATUS"

# With an audio device (SDL's dummy one) the same game does not claim to have none.
export SDL_AUDIODRIVER=dummy
x_launch sound "$BUILD_DIR/karometteran"
x_play - "$keys"
grep -q "no sound" "$WORK/sound.err" && fail "with an audio device: $(cat "$WORK/sound.err")"
x_type "9"
x_ended 5 || fail "command 9 did not end the game with sound"
[ "$STATUS" = 0 ] || fail "the game with sound ended with status $STATUS"

finish
