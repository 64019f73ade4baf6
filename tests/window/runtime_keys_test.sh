#!/usr/bin/env bash
# The runtime's own keys and what it says beside the picture, with real keys: the title names
# the help key; F1 shows the help over the game, and the key that closes it never reaches the
# game; F9 silences the beeps and brings them back; each beep flashes the window's border (the
# picture's margin turns white a moment), F8 switches that off; the replay's pause shows in the
# title. The sound and the flash are kept as switched; --mute silences its own run only.
source "$(dirname "$0")/x_session.sh"
need mkfifo od awk xprop

mkfifo "$WORK/audio.fifo"
exec 3<>"$WORK/audio.fifo"
cat <&3 >"$WORK/audio.raw" &
x_pids+=($!)
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.fifo"

# tones: the tones the audio device has been given so far (runs of sound 10 ms apart).
tones() {
  od -An -v -td2 -w2 "$WORK/audio.raw" | awk '
    BEGIN { quiet = 480 }
    $1 != 0 { if (quiet >= 480) n++; quiet = 0; next }
    { quiet++ }
    END { print n + 0 }'
}
title() { xprop -id "$WIN" _NET_WM_NAME | sed 's/^[^=]*= //'; }
key() { xdotool key --delay 30 "$@"; }
# flash_seen SECONDS: whether the picture's margin turns white within that time.
flash_seen() { "$BUILD_DIR/watch_pixel" "$WIN" 1 1 15 "$1" >/dev/null; }

x_start 1600x1000
X_HOME="$WORK/player"
x_launch game "$BUILD_DIR/karometteran"
x_play title ""
title | grep -q 'F1 遊び方 help' || fail "the title names no help key: $(title)"

# The help, over the game; a digit closes it and is not typed.
key F1
"$BUILD_DIR/watch_pixel" "$WIN" 1 1 0 5 >/dev/null || fail "F1 showed no help"
x_type "3"
"$BUILD_DIR/watch_pixel" "$WIN" 1 1 11 5 >/dev/null || fail "a key did not close the help"
x_settle help-closed  # still the count prompt: the 3 closed the help only
x_play deal "3"

# Refused keys at the destination prompt beep: heard and seen, then seen only (F9), then heard
# only (F8).
x_play lifted "1"
sleep 1.5  # the beeps so far have played
before=$(tones)
render_png one-refusal "${X_KEYS}1"
per_refusal=$((BEEPS - $(render_png x "$X_KEYS"; echo "$BEEPS")))
flash_seen 3 & watch=$!
x_play - "1"
wait $watch || fail "a refused placement flashed nothing"
key F9
wait_until 5 bash -c "xprop -id $WIN _NET_WM_NAME | grep -q 'sound off'" ||
  fail "F9 did not say the sound is off: $(title)"
flash_seen 3 & watch=$!
x_play - "1"
wait $watch || fail "with the sound off a refused placement flashed nothing"
key F9 F8
wait_until 5 bash -c "! xprop -id $WIN _NET_WM_NAME | grep -q 'sound off'" ||
  fail "F9 again did not bring the sound back: $(title)"
x_play - "1"
flash_seen 1 && fail "with F8 a refused placement still flashed"
sleep 1.5
heard=$(($(tones) - before))
[ "$heard" = $((2 * per_refusal)) ] ||
  fail "$heard tones for three refusals, one of them silenced ($per_refusal beeps each)"
x_settle refusals

# The replay's pause, in the title.
x_play - "0"
x_play - "13"
x_type "5 "
X_KEYS+="5 "
wait_until 10 bash -c "xprop -id $WIN _NET_WM_NAME | grep -q '停止中'" ||
  fail "the replay's pause is not in the title: $(title)"
x_play - " "
wait_until 5 bash -c "! xprop -id $WIN _NET_WM_NAME | grep -q '停止中'" ||
  fail "the title still says paused: $(title)"

# Kept as switched: the sound on, the flash off. --mute silences its run and keeps that.
kill "$PID"
x_ended 5 || fail "the game did not end at SIGTERM"
settings="$X_HOME/config/karometteran/settings"
grep -qx 'mute = no' "$settings" && grep -qx 'flash = no' "$settings" ||
  fail "the settings kept: $(grep -E '^(mute|flash)' "$settings" | tr '\n' ' ')"
x_launch again "$BUILD_DIR/karometteran" --mute
wait_until 5 bash -c "xprop -id $WIN _NET_WM_NAME | grep -q 'sound off'" ||
  fail "--mute: the title does not say the sound is off: $(title)"
kill "$PID"
x_ended 5 || fail "the game did not end at SIGTERM"
grep -qx 'mute = no' "$settings" || fail "--mute was kept: $(grep '^mute' "$settings")"
note "F1, F8, F9 and the pause as a player meets them; $heard tones heard, as expected"
finish
