# The Debian package as a player gets it, and make install: run as
#
#   bash tests/package/package_test.sh BUILD_DIR SOURCE_DIR PACKAGE_DIR
#
# with the .deb that make package left in PACKAGE_DIR. `make install` into a DESTDIR gives the
# same files as the package. The package installs into a scratch root and on this machine
# itself (as root, or through sudo without a password; skipped with a message otherwise): the
# installed program answers its options and plays a scripted game in a window under Xvfb with
# exactly the pictures build/render draws; the desktop entry, the metainfo, the package and the
# manual page pass their checkers; removing the package leaves none of its files behind.
source "$(dirname "$0")/../window/x_session.sh"
need dpkg dpkg-deb lintian desktop-file-validate appstreamcli man flock

PACKAGE_DIR=$(cd "$3" && pwd)
shopt -s nullglob
debs=("$PACKAGE_DIR"/karometteran_*.deb)
shopt -u nullglob
[ "${#debs[@]}" = 1 ] || { echo "want one package in $PACKAGE_DIR, found ${#debs[@]}"; exit 1; }
DEB=${debs[0]}
VERSION=$(dpkg-deb -f "$DEB" Version)
note "package $(basename "$DEB"), version $VERSION"

# The package's files (not its folders), as absolute paths.
dpkg-deb -c "$DEB" | awk '$1 !~ /^d/ {sub(/^\./, "", $6); print $6}' | sort >"$WORK/deb.files"

# --- What the package holds, checked once ---------------------------------------------------

grep -qx /usr/games/karometteran "$WORK/deb.files" || fail "the program is not in /usr/games"
[ "$(dpkg-deb -f "$DEB" Section)" = games ] || fail "section $(dpkg-deb -f "$DEB" Section)"
depends=$(dpkg-deb -f "$DEB" Depends)
[[ $depends == *libsdl2-2.0-0* && $depends == *libc6* ]] ||
  fail "the dependencies were not found by dpkg-shlibdeps: '$depends'"
if lintian --fail-on error --no-tag-display-limit "$DEB" >"$WORK/lintian.out" 2>&1; then
  note "lintian: no errors"
  grep '^[WIP]:' "$WORK/lintian.out" | while read -r tag; do note "lintian: $tag"; done
else
  fail "lintian: $(grep -v 'root privileges' "$WORK/lintian.out")"
fi

# The Japanese words of the README's table of keys, each of which the manual page must give.
readme_words=$(awk -F'|' '/^\| Key \|/ {on = 1; next} on && /^\|---/ {next}
  on && /^\|/ {gsub(/^ +| +$/, "", $4); if ($4 != "—") print $4; next} on {exit}' \
  "$SOURCE_DIR/README.md")
[ -n "$readme_words" ] || fail "no table of keys found in the README"

# --- The checks of an installed copy, under ROOT ('' for this machine) -----------------------

# check_installed LABEL ROOT
check_installed() {
  local label=$1 root=$2 program="$2/usr/games/karometteran" out status
  [ -x "$program" ] || { fail "$label: no program at $program"; return; }

  out=$("$program" --version 2>&1)
  [ "$out" = "karometteran $VERSION" ] || fail "$label: --version says '$out'"
  "$program" --help >"$WORK/help.out" 2>"$WORK/help.err"
  status=$?
  [ "$status" = 0 ] && grep -q -- '--scale N' "$WORK/help.out" && [ ! -s "$WORK/help.err" ] ||
    fail "$label: --help gave status $status and '$(cat "$WORK/help.out" "$WORK/help.err")'"
  "$program" --scale 0 >"$WORK/bad.out" 2>"$WORK/bad.err"
  status=$?
  [ "$status" = 2 ] && [ ! -s "$WORK/bad.out" ] &&
    head -n 1 "$WORK/bad.err" | grep -q "^karometteran: .*'0'" &&
    sed -n 2p "$WORK/bad.err" | grep -q '^Usage: ' ||
    fail "$label: --scale 0 gave status $status and '$(cat "$WORK/bad.out" "$WORK/bad.err")'"

  local desktop id icon=""
  desktop=$root$(grep '^/usr/share/applications/[^/]*\.desktop$' "$WORK/deb.files")
  id=$(basename "$desktop" .desktop)
  if [ ! -f "$desktop" ]; then
    fail "$label: no desktop entry at '$desktop'"
  else
    desktop-file-validate "$desktop" >"$WORK/desktop.out" 2>&1 ||
      fail "$label: desktop-file-validate: $(cat "$WORK/desktop.out")"
    grep -qx 'Name=カロメッテラン' "$desktop" || fail "$label: the entry's name"
    grep -q '^Comment=[A-Za-z]' "$desktop" || fail "$label: no English comment"
    grep -q '^Comment\[ja\]=' "$desktop" || fail "$label: no Japanese comment"
    grep -q '^Categories=\(.*;\)*Game;' "$desktop" || fail "$label: not in the Game category"
    grep -qx 'Exec=karometteran' "$desktop" || fail "$label: $(grep ^Exec= "$desktop")"
    icon=$(sed -n 's/^Icon=//p' "$desktop")
  fi

  # The icon in each size, each file as large as its folder says.
  local size png width
  for size in 16 22 24 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png"
    width=$(identify -format '%wx%h' "$png" 2>/dev/null)
    [ "$width" = "${size}x${size}" ] || fail "$label: icon $png is '${width:-missing}'"
  done

  local metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
  appstreamcli validate --no-net "$metainfo" >"$WORK/appstream.out" 2>&1 ||
    fail "$label: appstreamcli: $(cat "$WORK/appstream.out")"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "$label: the metainfo does not launch $id.desktop"
  grep -q '<image>https://.*\.png</image>' "$metainfo" || fail "$label: no screenshot"

  # The manual page renders without a warning and gives every key word of the README.
  local page="$root/usr/share/man/man6/karometteran.6.gz" word
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$WORK/man.out" 2>"$WORK/man.err" ||
    fail "$label: man -l failed: $(cat "$WORK/man.err")"
  [ -s "$WORK/man.err" ] && fail "$label: man -l warns: $(head -n 5 "$WORK/man.err")"
  for word in $readme_words --fullscreen --scale --integer --mute; do
    grep -q -- "$word" "$WORK/man.out" || fail "$label: the manual page lacks '$word'"
  done

  local copyright="$root/usr/share/doc/karometteran/copyright"
  grep -q 'Unifont' "$copyright" && grep -q 'GPL-2+' "$copyright" ||
    fail "$label: the copyright file does not name the glyphs' origin and licence"
  note "$label: program, desktop entry, icons, metainfo, manual page and copyright checked"
}

# --- make install into a DESTDIR ---------------------------------------------------------------

destdir="$WORK/destdir"
make -s -C "$SOURCE_DIR" install BUILD="$BUILD_DIR" PREFIX=/usr/local DESTDIR="$destdir" \
  >"$WORK/install.out" 2>&1 || fail "make install: $(tail -n 20 "$WORK/install.out")"
(cd "$destdir" && find . -type f | sed 's/^\.//' | sort) >"$WORK/install.files"
sed 's|^/usr/|/usr/local/|' "$WORK/deb.files" >"$WORK/deb.local.files"
diff "$WORK/deb.local.files" "$WORK/install.files" >"$WORK/install.diff" ||
  fail "make install and the package differ: $(cat "$WORK/install.diff")"

# --- Into a scratch root -------------------------------------------------------------------------

root="$WORK/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
# The scratch root has none of the libraries the package depends on: this machine's serve.
scratch_dpkg() {
  dpkg --root="$root" --log=/dev/null --force-depends --force-not-root "$@" >>"$WORK/scratch.out" 2>&1
}
if scratch_dpkg -i "$DEB"; then
  check_installed scratch "$root"
  scratch_dpkg --purge karometteran || fail "removing from the scratch root: $(cat "$WORK/scratch.out")"
  left=$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/*')
  [ -z "$left" ] || fail "the scratch root keeps after removal: $left"
else
  fail "installing into the scratch root: $(cat "$WORK/scratch.out")"
fi

# --- On this machine -----------------------------------------------------------------------------

if [ "$(id -u)" = 0 ]; then
  as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  note "SKIPPED installing on this machine: that needs root or sudo without a password"
  finish
fi

# One package test at a time installs on the machine; dpkg's own lock may be held a while by
# someone else's apt.
exec 9>"${TMPDIR:-/tmp}/karometteran-package-test.lock"
flock -w 900 9 || { fail "another package test held the machine for 15 minutes"; finish; }
if dpkg-query -W -f='${Status}' karometteran 2>/dev/null | grep -q 'ok installed'; then
  note "SKIPPED installing on this machine: karometteran is installed already; left as it is"
  finish
fi
machine_dpkg() {
  local end=$((SECONDS + 300))
  until "${as_root[@]}" dpkg "$@" >"$WORK/dpkg.out" 2>&1; do
    grep -q 'lock' "$WORK/dpkg.out" && [ "$SECONDS" -lt "$end" ] || return 1
    sleep 2
  done
}
installed=0
# However the test ends, the package does not stay on the machine.
trap '[ "$installed" = 1 ] && machine_dpkg --purge karometteran; x_cleanup' EXIT

if ! machine_dpkg -i "$DEB"; then
  fail "dpkg -i: $(cat "$WORK/dpkg.out")"
  finish
fi
installed=1
check_installed machine ""
dpkg -L karometteran | sort >"$WORK/machine.list"

# The installed program plays a short game in its window: at every wait for a key it shows
# exactly what build/render draws for the same keys.
x_start 1600x1000
x_launch game /usr/games/karometteran
keys=""
play() {
  local label=$1 more=$2
  x_type "$more"
  keys+=$more
  x_idle || { fail "$label: the game did not settle into a key read after '$keys'"; return; }
  render_png "$label" "$keys"
  x_compare "$label" "$WORK/$label.png"
}
play start ""
play deal "2"
play lifted "1"
play moved "3"
play refused "12"
play put-back "0"
play undone "6"
play solved "121323232131"
x_type "9"
x_ended 5 || fail "command 9 did not end the installed game"
[ "$STATUS" = 0 ] || fail "the installed game ended with status $STATUS"

# And with options: a window of scale 1, no sound device.
x_launch options /usr/games/karometteran --scale 1 --mute
x_geometry
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 400 ] || fail "--scale 1 gave a window ${WIDTH}x$HEIGHT"
x_idle || fail "the installed game with options did not settle"
render_png options ""
x_compare options "$WORK/options.png"
x_type "29"
x_ended 5 || fail "command 9 did not end the installed game with options"

# Removing the package leaves none of its files, and its own folders go too.
if machine_dpkg --purge karometteran; then
  installed=0
  while read -r path; do
    [ -e "$path" ] && [ ! -d "$path" ] && fail "left after removal: $path"
  done <"$WORK/machine.list"
  [ -e /usr/share/doc/karometteran ] && fail "left after removal: /usr/share/doc/karometteran"
  dpkg-query -W karometteran >/dev/null 2>&1 && fail "dpkg still knows the package after a purge"
else
  fail "dpkg --purge: $(cat "$WORK/dpkg.out")"
fi

finish
