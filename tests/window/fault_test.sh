#!/usr/bin/env bash
# Faults met by the real window under Xvfb:
#   1. no audio device: the game plays silently, says so once, and ends normally;
#      with an audio device (SDL's dummy driver) it does not claim to have none;
#   2. the X server killed while the game waits at the count prompt, the source prompt and the
#      destination prompt, during a replay step and during a replay pause: the game ends
#      within a few seconds with status 1 and a line on stderr about the display, never spins
#      and never hangs;
#   3. no display at all: status 1 and a line on stderr at once.
#
#   bash tests/window/fault_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
if [ ! -x "${BUILD}/karometteran" ] || [ ! -x "${BUILD}/render" ]; then
  echo "no game built in ${BUILD}: nothing to test"
  exit 0
fi
for tool in Xvfb xdotool import compare; do
  command -v "${tool}" >/dev/null || { echo "FAIL: ${tool} is missing"; exit 1; }
done
TMP=$(mktemp -d)
KEEP="${BUILD}/window-failures/fault"
# shellcheck source=tests/window/reliability_lib.sh
source "${SRC}/tests/window/reliability_lib.sh"
trap cleanup EXIT

# Seconds the game may take to notice that its display has gone.
END_LIMIT=5

# 1. No audio device: every prompt beeps into nothing.
start_x
start_game SDL_AUDIODRIVER=no-such-driver
keys="2133213"
type_keys "${keys}"
wait_same_as_render "${keys}" 20 silent-game
grep -q "no sound" "${TMP}/game.err" || fail "no audio device, and no word of it on stderr"
[ "$(grep -c "no sound" "${TMP}/game.err")" = "1" ] || fail "the missing audio device is told more than once"
type_keys "9"
wait_end 5 "command 9 without an audio device"
[ "${STATUS}" = "0" ] || fail "command 9 without an audio device ended with status ${STATUS}"
say "no audio device: silent play, one line on stderr, status 0"

start_game SDL_AUDIODRIVER=dummy
type_keys "${keys}"
wait_same_as_render "${keys}" 20 dummy-audio
if grep -q "no sound" "${TMP}/game.err"; then
  fail "with SDL's dummy audio device the game says it has no sound: $(grep "no sound" "${TMP}/game.err")"
fi
type_keys "9"
wait_end 5 "command 9 with an audio device"
[ "${STATUS}" = "0" ] || fail "command 9 with an audio device ended with status ${STATUS}"
say "with an audio device: it is used, status 0"
stop_x

# 2. The X server killed in every kind of wait. Each case: keys, seconds to let them act, name.
# A replay step lasts 0.6 s: "5" and 0.3 s later the replay is inside its first step; "5 " and
# 1.5 s later it is paused after the first step.
kill_x_during() {
  local keys=$1 settle=$2 name=$3 audio=$4
  start_x
  start_game "SDL_AUDIODRIVER=${audio}"
  [ -n "${keys}" ] && type_keys "${keys}"
  sleep "${settle}"
  kill -0 "${GAME_PID}" 2>/dev/null || fail "${name}: the game ended before the display went"
  local t0
  t0=$(date +%s%N)
  stop_x
  wait_end "${END_LIMIT}" "${name}"
  local ms=$((($(date +%s%N) - t0) / 1000000))
  [ "${STATUS}" = "1" ] || fail "${name}: the game ended with status ${STATUS}, not 1"
  local message
  message=$(grep -v -e '^ALSA lib' -e 'no sound' "${TMP}/game.err")
  echo "${message}" | grep -qiE "display|X connection|X server" ||
    fail "${name}: no word about the display on stderr: ${message}"
  say "display gone ${name} (audio ${audio}): status 1 after ${ms} ms: ${message}"
}

for audio in no-such-driver dummy; do
  kill_x_during "" 0.5 "at the count prompt" "${audio}"
  kill_x_during "2" 0.5 "at the source prompt" "${audio}"
  kill_x_during "21" 0.5 "at the destination prompt" "${audio}"
  kill_x_during "213315" 0.3 "during a replay step" "${audio}"
  kill_x_during "213315 " 1.5 "during a replay pause" "${audio}"
done

# 3. No display at all.
t0=$(date +%s%N)
DISPLAY=":nowhere" "${BUILD}/karometteran" >"${TMP}/game.out" 2>"${TMP}/game.err" &
GAME_PID=$!
wait_end "${END_LIMIT}" "without a display"
ms=$((($(date +%s%N) - t0) / 1000000))
[ "${STATUS}" = "1" ] || fail "without a display the game ended with status ${STATUS}, not 1"
[ -s "${TMP}/game.err" ] || fail "without a display the game says nothing on stderr"
say "no display: status 1 after ${ms} ms: $(head -1 "${TMP}/game.err")"
say "ok"
