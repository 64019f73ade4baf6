# Without a display the game says so in one line on stderr naming the cause (none named, one
# nothing answers on, one that refused, too few file descriptors) and exits with status 1,
# never waiting for keys nobody can type; without an audio device it plays on silently. A
# --help or --version that cannot be written gives status 1 and a line.
source "$(dirname "$0")/x_session.sh"

# no_display LABEL CAUSE ENV...: runs the game with this environment and no window to be had;
# its one line must name the cause (a pattern).
no_display() {
  local label=$1 cause=$2
  shift 2
  timeout 20 env -u WAYLAND_DISPLAY "$@" "$BUILD_DIR/karometteran" \
    >"$WORK/$label.out" 2>"$WORK/$label.err"
  local status=$? lines
  lines=$(wc -l <"$WORK/$label.err")
  [ "$status" = 1 ] || fail "$label: status $status, not 1"
  [ "$lines" = 1 ] || fail "$label: $lines lines on stderr: $(head -n 5 "$WORK/$label.err")"
  grep -q "^karometteran: cannot open a window: .*$cause" "$WORK/$label.err" ||
    fail "$label: stderr says '$(cat "$WORK/$label.err")'"
  [ -s "$WORK/$label.out" ] && fail "$label: wrote on stdout"
  note "$label: status $status, stderr: $(cat "$WORK/$label.err")"
}

no_display no-display "neither DISPLAY nor WAYLAND_DISPLAY is set" -u DISPLAY
# A display number nothing answers on.
no_display dead-display "nothing answers on the display :999" DISPLAY=:999
no_display dead-display-x11-asked "nothing answers" DISPLAY=:999 SDL_VIDEODRIVER=x11
# A display that wants a key the game has not.
need xauth mcookie
xauth -f "$WORK/cookie" add :0 . "$(mcookie)" 2>/dev/null
Xvfb -displayfd 3 -auth "$WORK/cookie" -nolisten tcp 3>"$WORK/locked" 2>/dev/null &
x_pids+=($!)
wait_until 20 test -s "$WORK/locked" || fail "the locked Xvfb did not start"
no_display refused "the display :$(head -n 1 "$WORK/locked") refused the connection (." \
  DISPLAY=":$(head -n 1 "$WORK/locked")" XAUTHORITY=/nonexistent
# No file descriptor left for the connections.
x_start 1600x1000
# (Not under the sanitizers, whose checks of the C++ library's streams misread what a stream
# left without a file does.)
if ! grep -q '^SANITIZE:BOOL=ON' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null; then
  no_display no-descriptors "too few file descriptors left: at most 5" bash -c \
    'ulimit -n 5 && exec "$0"'
fi

# --help and --version written where nothing can be: status 1 and a line saying so.
for option in --help --version; do
  "$BUILD_DIR/karometteran" "$option" >/dev/full 2>"$WORK/full.err"
  status=$?
  [ "$status" = 1 ] && [ "$(wc -l <"$WORK/full.err")" = 1 ] &&
    grep -q "^karometteran: cannot write .*: No space left on device" "$WORK/full.err" ||
    fail "$option into /dev/full: status $status, stderr '$(cat "$WORK/full.err")'"
  # A pipe whose reader has gone, and SIGPIPE ignored: the write fails with EPIPE.
  exec 4> >(:)
  reader=$!
  wait_until 10 bash -c "! kill -0 $reader 2>/dev/null"
  (
    trap '' PIPE
    "$BUILD_DIR/karometteran" "$option" >&4 2>"$WORK/pipe.err"
  )
  status=$?
  exec 4>&-
  [ "$status" = 1 ] && [ "$(wc -l <"$WORK/pipe.err")" = 1 ] &&
    grep -q "^karometteran: cannot write .*: Broken pipe" "$WORK/pipe.err" ||
    fail "$option into a closed pipe: status $status, stderr '$(cat "$WORK/pipe.err")'"
  note "$option into /dev/full and a closed pipe: status 1, $(cat "$WORK/pipe.err")"
done

# No audio device: every beep is silent, the game goes on, and it is said once, in one line:
# not even ALSA, which tells its troubles on stderr itself, says more (given a configuration
# that knows no device, it fails whatever sound cards the machine has).
x_start 1600x1000
keys="1x313120"
: >"$WORK/empty-alsa.conf"
silent_run() {
  local label=$1
  shift
  x_launch "$label" env "$@" "$BUILD_DIR/karometteran"
  x_play "$label" "$keys"
  local lines
  lines=$(wc -l <"$WORK/$label.err")
  [ "$lines" -le 1 ] || fail "$label: $lines lines on stderr: $(head -n 5 "$WORK/$label.err")"
  note "$label: stderr: $(cat "$WORK/$label.err")"
  x_type "9"
  x_ended 5 || fail "$label: command 9 did not end the silent game"
  [ "$STATUS" = 0 ] || fail "$label: the silent game ended with status $STATUS"
}
silent_run no-driver SDL_AUDIODRIVER=no-such-driver
silent_run alsa-without-device SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$WORK/empty-alsa.conf"

# With an audio device (SDL's dummy one) the same game does not claim to have none.
export SDL_AUDIODRIVER=dummy
x_launch sound "$BUILD_DIR/karometteran"
x_play - "$keys"
grep -q "no sound" "$WORK/sound.err" && fail "with an audio device: $(cat "$WORK/sound.err")"
x_type "9"
x_ended 5 || fail "command 9 did not end the game with sound"
[ "$STATUS" = 0 ] || fail "the game with sound ended with status $STATUS"

finish
