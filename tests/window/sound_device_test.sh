# A sound device that hangs never holds the game: with SDL's disk driver writing into a FIFO,
# opening it blocks while nobody reads the FIFO, and playing and closing it block once the FIFO's
# buffer is full and nobody reads on. The key 9, a close request and SIGTERM each end the game
# within half a second with status 0, the process gone. And a device that could not be opened at
# the first beep is used by a beep a few seconds later, once it is there.
source "$(dirname "$0")/x_session.sh"
need mkfifo wmctrl od

x_start 1600x1000
x_wm

# hung_end LABEL HOW: the game, beeping into the device at the count prompt and dealt, ended
# by HOW (key, close or term).
hung_end() {
  local label=$1 how=$2
  x_launch "$label" "$BUILD_DIR/karometteran"
  x_type "13"
  sleep 1.5  # a buffer's worth of sound is 0.7 s
  local threads
  threads=$(x_threads)
  [ "$threads" -ge 2 ] || fail "$label: no sound thread runs ($threads threads): nothing hangs"
  local start ms
  start=$(date +%s%N)
  case "$how" in
    key) x_type "9" ;;
    close) wmctrl -ic "$WIN" ;;
    term) kill -TERM "$PID" ;;
  esac
  if ! x_ended 10; then
    fail "$label: the game still runs 10 s after the end was asked"
    return
  fi
  ms=$((($(date +%s%N) - start) / 1000000))
  [ "$STATUS" = 0 ] || fail "$label: status $STATUS"
  [ "$ms" -le 500 ] || fail "$label: ended $ms ms after the end was asked"
  note "$label: ended $ms ms after the $how with $threads threads, status $STATUS"
}

export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.fifo"
mkfifo "$SDL_DISKAUDIOFILE"
for how in key close term; do
  hung_end "opening-hangs-$how" "$how"
done
# The FIFO held open here, read and written, and never read: the device opens, and its writes
# block once the FIFO holds 64 kB.
exec 3<>"$SDL_DISKAUDIOFILE"
for how in key close term; do
  hung_end "playing-hangs-$how" "$how"
done
exec 3<&-

# The device's file cannot be made at first: its folder is missing. The first beep says there
# is no sound; a beep at once after the folder appears does not try again, and one a few
# seconds later does, and is heard.
export SDL_DISKAUDIOFILE="$WORK/later/audio.raw"
x_launch later "$BUILD_DIR/karometteran"
x_type "1"
X_KEYS+=1
wait_until 10 grep -q "no sound" "$WORK/later.err" || fail "the failed device was not told"
mkdir "$WORK/later"
x_play - "1"
[ -e "$SDL_DISKAUDIOFILE" ] && fail "a beep right after a failed opening tried the device again"
sleep 3
x_type "1"
X_KEYS+=1
wait_until 10 test -s "$SDL_DISKAUDIOFILE" || fail "a beep seconds later did not open the device"
sleep 0.5
nonzero=$(od -An -v -td2 -w2 "$SDL_DISKAUDIOFILE" | awk '$1 != 0 { n++ } END { print n + 0 }')
[ "$nonzero" -gt 0 ] || fail "the device opened late got no tone"
told=$(grep -c "no sound" "$WORK/later.err")
[ "$told" = 1 ] || fail "'no sound' said $told times: $(cat "$WORK/later.err")"
note "device opened late: $nonzero samples of tone; stderr: $(cat "$WORK/later.err")"
x_play later "3"
x_type "9"
x_ended 5 || fail "command 9 did not end the game"
[ "$STATUS" = 0 ] || fail "the game whose device came late ended with status $STATUS"

finish
