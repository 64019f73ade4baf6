#!/usr/bin/env bash
# Each folder of the code is one floor: a file may include its own floor and the floors below,
# never one above it, and a platform's headers only in the folder of that platform. A wrong
# include fails here with the file, the line and the rule it breaks.
#   layers_test.sh SOURCE_DIR
set -uo pipefail
cd "${1:-.}"

# The platforms' headers, by family: sets `family` to the family of an <include>.
family_of() {
  case "$1" in
    SDL*|SDL2/*) family=sdl ;;
    X11/*|xcb/*) family=x11 ;;
    unistd.h|fcntl.h|signal.h|pthread.h|dlfcn.h|semaphore.h|poll.h|sys/*) family=posix ;;
    emscripten*) family=web ;;
    png.h) family=png ;;
    windows.h|io.h|shellapi.h) family=windows ;;
    wayland*) family=wayland ;;
    *) family="" ;;  # the standard library
  esac
}

# folder: the folders its quoted includes may name; the platforms' headers it may use.
rules=(
  "screen:screen:"
  "screen/units:screen screen/units:"
  "screen/posix:screen screen/units screen/posix:posix"
  "screen/windows:screen screen/units screen/windows:windows posix"  # fcntl.h: the C runtime's flags
  "screen/x11:screen screen/units screen/x11:x11 sdl"
  "screen/sdl:screen screen/units screen/x11 screen/sdl:sdl"
  "screen/testing:screen screen/units screen/testing:png"
  "web:screen screen/units web app game:web"
  "game:game screen:"
  "app:app game screen:"
)

# Outside the code's folders (the tests, the tools, the benchmarks, the fuzzers) X11's and
# POSIX's headers belong only to the files that need them, named here; the other families are
# free there.
named=(
  "tests/posix/*:posix"
  "tests/x11/*:posix"
  "tests/screen/compose_test.cpp:posix"
  "tests/window/watch_pixel.cpp:x11"
  "tests/window/window_icon.cpp:x11"
  "tools/pattern.cpp:posix"
  "bench/micro_main.cpp:posix"
  "bench/keep_bench.cpp:posix"
  "tests/app/settings_test.cpp:posix"
  "bench/xbench.cpp:x11 posix"
  "bench/xlib_floor.cpp:x11 posix"
  "fuzz/journal_fuzzer.cpp:posix"
)

failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}

# Each include of the file, as LINE:TEXT.
includes() {
  grep -n '^[[:space:]]*#[[:space:]]*include' "$1"
}

include_pattern='#[[:space:]]*include[[:space:]]*["<]([^">]*)[">]'

for rule in "${rules[@]}"; do
  IFS=: read -r folder allowed platforms <<<"$rule"
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [ -e "$file" ] || continue
    while IFS=: read -r line text; do
      [[ $text =~ $include_pattern ]] || continue
      included=${BASH_REMATCH[1]}
      if [[ $text == *'"'* ]]; then
        dir=${included%/*}
        [[ " $allowed " == *" $dir "* ]] && continue
        fail "$file:$line: includes $included, above its floor ($folder may include: $allowed)"
      else
        family_of "$included"
        [ -z "$family" ] && continue
        [[ " $platforms " == *" $family "* ]] && continue
        fail "$file:$line: includes <$included>, a $family header ($folder may use: ${platforms:-none})"
      fi
    done < <(includes "$file")
  done
done

while IFS= read -r file; do
  may=""
  for entry in "${named[@]}"; do
    pattern=${entry%%:*}
    # shellcheck disable=SC2053  # the pattern is a glob
    [[ $file == $pattern ]] && may="${entry#*:}"
  done
  while IFS=: read -r line text; do
    [[ $text == *'"'* ]] && continue
    [[ $text =~ $include_pattern ]] || continue
    included=${BASH_REMATCH[1]}
    family_of "$included"
    [[ $family == x11 || $family == posix ]] || continue
    [[ " $may " == *" $family "* ]] && continue
    fail "$file:$line: includes <$included>, a $family header (only screen/$family/ and the files named in layers_test.sh may)"
  done < <(includes "$file")
done < <(find tests tools bench fuzz -name '*.cpp' -o -name '*.h' | sort)

if [ "$failures" -gt 0 ]; then
  echo "$failures include(s) break the layers"
  exit 1
fi
echo "every include keeps to its floor"
