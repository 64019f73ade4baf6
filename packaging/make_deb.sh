#!/usr/bin/env bash
# Makes the Debian package from a configured and built folder, as Debian's tools would, and
# reproducibly: two builds of the same commit give the same bytes.
#   packaging/make_deb.sh BUILD_DIR
# The package's files are what `cmake --install` puts under /usr, the program stripped as
# dh_strip does; its dependencies come from dpkg-shlibdeps; every time in it is
# SOURCE_DATE_EPOCH (the last commit's, from the Makefile), its members sorted by name and
# owned by root, compressed with xz. Leaves BUILD_DIR/karometteran_VERSION_ARCH.deb.
set -euo pipefail
build=$(cd "$1" && pwd)
: "${SOURCE_DATE_EPOCH:?set SOURCE_DATE_EPOCH to the time of the last commit}"
export SOURCE_DATE_EPOCH
umask 022

stage=$build/deb-root
rm -rf "$stage" "$build"/karometteran_*.deb
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
program=$stage/usr/games/karometteran
strip --remove-section=.comment --remove-section=.note "$program"

# What the program links to, as dpkg-shlibdeps finds it; it wants a debian/control to look at.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/debian"
printf 'Source: karometteran\n\nPackage: karometteran\nArchitecture: any\n' >"$scratch/debian/control"
depends=$(cd "$scratch" && dpkg-shlibdeps -O "$program" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "dpkg-shlibdeps found no dependencies" >&2; exit 1; }

# The size as dpkg-gencontrol counts it: each file in whole KiB, each folder one.
size=$(find "$stage" -mindepth 1 \( -type d -printf '1024\n' \) -o \( -type f -printf '%s\n' \) |
  awk '{kib += int(($1 + 1023) / 1024)} END {print kib}')

mkdir -p "$stage/DEBIAN"
sed -e "s|@INSTALLED_SIZE@|$size|" -e "s|@DEPENDS@|$depends|" "$build/packaging/control" \
  >"$stage/DEBIAN/control"
(cd "$stage" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$stage/DEBIAN/md5sums"

find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$program"
find "$stage" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +

version=$(sed -n 's/^Version: //p' "$stage/DEBIAN/control")
arch=$(sed -n 's/^Architecture: //p' "$stage/DEBIAN/control")
deb=$build/karometteran_${version}_$arch.deb
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
