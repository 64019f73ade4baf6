#!/usr/bin/env bash
# Each folder of the code is one floor: a file may include its own floor and the floors below,
# never one above it or a platform's headers where no platform belongs. A wrong include fails
# here with the file, the line and the rule it breaks.
#   layers_test.sh SOURCE_DIR
set -uo pipefail
cd "${1:-.}"

# folder: the folders its quoted includes may name; whether it may use a platform's headers.
rules=(
  "screen:screen:none"
  "screen/units:screen screen/units:none"
  "screen/posix:screen screen/units screen/posix:sdl"
  "screen/x11:screen screen/units screen/posix screen/x11:sdl"
  "screen/sdl:screen screen/units screen/posix screen/x11 screen/sdl:sdl"
  "screen/testing:screen screen/units screen/testing:none"
  "web:screen screen/units web app game:web"
  "game:game screen:none"
  "app:app game screen:none"
)

failures=0
for rule in "${rules[@]}"; do
  IFS=: read -r folder allowed platform <<<"$rule"
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [ -e "$file" ] || continue
    while IFS=: read -r line text; do
      included=$(sed -E 's/.*#include[[:space:]]*["<]([^">]*)[">].*/\1/' <<<"$text")
      if [[ $text == *'"'* ]]; then
        dir=$(dirname "$included")
        [[ " $allowed " == *" $dir "* ]] && continue
        echo "$file:$line: includes $included, above its floor ($folder may include: $allowed)"
        failures=$((failures + 1))
      else
        case "$included" in
          SDL*|SDL2/*) [ "$platform" = sdl ] && continue ;;
          emscripten*) [ "$platform" = web ] && continue ;;
          X11/*) [ "$platform" = sdl ] && continue ;;  # what SDL does not tell: size, monitors
          wayland*) ;;
          *) continue ;;  # the standard library and other system headers
        esac
        echo "$file:$line: includes <$included>, a platform's header ($folder is $platform)"
        failures=$((failures + 1))
      fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
  done
done

if [ "$failures" -gt 0 ]; then
  echo "$failures include(s) break the layers"
  exit 1
fi
echo "every include keeps to its floor"
