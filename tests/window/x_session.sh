# Helpers for the tests of the real window: a private Xvfb display (and a window manager where
# asked), programs started on it, real key events, captures compared with the scripted
# backend's pictures. Source it from a test script run as: bash SCRIPT BUILD_DIR SOURCE_DIR
#
# Everything started here is killed when the script exits, however it exits.

set -u

BUILD_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
TEST_NAME=$(basename "$0" .sh)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/$TEST_NAME.XXXXXX")
# Where a failing comparison leaves its pictures.
FAILURES="$BUILD_DIR/window-failures/$TEST_NAME"
rm -rf "$FAILURES"

failures=0

X_WORK=$WORK
source "$(dirname "${BASH_SOURCE[0]}")/x_display.sh"
# No sound card in a test: the disk driver where a test asks for it, else none.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# A program started here keeps its game and its window's settings under $WORK, never in the
# home of whoever runs the tests: a saved game there must change no test. Each x_spawn has a
# home of its own, so every launch starts at the title as a first start does, unless the test
# names one in X_HOME (to start a program again where the last one left its game).
export XDG_STATE_HOME="$WORK/home/state" XDG_CONFIG_HOME="$WORK/home/config"
X_HOME=""
x_homes=0

x_cleanup() {
  x_kill_all
  rm -rf "$WORK"
}
trap x_cleanup EXIT

note() { echo "[$TEST_NAME] $*"; }
fail() {
  echo "[$TEST_NAME] FAIL: $*"
  failures=$((failures + 1))
  x_explain
}
finish() {
  if [ "$failures" -gt 0 ]; then
    echo "[$TEST_NAME] $failures failure(s)"
    exit 1
  fi
  echo "[$TEST_NAME] passed"
  exit 0
}

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "[$TEST_NAME] missing tool: $tool"; exit 1; }
  done
}
need Xvfb xdotool import convert compare identify timeout

# Waits up to $1 seconds for a command to succeed.
wait_until() { x_wait_until "$@"; }

# x_spawn NAME PROGRAM [ARGS]: starts a program on the display without waiting for its window;
# sets PID, stdout and stderr go to $WORK/NAME.out and $WORK/NAME.err.
x_spawn() {
  X_NAME=$1
  shift
  local home=$X_HOME
  if [ -z "$home" ]; then
    x_homes=$((x_homes + 1))
    home="$WORK/home.$x_homes"
  fi
  XDG_STATE_HOME="$home/state" XDG_CONFIG_HOME="$home/config" "$@" >"$WORK/$X_NAME.out" \
    2>"$WORK/$X_NAME.err" &
  PID=$!
  x_pids+=("$PID")
  X_EXPLAINED=""
}

# x_launch NAME PROGRAM [ARGS]: starts a program on the display (x_spawn) and waits for its
# window; sets PID and WIN.
x_launch() {
  x_spawn "$@"
  WIN=""
  local end=$((SECONDS + 20))
  while [ -z "$WIN" ]; do
    # The mapped window of the process (SDL sets _NET_WM_PID).
    WIN=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | head -n 1)
    if [ -z "$WIN" ]; then
      kill -0 "$PID" 2>/dev/null || { fail "$X_NAME ended early"; exit 1; }
      [ "$SECONDS" -ge "$end" ] && { fail "$X_NAME shows no window after 20 s"; exit 1; }
      sleep 0.05
    fi
  done
  X_KEYS=""
  x_focus
}

# x_explain [PID]: what a failure report needs to find the cause, once for each program: its
# stderr, whether it lives and where each of its threads waits, the display's windows and the
# window manager's log.
X_NAME=""
X_EXPLAINED=""
x_explain() {
  local pid=${1:-${PID:-}} task
  [ -n "$pid" ] && [ "$X_EXPLAINED" != "$pid" ] || return 0
  X_EXPLAINED=$pid
  echo "--- what $X_NAME (pid $pid) said on stderr:"
  if [ -s "$WORK/$X_NAME.err" ]; then head -c 4000 "$WORK/$X_NAME.err"; else echo "(nothing)"; fi
  if [ -d "/proc/$pid" ] && ! grep -q '^[^)]*) Z' "/proc/$pid/stat" 2>/dev/null; then
    echo "--- it lives; its threads: name, state, where they wait, system call:"
    for task in "/proc/$pid/task/"*; do
      echo "$(cat "$task/comm" 2>/dev/null)" \
        "$(sed 's/.*) //' "$task/stat" 2>/dev/null | cut -d ' ' -f 1)" \
        "$(cat "$task/wchan" 2>/dev/null)" "$(cut -d ' ' -f 1 "$task/syscall" 2>/dev/null)"
    done
    if command -v gdb >/dev/null; then
      timeout 20 gdb -p "$pid" -batch -ex 'thread apply all bt 12' 2>/dev/null | grep '^#\|^Thread'
    fi
  else
    echo "--- it has ended"
  fi
  x_display_report
}

# Gives the window the keyboard: through the window manager when there is one.
x_focus() {
  if [ -n "${X_WM:-}" ]; then
    xdotool windowactivate --sync "${1:-$WIN}" 2>/dev/null || true
  else
    xdotool windowfocus --sync "${1:-$WIN}" 2>/dev/null || true
  fi
}

# x_type KEYS [DELAY_MS]: types keys as real key events, one character a key, 30 ms apart
# unless told otherwise (0: as fast as the X server takes them), with the render tool's
# notation: the two characters \r stand for the Return key.
x_type() {
  local script=$1 delay=${2:-30} part
  while [ -n "$script" ]; do
    part=${script%%\\r*}
    [ -n "$part" ] && xdotool type --delay "$delay" -- "$part"
    if [ "$part" != "$script" ]; then
      xdotool key Return
      script=${script#*\\r}
    else
      script=""
    fi
  done
}

# render_png NAME KEYS: the scripted backend's picture of the game after these keys, as
# $WORK/NAME.png; sets BEEPS to the number of beeps it heard.
render_png() {
  "$BUILD_DIR/render" --keys "$2" --png "$WORK/$1.png" >"$WORK/$1.render" ||
    { echo "render failed for keys '$2'"; exit 1; }
  BEEPS=$(sed -n 's/^beeps //p' "$WORK/$1.render")
}

# The keys the game of the last x_launch must have taken so far: x_play adds the keys it
# types; a script that types otherwise (x_type) adds them itself.
X_KEYS=""

# x_settle LABEL: waits until the game sits in a key read, then compares the window with the
# render tool's picture of X_KEYS. False when the game did not settle.
x_settle() {
  local label=$1
  if ! x_idle; then
    fail "$label: the game did not settle into a key read after '$X_KEYS'"
    return 1
  fi
  render_png "$label" "$X_KEYS"
  x_compare "$label" "$WORK/$label.png"
}

# x_play LABEL KEYS [DELAY_MS]: types the keys into the window (x_type), adds them to X_KEYS
# and settles (x_settle). With the label "-" it only waits for the key read, comparing nothing.
x_play() {
  local label=$1 keys=$2
  x_type "$keys" "${3:-30}"
  X_KEYS+=$keys
  if [ "$label" = - ]; then
    x_idle || { fail "the game did not settle into a key read after '$X_KEYS'"; return 1; }
  else
    x_settle "$label"
  fi
}

# Resident memory of the program in kB.
x_rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/${1:-$PID}/status"; }

# x_threads [PID]: how many threads the program runs, besides the thread that watches for its
# end (which sleeps till a signal comes) and the kept game's writer (which sleeps till a prompt).
x_threads() {
  cat "/proc/${1:-$PID}/task/"*/comm 2>/dev/null | grep -vxc -e 'end watch' -e keeper
}

# Processor time of the program's main thread in nanoseconds.
cpu_ns() { cut -d ' ' -f 1 "/proc/$1/task/$1/schedstat"; }

# The system call in which the program's main thread waits for a key: a poll with no time-out
# (the window's wait for an event, on the display's connection). A paced pause waits in one with
# a time-out, and the wait for the kept game's writer in another call, neither of them a read.
# Empty where another system stands between (Wine): then a poll with a time-out alone is taken
# for no read.
X_READ_CALL=7

# x_in_read PID: whether the main thread waits as a read does.
x_in_read() {
  local call
  read -r -a call <"/proc/$1/task/$1/syscall" 2>/dev/null || return 1
  local untimed=0
  [ "${call[3]:-}" = 0xffffffff ] || [ "${call[3]:-}" = 0xffffffffffffffff ] && untimed=1
  if [ -n "$X_READ_CALL" ]; then
    [ "${call[0]}" = "$X_READ_CALL" ] && [ "$untimed" = 1 ]
  else
    [ "${call[0]}" != 7 ] || [ "$untimed" = 1 ]
  fi
}

# x_idle [PID]: waits until the program sits in a read: its main thread asleep, using no
# processor time for 0.3 s, and waiting as a read does (x_in_read). False after 20 s.
x_idle() {
  local pid=${1:-$PID} before after state end=$((SECONDS + 20))
  sleep 0.1
  while [ "$SECONDS" -lt "$end" ]; do
    before=$(cpu_ns "$pid" 2>/dev/null) || return 1
    sleep 0.3
    after=$(cpu_ns "$pid" 2>/dev/null) || return 1
    state=$(sed 's/.*) //' "/proc/$pid/task/$pid/stat" | cut -d ' ' -f 1)
    if [ "$state" = S ] && [ $((after - before)) -lt 1000000 ] && x_in_read "$pid"; then
      return 0
    fi
  done
  return 1
}

# x_ended SECONDS [PID]: waits for the program to end; sets STATUS (255 when it did not end).
x_ended() {
  local pid=${2:-$PID}
  STATUS=255
  wait_until "$1" bash -c "! kill -0 $pid 2>/dev/null || grep -q '^[^)]*) Z' /proc/$pid/stat 2>/dev/null" ||
    return 1
  wait "$pid" 2>/dev/null
  STATUS=$?
  return 0
}

# The window's size in pixels: sets WIDTH and HEIGHT.
x_geometry() {
  eval "$(xdotool getwindowgeometry --shell "${1:-$WIN}" | grep -E '^(WIDTH|HEIGHT)=')"
}

# How the game places its picture: "fill" (the largest 16:10 area, sharply scaled) unless the
# test started it with --integer or pressed F10, when it is "whole" (whole multiples only).
X_FIT=fill

# x_place WIDTH HEIGHT: where the picture goes in a window of that size: sets PX, PY, PW, PH,
# and PSCALE to its whole scale (0 when it is none).
x_place() {
  local width=$1 height=$2 scale=$(($1 / 640 < $2 / 400 ? $1 / 640 : $2 / 400))
  if [ "$X_FIT" = whole ] && [ "$scale" -ge 1 ]; then
    PW=$((640 * scale)) PH=$((400 * scale))
  elif [ $((width * 400)) -ge $((height * 640)) ]; then
    PH=$height PW=$(((height * 1280 + 400) / 800))
  else
    PW=$width PH=$(((width * 800 + 640) / 1280))
  fi
  PX=$(((width - PW) / 2)) PY=$(((height - PH) / 2))
  PSCALE=0
  [ $((PW % 640)) = 0 ] && [ $((PW / 640 * 400)) = "$PH" ] && PSCALE=$((PW / 640))
}

# How far a window's colour may be from the reference's: none, except where a test sets it.
X_FUZZ=0
# On a screen whose pixels hold other than 8 bits a colour, the largest value of its red, green
# and blue ("7 7 3" for 3, 3 and 2 bits): the reference is brought to those levels, rounded as
# the game converts, before it is compared.
X_LEVELS=

# x_compare LABEL REFERENCE_PNG [WIN]: the window must show the reference picture where x_place
# puts it, on black: exactly, every pixel a square, at a whole scale; else with the centre of
# each of the picture's pixels in its colour. On a difference, the reference, the capture
# scaled back to 640 by 400 and their difference are left in $FAILURES.
x_compare() {
  local label=$1 ref=$2 win=${3:-$WIN}
  local cap="$WORK/$label.window.png"
  x_geometry "$win"
  # The beep of the prompt just reached flashes the window's border for 0.2 s: it is over first.
  sleep 0.25
  if ! import -window "$win" "$cap" 2>"$WORK/import.err"; then
    fail "$label: cannot capture the window ($(cat "$WORK/import.err"))"
    return
  fi
  x_place "$WIDTH" "$HEIGHT"
  local scale=$PSCALE w=$PW h=$PH x=$PX y=$PY
  if [ "$scale" -lt 1 ]; then
    if [ "$w" -lt 640 ]; then
      fail "$label: window ${WIDTH}x${HEIGHT} is smaller than the screen"
    elif "$BUILD_DIR/check_centres" "$cap" "$ref" "$x" "$y" "$w" "$h" >"$WORK/$label.centres"; then
      note "$label: window ${WIDTH}x${HEIGHT}, filled ${w}x${h}+$x+$y, every pixel's centre right"
    else
      mkdir -p "$FAILURES"
      cp "$ref" "$FAILURES/$label.expected.png"
      cp "$cap" "$FAILURES/$label.window.png"
      fail "$label: window ${WIDTH}x${HEIGHT} filled ${w}x${h}+$x+$y:" \
        "$(head -n 3 "$WORK/$label.centres" | tr '\n' ';') (pictures in $FAILURES)"
    fi
    return
  fi
  convert -size "${WIDTH}x${HEIGHT}" xc:black \( "$ref" -sample "${w}x${h}!" \) \
    -geometry "+$x+$y" -composite "$WORK/$label.expected.png"
  if [ -n "$X_LEVELS" ]; then
    local tops channels=(R G B) levels=() c
    read -r -a tops <<<"$X_LEVELS"
    for c in 0 1 2; do
      levels+=(-channel "${channels[c]}" -fx "round(u*${tops[c]})/${tops[c]}")
    done
    convert "$WORK/$label.expected.png" "${levels[@]}" +channel "$WORK/$label.expected.png"
  fi
  local differ
  differ=$(compare -metric AE -fuzz "$X_FUZZ" "$WORK/$label.expected.png" "$cap" null: 2>&1)
  if [ "$differ" != 0 ]; then
    # On a loaded machine a beep's flash may still have shown: once more, a moment later.
    sleep 0.5
    import -window "$win" "$cap" 2>"$WORK/import.err" &&
      differ=$(compare -metric AE -fuzz "$X_FUZZ" "$WORK/$label.expected.png" "$cap" null: 2>&1)
  fi
  if [ "$differ" != 0 ]; then
    mkdir -p "$FAILURES"
    cp "$ref" "$FAILURES/$label.expected.png"
    convert "$cap" -crop "${w}x${h}+$x+$y" +repage -sample '640x400!' "$FAILURES/$label.actual.png"
    compare "$FAILURES/$label.expected.png" "$FAILURES/$label.actual.png" \
      "$FAILURES/$label.diff.png" 2>/dev/null
    fail "$label: window ${WIDTH}x${HEIGHT} at scale $scale differs in $differ pixels" \
      "(pictures in $FAILURES)"
  else
    note "$label: window ${WIDTH}x${HEIGHT}, scale $scale, identical"
  fi
}
