# The game kept between runs, in the real window: killed at a prompt, in a running replay and
# in a paused one (SIGKILL, SIGTERM, a closed window), and at random moments right after a key,
# the next start shows the last prompt's screen exactly as build/render does, and the game goes on (6 undoes the last move); command 9
# ends it for good; a corrupted journal starts a new game with one line on stderr and the file
# moved aside; a second window keeps nothing; the window's settings come back.
source "$(dirname "$0")/x_session.sh"

x_start 1600x1000
X_HOME="$WORK/player"
PID=""
journal="$X_HOME/state/karometteran/journal"
settings="$X_HOME/config/karometteran/settings"

# Four disks a set and twenty moves of a solution.
moves="41213212123131312313132321212132323212131"

# killed LABEL SIGNAL KEYS_BEFORE KEYS_AFTER: plays KEYS_BEFORE to a prompt, types KEYS_AFTER
# (a replay, or nothing) and sends the signal a moment later; the next start must show the
# prompt KEYS_BEFORE ended at.
killed() {
  local label=$1 signal=$2 before=$3 after=$4
  if [ -n "${PID:-}" ]; then  # the game the last round brought back
    kill -9 "$PID"
    x_ended 10
  fi
  rm -f "$journal"
  x_launch "$label" "$BUILD_DIR/karometteran"
  x_play - "$before"
  if [ -n "$after" ]; then
    x_type "$after"
    sleep "0.$((RANDOM % 8 + 2))"
  fi
  kill "-$signal" "$PID"
  x_ended 10 || fail "$label: SIGNAL $signal did not end the game"
  [ -s "$journal" ] || fail "$label: no journal was kept"
  x_launch "$label-back" "$BUILD_DIR/karometteran"
  X_KEYS=$before
  x_settle "$label-back"
}

killed at-source KILL "$moves" ""
killed in-replay KILL "$moves" "5"
killed in-pause TERM "$moves" "5 "
killed at-destination KILL "$moves"1 ""

# The game goes on where it came back: the lifted disk is put back, and 6 undoes the 20th move.
x_play put-back "0"
x_play undone "6"
# Command 9 ends it for good: the next start is the title.
x_type "9"
x_ended 10 || fail "command 9 did not end the game"
[ -e "$journal" ] && fail "command 9 left the journal"
x_launch title "$BUILD_DIR/karometteran"
first=$PID
X_KEYS=""
x_settle title

# A second window at the same time keeps nothing, says so, and plays as usual.
x_play - "2"
x_launch second "$BUILD_DIR/karometteran"
X_KEYS=""
x_settle second
grep -q "another window" "$WORK/second.err" ||
  fail "the second window said nothing: $(cat "$WORK/second.err")"
kill -9 "$PID" "$first"
x_ended 10 "$PID"
x_ended 10 "$first"

# A corrupted journal: a new game, one line on stderr, the file kept aside.
printf 'karometteran journal 1 damaged' >"$journal"
x_launch corrupted "$BUILD_DIR/karometteran"
X_KEYS=""
x_settle corrupted
[ "$(wc -l <"$WORK/corrupted.err")" = 1 ] || fail "not one line on stderr: $(cat "$WORK/corrupted.err")"
grep -q "moved to .*journal.bad-" "$WORK/corrupted.err" || fail "no word of the file moved aside: $(cat "$WORK/corrupted.err")"
ls "$X_HOME"/state/karometteran/journal.bad-* >/dev/null 2>&1 || fail "the bad journal was not kept aside"

# The window's settings: F10 and a new size, closed by the window manager's way (SIGTERM),
# come back at the next start.
xdotool windowsize --sync "$WIN" 1000 700
xdotool key F10
sleep 0.3
kill -TERM "$PID"
x_ended 10 || fail "SIGTERM did not end the game"
grep -qx "size = 1000x700" "$settings" || fail "the size was not kept: $(cat "$settings")"
grep -qx "integer = yes" "$settings" || fail "F10 was not kept: $(cat "$settings")"
x_launch settings-back "$BUILD_DIR/karometteran"
x_geometry
[ "$WIDTH" = 1000 ] && [ "$HEIGHT" = 700 ] || fail "the window came back at ${WIDTH}x$HEIGHT"
X_FIT=whole
x_settle settings-back


# shows_one_of LABEL KEYS...: whether the window shows build/render's picture of one of the
# keys, exactly; sets SHOWN to those keys.
shows_one_of() {
  local label=$1 keys n=0
  shift
  x_geometry
  x_place "$WIDTH" "$HEIGHT"
  sleep 0.25 # a beep's flash of the border is over
  import -window "$WIN" "$WORK/$label.now.png" 2>/dev/null || return 1
  for keys in "$@"; do
    n=$((n + 1))
    render_png "$label.$n" "$keys"
    convert -size "${WIDTH}x${HEIGHT}" xc:black \( "$WORK/$label.$n.png" -sample "${PW}x${PH}!" \) \
      -geometry "+$PX+$PY" -composite "$WORK/$label.$n.expected.png"
    if [ "$(compare -metric AE "$WORK/$label.$n.expected.png" "$WORK/$label.now.png" null: 2>&1)" = 0 ]; then
      SHOWN=$keys
      return 0
    fi
  done
  return 1
}

# Killed at a random moment, a key just typed (a move, or a replay begun and its steps under
# way): the next start shows the prompt before that key or the one it led to, nothing else.
for round in 1 2 3 4 5 6; do
  kill -9 "$PID" 2>/dev/null
  x_ended 10
  rm -f "$journal"
  x_launch "random-$round" "$BUILD_DIR/karometteran"
  played=${moves:0:$((2 + RANDOM % 30))}
  x_play - "$played"
  next=${moves:${#played}:1}
  [ $((round % 3)) = 0 ] && next=5  # a replay
  x_type "$next" 1
  sleep "0.0$((RANDOM % 10))"
  kill -9 "$PID"
  x_ended 10
  x_launch "random-$round-back" "$BUILD_DIR/karometteran"
  x_idle || fail "random-$round: the game did not come back to a read"
  if shows_one_of "random-$round" "$played" "$played$next"; then
    note "random-$round: killed after '$played' and '$next', back at '$SHOWN'"
  else
    X_KEYS=$played
    x_settle "random-$round-back"  # says how it differs from the prompt before the key
  fi
done

finish
