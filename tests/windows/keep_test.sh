# The Windows program keeps its game as on Linux: closed by the window manager (status 0) or
# killed, the next start in the same prefix shows the last prompt's screen exactly as
# build/render does, from the journal in %LOCALAPPDATA%\karometteran; the game goes on there.
source "$(dirname "$0")/wine_session.sh"
need wmctrl

x_start 1600x1000
x_wm
wine_prefix

w_launch game
# The title first: a key typed before Wine has given the new window the keyboard is lost.
x_play start ""
x_play - "3"
x_play - "1213"
x_play - "21"
# Closed as a desktop closes it.
wmctrl -i -c "$WIN"
x_ended 10 || fail "the window manager's close did not end the game"
[ "$STATUS" = 0 ] || fail "the closed window ended the game with status $STATUS"
[ -s "$(kept_journal)" ] || fail "no journal was kept in $(dirname "$(kept_journal)")"
kept=$X_KEYS
w_launch back-after-close
X_KEYS=$kept
x_settle back-after-close
x_play moved-after-close "23"

# Killed at a prompt: the journal written there brings it back.
kill -9 "$PID"
x_ended 10 || fail "the killed game did not end"
kept=$X_KEYS
w_launch back-after-kill
X_KEYS=$kept
x_settle back-after-kill
x_play undone-after-kill "6"
x_type "9"
x_ended 10 || fail "command 9 did not end the game"
[ "$STATUS" = 0 ] || fail "command 9 ended the game with status $STATUS"
[ -e "$(kept_journal)" ] && fail "command 9 left the journal"

finish
