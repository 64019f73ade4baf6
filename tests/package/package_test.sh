# The Debian package as a player gets it, and make install: run as
#
#   bash tests/package/package_test.sh BUILD_DIR SOURCE_DIR PACKAGE_DIR
#
# with the source package and the .deb that make package left in PACKAGE_DIR. `make install` into a DESTDIR gives the
# same files as the package. The package installs into a scratch root and on this machine
# itself (as root, or through sudo without a password; skipped with a message otherwise): the
# installed program answers its options and plays a scripted game in a window under Xvfb with
# exactly the pictures build/render draws; the desktop entry, the metainfo, the package and the
# manual page pass their checkers; removing the package leaves none of its files behind. The
# package is Debian's kind: the source and the binary lintian-clean, xz members, hardened, the
# licence in the machine-readable copyright, and reproducible: make package in a fresh clone and
# dpkg-buildpackage in another give the same bytes; make uninstall removes exactly what make
# install put.
source "$(dirname "$0")/../window/x_session.sh"
need dpkg dpkg-deb dpkg-buildpackage lintian desktop-file-validate appstreamcli man flock hardening-check readelf \
  ar git file

PACKAGE_DIR=$(cd "$3" && pwd)
shopt -s nullglob
debs=("$PACKAGE_DIR"/karometteran_*.deb)
shopt -u nullglob
[ "${#debs[@]}" = 1 ] || { echo "want one package in $PACKAGE_DIR, found ${#debs[@]}"; exit 1; }
DEB=${debs[0]}
CHANGES=$(ls "$PACKAGE_DIR"/karometteran_*.changes 2>/dev/null)
[ -f "$CHANGES" ] || { echo "want one .changes in $PACKAGE_DIR, found '$CHANGES'"; exit 1; }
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
# The .changes names the source package (.dsc, .tar.xz) and the binary packages: no tag on any.
if lintian --pedantic --fail-on error,warning,info,pedantic --tag-display-limit 0 "$CHANGES" \
  >"$WORK/lintian.out" 2>&1; then
  note "lintian --pedantic on the source and the binary packages: no tags"
else
  fail "lintian: $(grep -v 'root privileges' "$WORK/lintian.out")"
fi
# Debian's compression, and the glyphs' origin named at the version compiled in.
members=$(ar t "$DEB" | tr '\n' ' ')
[ "$members" = "debian-binary control.tar.xz data.tar.xz " ] || fail "the package's members: $members"
unifont=$(dpkg-query -W -f='${Version}' unifont 2>/dev/null)
built_using=$(dpkg-deb -f "$DEB" Built-Using)
[ "$built_using" = "unifont (= $unifont)" ] || fail "Built-Using: '$built_using', unifont is $unifont"
# The program hardened as Debian trixie builds, without the sections it has no need of.
dpkg-deb -x "$DEB" "$WORK/unpacked"
hardening-check "$WORK/unpacked/usr/games/karometteran" >"$WORK/hardening.out" 2>&1 ||
  fail "hardening-check: $(cat "$WORK/hardening.out")"
readelf -S "$WORK/unpacked/usr/games/karometteran" | grep -q '\.comment' &&
  fail "the program keeps its .comment section"
copyright=$WORK/unpacked/usr/share/doc/karometteran/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
grep -qx 'License: GPL-2+' "$copyright" || fail "the copyright file names no GPL-2+ licence"
cmp -s "$SOURCE_DIR/LICENSE" /usr/share/common-licenses/GPL-2 || fail "LICENSE is not the GPL-2's text"
# No address in the package's metadata under a domain reserved for examples or tests, which
# resolves nowhere: the maintainer, the contact, the app id, a screenshot.
reserved='[@./]example\.(org|com|net)|\.(example|invalid|test|localhost)([^a-z.]|$)'
placeholders=$(grep -rnE "$reserved" "$SOURCE_DIR/debian" "$SOURCE_DIR/packaging" \
  "$SOURCE_DIR/CMakeLists.txt"; dpkg-deb -f "$DEB" | grep -nE "$reserved")
[ -z "$placeholders" ] || fail "addresses at reserved domains: $placeholders"

# Reproducible: two fresh clones of the last commit, in folders of different names, make the
# same package byte for byte, one by make package, the other by dpkg-buildpackage run in the
# clone itself as a packager would (leaving its files beside the clone).
if git -C "$SOURCE_DIR" rev-parse --git-dir >/dev/null 2>&1; then
  mkdir -p "$WORK/b"
  git clone -q "$SOURCE_DIR" "$WORK/a" && git clone -q "$SOURCE_DIR" "$WORK/b/clone-b" ||
    fail "git clone of $SOURCE_DIR failed"
  make -s -C "$WORK/a" package JOBS="${JOBS:-2}" >"$WORK/a.out" 2>&1 ||
    fail "make package in a fresh clone: $(tail -n 20 "$WORK/a.out")" &
  (cd "$WORK/b/clone-b" && env -u SOURCE_DATE_EPOCH dpkg-buildpackage -us -uc) >"$WORK/b.out" 2>&1 ||
    fail "dpkg-buildpackage -us -uc in a fresh clone: $(tail -n 20 "$WORK/b.out")" &
  wait
  for deb in "$DEB" "${DEB/karometteran_/karometteran-dbgsym_}"; do
    name=$(basename "$deb")
    sums=$(sha256sum "$WORK/a/build-package/$name" "$WORK/b/$name" 2>/dev/null | awk '{print $1}')
    if [ "$(sort -u <<<"$sums" | wc -l)" = 1 ] && [ "$(wc -l <<<"$sums")" = 2 ]; then
      note "make package and dpkg-buildpackage in two fresh clones make the same $name: sha256 $(head -n 1 <<<"$sums")"
    else
      fail "two fresh clones make different $name: $(sha256sum "$WORK/a/build-package/$name" "$WORK/b/$name" 2>&1)"
    fi
  done
  rm -rf "$WORK/a" "$WORK/b"
else
  note "SKIPPED the reproducibility check: $SOURCE_DIR is no git clone"
fi

# The Japanese words of the README's table of keys, each of which the manual page must give.
readme_words=$(awk -F'|' '/^\| Key \|/ {on = 1; next} on && /^\|---/ {next}
  on && /^\|/ {gsub(/^ +| +$/, "", $4); if ($4 != "—") print $4; next} on {exit}' \
  "$SOURCE_DIR/README.md")
[ -n "$readme_words" ] || fail "no table of keys found in the README"
# The options of the README's table, each of which the manual page must give too.
readme_options=$(awk -F'|' '/^\| Option \|/ {on = 1; next} on && /^\|---/ {next}
  on && /^\|/ {split($2, w, "`"); print w[2]; next} on {exit}' "$SOURCE_DIR/README.md" |
  awk '{print $1}')
[[ $readme_options == *--integer* ]] || fail "no table of options found in the README"

# --- The checks of an installed copy, under ROOT ('' for this machine) -----------------------

# validate_entry FILE: desktop-file-validate's complaints about the entry, but for one: Debian
# 12's validator predates the key SingleMainWindow (desktop entries 1.5), which says that the
# game keeps one window, and calls it unknown.
validate_entry() {
  desktop-file-validate "$1" 2>&1 |
    grep -v -F 'file contains key "SingleMainWindow" in group "Desktop Entry", but keys extending the format should start with "X-"'
}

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
    [ "$(sed -n '2,$p' "$WORK/bad.err")" = "Try 'karometteran --help' for more information." ] ||
    fail "$label: --scale 0 gave status $status and '$(cat "$WORK/bad.out" "$WORK/bad.err")'"

  local desktop id icon=""
  desktop=$root$(grep '^/usr/share/applications/[^/]*\.desktop$' "$WORK/deb.files")
  id=$(basename "$desktop" .desktop)
  if [ ! -f "$desktop" ]; then
    fail "$label: no desktop entry at '$desktop'"
  else
    validate_entry "$desktop" >"$WORK/desktop.out"
    [ -s "$WORK/desktop.out" ] && fail "$label: desktop-file-validate: $(cat "$WORK/desktop.out")"
    grep -qx 'SingleMainWindow=true' "$desktop" || fail "$label: the entry does not say one window"
    grep -qx 'Name=カロメッテラン' "$desktop" || fail "$label: the entry's name"
    # Launchers that match Latin letters only find the game by its generic name and keywords.
    grep -q '^GenericName=[A-Za-z]' "$desktop" || fail "$label: no Latin generic name"
    grep -q '^Keywords=\(.*;\)*karometteran;' "$desktop" || fail "$label: no Latin name in Keywords"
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
  # Clean: not even a pedantic note, which leaves the status 0.
  appstreamcli validate --pedantic --no-net "$metainfo" >"$WORK/appstream.out" 2>&1 &&
    ! grep -q '^[EWIP]: ' "$WORK/appstream.out" ||
    fail "$label: appstreamcli validate --pedantic: $(cat "$WORK/appstream.out")"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "$label: the metainfo does not launch $id.desktop"
  local control
  for control in keyboard pointing touch; do
    grep -q "<control>$control</control>" "$metainfo" || fail "$label: no $control control"
  done
  # The game is published nowhere yet: a screenshot's address could only be one that resolves
  # nowhere, so the metainfo names none.
  grep -q '<image>' "$metainfo" && fail "$label: the metainfo names a screenshot's address"

  # The manual page renders without a warning and gives every key word of the README.
  local page="$root/usr/share/man/man6/karometteran.6.gz" word
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$WORK/man.out" 2>"$WORK/man.err" ||
    fail "$label: man -l failed: $(cat "$WORK/man.err")"
  [ -s "$WORK/man.err" ] && fail "$label: man -l warns: $(head -n 5 "$WORK/man.err")"
  for word in $readme_words $readme_options; do
    grep -q -- "$word" "$WORK/man.out" || fail "$label: the manual page lacks '$word'"
  done

  local copyright="$root/usr/share/doc/karometteran/copyright"
  grep -q 'Unifont' "$copyright" && grep -q 'GPL-2+' "$copyright" ||
    fail "$label: the copyright file does not name the glyphs' origin and licence"
  note "$label: program, desktop entry, icons, metainfo, manual page and copyright checked"
}

# --- make install and make uninstall into a DESTDIR -------------------------------------------

# install_into PREFIX DESTDIR, uninstall_from PREFIX DESTDIR: with a release build of its own.
install_into() {
  make -s -C "$SOURCE_DIR" install INSTALL_BUILD="$WORK/release" PREFIX="$1" DESTDIR="$2" \
    >"$WORK/install.out" 2>&1 || fail "make install PREFIX=$1: $(tail -n 20 "$WORK/install.out")"
}
uninstall_from() {
  make -s -C "$SOURCE_DIR" uninstall INSTALL_BUILD="$WORK/release" PREFIX="$1" DESTDIR="$2" \
    >"$WORK/uninstall.out" 2>&1 || fail "make uninstall PREFIX=$1: $(tail -n 20 "$WORK/uninstall.out")"
}
destdir="$WORK/destdir"
install_into /usr/local "$destdir"
(cd "$destdir" && find . -type f | sed 's/^\.//' | sort) >"$WORK/install.files"
sed 's|^/usr/|/usr/local/|' "$WORK/deb.files" >"$WORK/deb.local.files"
diff "$WORK/deb.local.files" "$WORK/install.files" >"$WORK/install.diff" ||
  fail "make install and the package differ: $(cat "$WORK/install.diff")"
installed_program="$destdir/usr/local/games/karometteran"
file "$installed_program" | grep -q ', stripped' || fail "make install: $(file "$installed_program")"
readelf -S "$installed_program" | grep -q '\.comment' && fail "make install: the program keeps .comment"
grep -qx 'Exec=karometteran' "$destdir"/usr/local/share/applications/*.desktop ||
  fail "make install PREFIX=/usr/local: $(grep ^Exec= "$destdir"/usr/local/share/applications/*.desktop)"
# A file of someone else's in the same folders stays; the game's own go, its folder too.
touch "$destdir/usr/local/share/applications/other.desktop"
uninstall_from /usr/local "$destdir"
left=$(cd "$destdir" && find . -type f -printf '%P\n')
[ "$left" = usr/local/share/applications/other.desktop ] || fail "make uninstall leaves: $left"
[ -e "$destdir/usr/local/share/doc/karometteran" ] && fail "make uninstall leaves the doc folder"
# A prefix whose games folder is on no desktop's PATH: the entry runs the program by its path.
install_into /opt/karo "$WORK/optdir"
exec_line=$(grep '^Exec=' "$WORK"/optdir/opt/karo/share/applications/*.desktop)
[ "$exec_line" = "Exec=/opt/karo/games/karometteran" ] || fail "make install PREFIX=/opt/karo: $exec_line"
validate_entry "$WORK"/optdir/opt/karo/share/applications/*.desktop >"$WORK/opt.out"
[ -s "$WORK/opt.out" ] && fail "the entry with its absolute Exec: $(cat "$WORK/opt.out")"
uninstall_from /opt/karo "$WORK/optdir"
left=$(cd "$WORK/optdir" && find . -type f)
[ -z "$left" ] || fail "make uninstall PREFIX=/opt/karo leaves: $left"
note "make install: release build, stripped, Exec by prefix; make uninstall: exactly its files"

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
