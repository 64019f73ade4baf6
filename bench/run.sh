#!/usr/bin/env bash
# Runs every benchmark and prints the tables: the microbenchmarks, then the game, the bare SDL2
# reference and the Xlib floor under a private Xvfb display.
#
#   bash bench/run.sh BENCH_BUILD_DIR GAME_PROGRAM [RUNS]
#
# The audio is SDL's dummy driver unless SDL_AUDIODRIVER says otherwise, so that a beep opens a
# device as it would on a player's machine.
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

echo "== Whole program under Xvfb ($runs runs)"
source "$(dirname "$0")/../tests/window/x_display.sh"
trap 'x_kill_all; rm -rf "$X_WORK"' EXIT
x_start 1600x1000
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$out/xbench" --game "$game" --reference "$out/sdl_reference" --floor "$out/xlib_floor" \
  --runs "$runs" --markdown "$out/whole.md"
x_stop

# The same at a scale that is no whole multiple: the game in full screen on a laptop's 1366 by
# 768, its picture sharply scaled to 1229 by 768 (the reference stays a window of 1280 by 800).
# Full screen is the window manager's to give, so one runs here.
echo
echo "== Whole program in full screen on 1366x768, scaled to 1229x768 ($runs runs)"
x_start 1366x768
x_wm
"$out/xbench" --game "$game" --game-arg --fullscreen --reference "$out/sdl_reference" \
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
