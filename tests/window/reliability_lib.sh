# Shared by flood_test.sh and fault_test.sh: an X server of our own, the game in it, keys typed
# with xdotool, and looks at the window. Source it after setting BUILD and TMP.

GAME_PID=""
XVFB_PID=""
WID=""

say() { echo "[$(date +%H:%M:%S)] $*"; }
fail() {
  echo "FAIL: $*"
  if [ -n "${GAME_PID}" ] && [ -f "${TMP}/game.err" ]; then
    echo "--- stderr of the game"
    grep -v '^ALSA lib' "${TMP}/game.err" | tail -20
  fi
  exit 1
}

cleanup() {
  [ -n "${GAME_PID}" ] && kill -9 "${GAME_PID}" 2>/dev/null
  [ -n "${XVFB_PID}" ] && kill -9 "${XVFB_PID}" 2>/dev/null
  wait 2>/dev/null
  rm -rf "${TMP}"
}

# Starts an X server on a free display number and points DISPLAY at it. The screen is 1280 by
# 1024, so the window opens at scale 1: 640 by 400.
start_x() {
  rm -f "${TMP}/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"${TMP}/display" 2>"${TMP}/xvfb.err" &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "${TMP}/display" ] && break
    sleep 0.05
  done
  [ -s "${TMP}/display" ] || fail "Xvfb did not start: $(cat "${TMP}/xvfb.err")"
  export DISPLAY=":$(cat "${TMP}/display")"
}

stop_x() {
  kill -9 "${XVFB_PID}" 2>/dev/null
  wait "${XVFB_PID}" 2>/dev/null
  XVFB_PID=""
}

# Starts the game (extra environment as arguments, e.g. SDL_AUDIODRIVER=dummy) and waits for its
# window, which gets the keyboard focus.
start_game() {
  env "$@" "${BUILD}/karometteran" >"${TMP}/game.out" 2>"${TMP}/game.err" &
  GAME_PID=$!
  WID=""
  for _ in $(seq 100); do
    WID=$(xdotool search --pid "${GAME_PID}" 2>/dev/null | head -1)
    [ -n "${WID}" ] && break
    kill -0 "${GAME_PID}" 2>/dev/null || fail "the game ended at start"
    sleep 0.05
  done
  [ -n "${WID}" ] || fail "no window appeared"
  xdotool windowfocus --sync "${WID}" 2>/dev/null || true
  sleep 0.3
}

# Types keys into the window as fast as the X server takes them.
type_keys() {
  xdotool type --delay 0 "$1"
}

# Resident memory of the game in kB.
rss_kb() {
  awk '/^VmRSS:/ {print $2}' "/proc/${GAME_PID}/status"
}

# CPU time of the game in clock ticks.
cpu_ticks() {
  awk '{print $14 + $15}' "/proc/${GAME_PID}/stat"
}

# Waits until the game has used no CPU for half a second: it sits in a read (or sleeps through a
# paced pause).
wait_quiet() {
  local before after
  for _ in $(seq 60); do
    before=$(cpu_ticks) || return 1
    sleep 0.5
    after=$(cpu_ticks) || return 1
    [ "${before}" = "${after}" ] && return 0
  done
  return 1
}

# Waits until the window shows exactly what build/render shows for the same keys, for at most
# the given seconds; on a mismatch keeps both pictures and their difference.
wait_same_as_render() {
  local keys=$1 seconds=$2 name=$3 diff=""
  "${BUILD}/render" --keys "${keys}" --png "${TMP}/${name}.want.png" >/dev/null ||
    fail "render failed for ${name}"
  local end=$((SECONDS + seconds))
  while :; do
    import -window "${WID}" "${TMP}/${name}.got.png" 2>/dev/null &&
      diff=$(compare -metric AE "${TMP}/${name}.got.png" "${TMP}/${name}.want.png" \
        "${TMP}/${name}.diff.png" 2>&1 >/dev/null)
    [ "${diff}" = "0" ] && return 0
    [ "${SECONDS}" -ge "${end}" ] && break
    sleep 0.5
  done
  mkdir -p "${KEEP}"
  cp "${TMP}/${name}".*.png "${KEEP}/" 2>/dev/null
  fail "${name}: the window differs from build/render in ${diff:-?} pixels (pictures in ${KEEP})"
}

# Waits for the game to end, for at most the given seconds; sets STATUS, or fails if it does not.
wait_end() {
  local seconds=$1 what=$2
  local end=$((SECONDS + seconds))
  while kill -0 "${GAME_PID}" 2>/dev/null; do
    if [ "${SECONDS}" -ge "${end}" ]; then
      local state
      state=$(awk '{print $3}' "/proc/${GAME_PID}/stat" 2>/dev/null)
      fail "${what}: the game is still running after ${seconds} s (state ${state})"
    fi
    sleep 0.05
  done
  wait "${GAME_PID}"
  STATUS=$?
  GAME_PID=""
}
