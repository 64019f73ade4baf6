# The Windows program under Wine, as a player meets it: --help and --version on its standard
# output, a game by real keys and clicks on the poles giving at every wait exactly the picture
# build/render draws for the same keys, without a sound device (Wine's sound drivers are off) the
# beeps silent and said once, and command 9 ending it with status 0.
source "$(dirname "$0")/wine_session.sh"

# Picture pixels of the board: a pole's centre line, a height on it.
pole_x() { echo $((80 * (2 * $1 - 1) + 8)); }
level_y() { echo $((300 - 16 * $1 + 8)); }
POLE_Y=200
# x_click X Y: a click on the window's point showing picture pixel (X, Y).
x_click() {
  x_geometry
  x_place "$WIDTH" "$HEIGHT"
  xdotool mousemove --window "$WIN" $((PX + (2 * $1 + 1) * PW / 1280)) \
    $((PY + (2 * $2 + 1) * PH / 800)) click 1
}
click_pole() { x_click "$(pole_x "$1")" "$POLE_Y"; }
point() {
  X_KEYS+=$2
  x_settle "$1"
}

x_start 1600x1000
x_wm
wine_prefix

# The help and the version, where a console or a pipe takes them.
"$WINE" "$GAME" --help >"$WORK/help.out" 2>"$WORK/help.err"
status=$?
[ "$status" = 0 ] || fail "--help ended with status $status"
grep -q '^Usage: karometteran' "$WORK/help.out" || fail "--help: no usage: $(head -c 300 "$WORK/help.out")"
grep -q 'AppData\\Local\\karometteran\\journal$' "$WORK/help.out" ||
  fail "--help names no kept game under LOCALAPPDATA: $(grep -i journal "$WORK/help.out")"
[ -s "$WORK/help.err" ] && fail "--help said on stderr: $(head -c 300 "$WORK/help.err")"
version=$("$WINE" "$GAME" --version)
[[ $version == "karometteran "[0-9]* ]] || fail "--version said '$version'"
# The arguments come as UTF-8, whatever Windows' code page: a bad one is quoted as typed.
"$WINE" "$GAME" --scalé >/dev/null 2>"$WORK/bad.err"
status=$?
[ "$status" = 2 ] || fail "a bad option ended with status $status, not 2"
grep -q "^karometteran: .*'--scalé'" "$WORK/bad.err" || fail "a bad option said: $(head -c 300 "$WORK/bad.err")"

# No sound device at all: SDL finds none of Windows' drivers working.
unset SDL_AUDIODRIVER
w_launch game
x_play start ""
x_play deal-2 "2"
x_play lifted "1"
x_play moved "3"
x_play refused "12"
x_play put-back "0"
x_play deal-3 "83"
# Three disks a set: the top disk of pole 1 onto the equal one of pole 2, the next onto pole 3.
click_pole 1
point clicked-lifted "1"
click_pole 2
point clicked-moved "2"
click_pole 1
point clicked-lifted-again "1"
click_pole 3
point clicked-moved-again "3"
x_play undone "66"
said=$(grep -c 'no sound, the beeps are silent' "$WORK/game.err")
[ "$said" = 1 ] || fail "without a sound device the game said so $said times, not once"
x_type "9"
x_ended 10 || fail "command 9 did not end the game"
[ "$STATUS" = 0 ] || fail "command 9 ended the game with status $STATUS"
[ -e "$(kept_journal)" ] && fail "command 9 left the kept game"

# With a device (SDL's disk driver, into a file) the start's beep is heard: the file holds a
# tone, not only silence.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="Z:$WORK/audio.raw"
w_launch heard
x_idle
sleep 0.5
[ "$(tr -d '\0' <"$WORK/audio.raw" 2>/dev/null | head -c 100 | wc -c)" -gt 0 ] ||
  fail "the disk driver recorded no beep ($(stat -c %s "$WORK/audio.raw" 2>&1) bytes)"
grep -q 'no sound' "$WORK/heard.err" && fail "with a device the game said: $(cat "$WORK/heard.err")"
x_type "29"
x_ended 10 || fail "command 9 did not end the game with sound"

finish
