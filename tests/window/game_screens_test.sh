# The game a player runs: real key events typed into build/karometteran under Xvfb give, at
# every wait for a key, exactly the picture that build/render draws for the same keys.
source "$(dirname "$0")/x_session.sh"

x_start 1600x1000
x_launch game "$BUILD_DIR/karometteran"

# Each check types its keys, waits for the next key read and compares the window with the
# render tool's picture of all keys typed so far.
x_play start ""
x_play deal-2 "2"
x_play deal-3-after-command-8 "83"
x_play deal-4 "84"
x_play deal-5 "85"
# Two disks a set: lift the top disk of pole 1, move it to pole 3, then try the larger disk of
# pole 1 onto the smaller one of pole 2 (refused, asked again), and put it back.
x_play lifted "821"
x_play moved "3"
x_play refused "12"
x_play put-back "0"
x_play full-undo "6666"
x_play solved "121323232131"
# A replay stopped by the return key typed at once: it stops at the end of the first step.
x_play stopped-replay '5\r'
x_play undo-after-stop "6"
x_play refused-commands "56x"

x_type "9"
x_ended 5 || fail "command 9 did not end the game"
[ "$STATUS" = 0 ] || fail "the game ended with status $STATUS"

finish
