#!/usr/bin/env bash
# Floods of keys into the real window under Xvfb, typed with xdotool:
#   1. 10,000 keys while the program waits at its prompts: every key is taken, in order; the
#      window ends up exactly as build/render shows the same keys;
#   2. 10,000 keys while a replay runs: the replay polls one key a step and the rest wait in the
#      key buffer, which keeps the first 256 in order and drops the newer ones, so a 9 typed
#      after the first 256 never quits, and a move typed before it is made after the replay;
# with the resident memory bounded throughout (every prompt beeps into an audio device that
# plays them in real time, so the sound waiting must stay bounded too), and the program still
# answering afterwards.
#
#   bash tests/window/flood_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
if [ ! -x "${BUILD}/karometteran" ] || [ ! -x "${BUILD}/render" ]; then
  echo "no game built in ${BUILD}: nothing to test"
  exit 0
fi
for tool in Xvfb xdotool import compare python3; do
  command -v "${tool}" >/dev/null || { echo "FAIL: ${tool} is missing"; exit 1; }
done
TMP=$(mktemp -d)
KEEP="${BUILD}/window-failures/flood"
# shellcheck source=tests/window/reliability_lib.sh
source "${SRC}/tests/window/reliability_lib.sh"
trap cleanup EXIT

# Memory the floods may add to the program, in kB.
RSS_LIMIT_KB=8192

start_x
start_game SDL_AUDIODRIVER=dummy  # a device that plays: every beep is queued to it
type_keys "2"
wait_quiet || fail "the game does not settle at the source prompt"
rss_start=$(rss_kb)

# 1. At the prompts: a disk to pole 3 and back, 2,499 times, then once more to pole 3 and two
# completion checks: 10,000 keys, 5,000 moves, and any key lost or reordered would leave another
# position or move number.
flood1=$(python3 -c "print('1331' * 2499 + '1344', end='')")
t0=$(date +%s.%N)
type_keys "${flood1}"
t1=$(date +%s.%N)
wait_same_as_render "2${flood1}" 60 prompt-flood
rss_prompt=$(rss_kb)
say "flood at the prompts: ${#flood1} keys typed in $(python3 -c "print(round(${t1} - ${t0}, 1))") s," \
  "all taken in order; resident memory ${rss_start} -> ${rss_prompt} kB"

# 2. During a replay: a fresh deal, 20 moves that lead back to the deal, and a replay of them
# (20 steps of 0.6 s). The flood starts with 250 keys that do nothing, a move 1 to 3, ten more
# that do nothing, then a 9 that must never be taken, then keys that do nothing.
setup="7$(python3 -c "print('1331' * 5, end='')")"
type_keys "${setup}"
wait_same_as_render "2${flood1}${setup}" 30 replay-setup
flood2=$(python3 -c "print('x' * 250 + '13' + 'x' * 10 + '9' + 'x' * (10000 - 263), end='')")
t0=$(date +%s.%N)
type_keys "5${flood2}"
t1=$(date +%s.%N)
kill -0 "${GAME_PID}" 2>/dev/null || fail "the game ended during the flood of a replay"
rss_replay=$(rss_kb)
# What must remain are the first 256 keys: the replay polls one a step, the move follows it.
kept="${flood2:0:262}"
wait_same_as_render "2${flood1}${setup}5${kept}" 40 replay-flood
kill -0 "${GAME_PID}" 2>/dev/null || fail "a key past the buffer's 256 was taken: the 9 quit"
say "flood during a replay: ${#flood2} keys typed in $(python3 -c "print(round(${t1} - ${t0}, 1))") s;" \
  "the first 256 kept in order, the rest dropped; resident memory ${rss_replay} kB"

growth=$((rss_replay - rss_start))
# Under AddressSanitizer freed memory waits in a quarantine of up to 256 MB before it is used
# again, so the resident size says nothing there: the bound is kept by the normal build.
if grep -q '^SANITIZE:BOOL=ON' "${BUILD}/CMakeCache.txt" 2>/dev/null; then
  say "sanitized build: resident memory grew by ${growth} kB, not held to the bound"
else
  [ "${growth}" -le "${RSS_LIMIT_KB}" ] ||
    fail "resident memory grew by ${growth} kB during the floods (limit ${RSS_LIMIT_KB} kB)"
fi
peak=$(awk '/^VmHWM:/ {print $2}' "/proc/${GAME_PID}/status")

# Still answering: a move back, then the end.
type_keys "31"
wait_same_as_render "2${flood1}${setup}5${kept}31" 10 after-floods
type_keys "9"
wait_end 5 "command 9 after the floods"
[ "${STATUS}" = "0" ] || fail "command 9 after the floods ended with status ${STATUS}"
say "ok: resident memory grew by ${growth} kB over 20,000 keys (peak ${peak} kB)"
