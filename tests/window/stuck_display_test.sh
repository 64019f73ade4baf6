# A display that does not answer: one that accepts the connection and then says nothing (here an
# X server stopped before the game connects, as a stuck server or a dead tunnel), and one
# stopped while the game plays. SIGTERM and SIGINT end the game within half a second either
# way, with status 0 as a closed window; a game left connecting gives up after a few seconds
# with one line naming the display, and status 1.
source "$(dirname "$0")/x_session.sh"

limit_ms=500
grep -q '^SANITIZE:BOOL=ON' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null && limit_ms=1500

# A background job of a script starts with SIGINT ignored, and the game keeps a signal it was
# started ignoring: the game starts with SIGINT as a terminal gives it.
game=(env --default-signal=INT "$BUILD_DIR/karometteran")

# end_by SIGNAL LABEL: sends the game the signal and times its end.
end_by() {
  local signal=$1 label=$2 start ms
  kill -0 "$PID" 2>/dev/null || { fail "$label: the game ended before the signal"; return; }
  start=$(date +%s%N)
  kill -"$signal" "$PID"
  if ! x_ended 10; then
    fail "$label: the game did not end within 10 s of SIG$signal"
    return
  fi
  ms=$((($(date +%s%N) - start) / 1000000))
  [ "$STATUS" = 0 ] || fail "$label: status $STATUS after SIG$signal"
  [ "$ms" -le "$limit_ms" ] || fail "$label: ended $ms ms after SIG$signal"
  [ -s "$WORK/$label.err" ] && fail "$label: said on stderr: $(head -n 3 "$WORK/$label.err")"
  note "$label: ended $ms ms after SIG$signal, status $STATUS"
}

x_start
kill -STOP "$X_PID"
for signal in TERM INT; do
  x_spawn "silent-$signal" "${game[@]}"
  sleep 1
  end_by "$signal" "silent-$signal"
done

# Left alone, the connection gives up.
x_spawn silent "${game[@]}"
start=$SECONDS
if x_ended 15; then
  lines=$(wc -l <"$WORK/silent.err")
  [ "$STATUS" = 1 ] || fail "a silent display: status $STATUS, not 1"
  [ "$lines" = 1 ] && grep -q "^karometteran: cannot open a window: .*$DISPLAY.* not answer" \
    "$WORK/silent.err" || fail "a silent display: stderr says '$(cat "$WORK/silent.err")'"
  note "a silent display: gave up after $((SECONDS - start)) s: $(cat "$WORK/silent.err")"
else
  fail "a silent display: the game still waits after 15 s"
fi
kill -CONT "$X_PID"

# The X server stopped at a prompt, and during a replay step.
x_launch frozen-TERM "${game[@]}"
x_play - "3"
kill -STOP "$X_PID"
end_by TERM frozen-TERM
kill -CONT "$X_PID"

x_launch frozen-INT "${game[@]}"
x_type "31323215"
sleep 0.3
kill -STOP "$X_PID"
end_by INT frozen-INT
kill -CONT "$X_PID"

finish
