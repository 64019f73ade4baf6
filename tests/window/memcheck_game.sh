# The real game under valgrind's memcheck, in a window under Xvfb with real keys: a deal, a
# move, a refused placement (two beeps into SDL's dummy audio device), a put-back, a replay, an
# undo, a quit. Any invalid access, use of uninitialised memory or definite leak fails; what the
# system's libraries keep for the life of the process is listed in memcheck.supp. Run by
# `make check-memory` (slow, so not among the window tests of every run).
#
#   bash tests/window/memcheck_game.sh BUILD_DIR SOURCE_DIR
source "$(dirname "$0")/x_session.sh"
need valgrind

x_start
x_launch game valgrind -q --error-exitcode=3 --leak-check=full --errors-for-leak-kinds=definite \
  --suppressions="$SOURCE_DIR/tests/window/memcheck.supp" "$BUILD_DIR/karometteran"

x_play deal "2" 100
x_play moved "13" 100
x_play refused "13" 100
x_play put-back "0" 100
x_play replay "5x" 100  # the x is the key the replay polls at its one step
x_play undo "6" 100
x_type "9"
x_ended 60 || fail "command 9 did not end the game"
case "$STATUS" in
  0) note "memcheck: no error" ;;
  3) fail "memcheck found errors:"; grep '^==' "$WORK/game.err" | head -60 ;;
  *) fail "the game under valgrind ended with status $STATUS" ;;
esac
finish
