#!/usr/bin/env bash
# The layers test itself: on a copy of the sources, each wrong include below must make it fail,
# naming the file; the copy as it is must pass.
#   layers_refusal_test.sh SOURCE_DIR
set -uo pipefail
source_dir=$(cd "${1:-.}" && pwd)
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
for folder in screen game app web tests tools bench fuzz; do
  cp -r "$source_dir/$folder" "$copy/"
done
check="$copy/tests/layers_test.sh"

if ! out=$(bash "$check" "$copy" 2>&1); then
  echo "the sources as they are do not pass:"
  echo "$out"
  exit 1
fi

# file: the include added to it
probes=(
  "screen/units/keys.cpp:#include <fcntl.h>"
  "screen/units/keys.cpp:#include <xcb/xcb.h>"
  "screen/sdl/input.cpp:#include <fcntl.h>"
  "screen/sdl/input.cpp:#include <sys/stat.h>"
  "screen/sdl/input.cpp:#include <xcb/xcb.h>"
  "screen/sdl/input.cpp:#include <X11/Xlib.h>"
  "screen/sdl/input.cpp:#include \"screen/posix/file_journal_store.h\""
  "screen/x11/desktop.cpp:#include <unistd.h>"
  "screen/posix/files.cpp:#include <X11/Xlib.h>"
  "app/settings.cpp:#include <unistd.h>"
  "game/board.cpp:#include <SDL.h>"
  "tests/units/keys_test.cpp:#include <pthread.h>"
)
failures=0
for probe in "${probes[@]}"; do
  file=${probe%%:*}
  line=${probe#*:}
  cp "$copy/$file" "$copy/$file.kept"
  echo "$line" >>"$copy/$file"
  out=$(bash "$check" "$copy" 2>&1)
  status=$?
  mv "$copy/$file.kept" "$copy/$file"
  if [ "$status" -eq 0 ] || [[ $out != *"$file:"* ]]; then
    echo "not refused: $line in $file (status $status):"
    echo "$out"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "every wrong include was refused"
