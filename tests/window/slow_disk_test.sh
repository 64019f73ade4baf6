# The game kept on a slow disk: with every flush to the disk held back 3 s (a shim built here
# and preloaded into the game), no prompt waits for the disk; a move and at once the window
# closed by the window manager, SIGTERM or SIGINT: the window goes at once, the process ends when
# the last prompt shown is on the disk, saying in one line that it waits, and the next start
# shows that prompt exactly as build/render does.
source "$(dirname "$0")/x_session.sh"
need wmctrl

x_start 1600x1000
x_wm
X_HOME="$WORK/player"

# The shim: fsync and fdatasync, each 3 s late.
shim="$WORK/slow_flush.so"
cat >"$WORK/slow_flush.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <time.h>

static void Late(void) {
  struct timespec late = {3, 0};
  while (nanosleep(&late, &late) != 0) {
  }
}

int fsync(int fd) {
  static int (*real)(int);
  if (real == 0) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  Late();
  return real(fd);
}

int fdatasync(int fd) {
  static int (*real)(int);
  if (real == 0) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
  Late();
  return real(fd);
}
C
"${CC:-cc}" -shared -fPIC -O2 -o "$shim" "$WORK/slow_flush.c" -ldl || { fail "the shim did not build"; finish; }

# ends_kept LABEL HOW: a game of three disks and one move on the slow disk, ended by HOW (close,
# TERM or INT) as soon as the move's prompt shows; then, on the disk as it is, the next start.
ends_kept() {
  local label=$1 how=$2
  rm -rf "$X_HOME/state"
  # SIGINT too: a shell starts a program in the background with it ignored.
  x_launch "$label" env --default-signal=INT LD_PRELOAD="$shim" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$BUILD_DIR/karometteran"
  x_play - "313"
  # No prompt waits for the disk: the count's journal is a new file (two flushes, 6 s), and the
  # prompts after it wait behind it in memory, then are added and flushed (3 s); the last
  # prompt shows at once, and is closed at once, with all of that still to come.
  X_KEYS="313"
  render_png "$label" "$X_KEYS"
  convert -size 1280x800 xc:black \( "$WORK/$label.png" -sample '1280x800!' \) -composite \
    "$WORK/$label.expected.png"
  wait_until 20 bash -c "import -window $WIN $WORK/$label.now.png 2>/dev/null &&
    [ \"\$(compare -metric AE $WORK/$label.expected.png $WORK/$label.now.png null: 2>&1)\" = 0 ]" ||
    { x_compare "$label-shown" "$WORK/$label.png"; return; }
  local start end
  start=$(date +%s%N)
  case $how in
    close) wmctrl -ic "$WIN" ;;
    *) kill "-$how" "$PID" ;;
  esac
  wait_until 3 bash -c "! xwininfo -id $WIN >/dev/null 2>&1" ||
    fail "$label: the window stayed while the disk was written"
  kill -0 "$PID" 2>/dev/null || fail "$label: the process did not wait for the disk"
  x_ended 20 || { fail "$label: the game did not end within 20 s"; return; }
  end=$(date +%s%N)
  [ "$STATUS" = 0 ] || fail "$label: status $STATUS"
  local said
  said=$(grep -c "waiting for the disk" "$WORK/$label.err")
  [ "$said" = 1 ] || fail "$label: not one line about the disk: $(head -c 600 "$WORK/$label.err")"
  note "$label: ended $(((end - start) / 1000000)) ms after it was asked to"
  x_launch "$label-back" "$BUILD_DIR/karometteran"
  X_KEYS="313"
  x_settle "$label-back"
  kill -9 "$PID"
  x_ended 10
}

ends_kept closed close
ends_kept sigterm TERM
ends_kept sigint INT

finish
