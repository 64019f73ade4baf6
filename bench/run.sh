#!/usr/bin/env bash
# Runs every benchmark and prints the tables: the microbenchmarks, then the game, the bare SDL2
# reference and the Xlib floor under a private Xvfb display. The reference and the floor beep
# and flash the window's border at every key as the game does at every prompt, and the targets
# are judged against them; their silent versions are shown beside them for comparison.
#
#   bash bench/run.sh BENCH_BUILD_DIR GAME_PROGRAM [RUNS]
#
# The audio is SDL's dummy driver unless SDL_AUDIODRIVER says otherwise, so that a beep opens a
# device as it would on a player's machine; the game and the yardsticks that beep use the same.
#
# The X displays are private Xvfb servers on free display numbers (tests/window/x_display.sh),
# unless BENCH_DISPLAY names one to use instead (both tables are then measured on it, at its
# size; the full-screen one needs a window manager there). The page's server and the browser's
# debugging connection take free ports of the loopback address.
set -euo pipefail

bench_build=${1:?bench build folder}
game=${2:?game program}
runs=${3:-3}
out=$bench_build/bench

echo "== Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo "== Microbenchmarks"
"$out/micro_bench" --benchmark_color=false | tee "$out/micro.txt"
echo
echo "== Keeping the game as it grows: the journal file, a prompt's cost, the start"
"$out/keep_bench" | tee "$out/keep.txt"
echo

soak=$(dirname "$game")/soak
if [ -x "$soak" ]; then
  echo "== Soak: random keys through the whole program on the test backend for 10 s"
  "$soak" --seconds 10 --seed 1 | tee "$out/soak.txt"
  echo
fi

if [ ! -x "$game" ]; then
  echo "== Whole program: $game is not built; skipped"
  exit 0
fi

source "$(dirname "$0")/../tests/window/x_display.sh"
trap 'x_kill_all; rm -rf "$X_WORK"' EXIT
# display SIZE [wm]: the display to measure on, a fresh Xvfb unless BENCH_DISPLAY names one.
display() {
  if [ -n "${BENCH_DISPLAY:-}" ]; then
    export DISPLAY=$BENCH_DISPLAY
    return
  fi
  x_stop
  x_start "$1"
  [ "${2:-}" != wm ] || x_wm
}
echo "== Whole program at 1280x800 in a window ($runs runs, load average $(cut -d' ' -f1 /proc/loadavg))"
display 1600x1000
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$out/xbench" --game "$game" --reference "$out/sdl_reference" --floor "$out/xlib_floor" \
  --runs "$runs" --markdown "$out/whole.md"

# The same at a scale that is no whole multiple: all three in full screen on a laptop's 1366 by
# 768, the picture sharply scaled to 1229 by 768. Full screen is the window manager's to give,
# so one runs here.
echo
echo "== Whole program in full screen on 1366x768, scaled to 1229x768 ($runs runs," \
  "load average $(cut -d' ' -f1 /proc/loadavg))"
display 1366x768 wm
"$out/xbench" --game "$game" --fullscreen 1 --reference "$out/sdl_reference" \
  --floor "$out/xlib_floor" --runs "$runs" --start-runs 3 --markdown "$out/fullscreen.md"

# The page beside the window, where make web built it.
web=${WEB_BUILD:-$(dirname "$(dirname "$game")")/build-web}
echo
if [ -f "$web/page/index.html" ]; then
  echo "== The page in headless Chromium"
  node "$(dirname "$0")/web_bench.mjs" "$web" "$(dirname "$game")" --markdown "$out/web.md"
else
  echo "== The page: $web/page/index.html is not built (make web); skipped"
fi
