#!/usr/bin/env bash
# Builds the source package in a clean, minimal Debian 12 chroot, as a build daemon would: the
# chroot holds only the essential packages, build-essential and apt, and gets exactly what
# debian/control's Build-Depends name, so that a missing build dependency fails the build.
#
#   packaging/chroot_build.sh DSC CACHE_DIR
#
# The chroot is made once by mmdebstrap (--variant=buildd) as CACHE_DIR/bookworm-ARCH.tar, and
# made again when it is a week old; the packages it downloads are kept in CACHE_DIR/archives.
# Each build unpacks a fresh copy, installs the build dependencies with apt-get build-dep,
# builds the binary package as an ordinary user with dpkg-buildpackage and leaves the .deb files
# in CACHE_DIR/out/. The mirror is Debian's (deb.debian.org, with the updates and security
# suites); CHROOT_MIRROR names another, as mmdebstrap takes it. Needs root (or sudo without a
# password), for chroot; skipped with a message otherwise.
set -euo pipefail
dsc=$(realpath "$1")
mkdir -p "$2"
cache=$(cd "$2" && pwd)
suite=bookworm
arch=$(dpkg --print-architecture)
tarball=$cache/$suite-$arch.tar
say() { echo "[chroot] $*"; }

if [ "$(id -u)" != 0 ]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    exec sudo -n --preserve-env=CHROOT_MIRROR,JOBS bash "$0" "$dsc" "$cache"
  fi
  say "SKIPPED the chroot build: making and entering a chroot needs root or sudo without a password"
  exit 0
fi

# The chroot, made again when a week old so that its packages stay those of the suite.
if [ -n "$(find "$tarball" -mtime +6 2>/dev/null)" ]; then rm -f "$tarball"; fi
if [ ! -s "$tarball" ]; then
  start=$SECONDS
  rm -rf "$tarball.new"
  # shellcheck disable=SC2086  # no mirror, or the one given
  mmdebstrap --quiet --variant=buildd --mode=root --format=tar "$suite" "$tarball.new" \
    ${CHROOT_MIRROR:-} ||
    { say "mmdebstrap could not make the chroot"; exit 1; }
  mv "$tarball.new" "$tarball"
  say "made the $suite chroot in $((SECONDS - start)) s: $tarball"
fi

start=$SECONDS
# A copy left by a build that was killed goes first.
rm -rf --one-file-system "$cache"/root.*
root=$(mktemp -d "$cache/root.XXXXXX")
trap 'rm -rf --one-file-system "$root"' EXIT
tar -xf "$tarball" -C "$root"
mkdir -p "$root/build" "$cache/archives/partial" "$cache/out"
# shellcheck disable=SC2046  # the source package's files, by name
cp $(dcmd "$dsc") "$root/build/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
rm -f "$cache"/out/*.deb

# Inside: a mount namespace of its own, with /proc and the kept packages, ended with the build.
unshare --mount --pid --fork --kill-child --mount-proc="$root/proc" \
  bash -c 'mount --bind "$1/archives" "$2/var/cache/apt/archives" && exec chroot "$2" /bin/sh -ec "$3"' \
  sh "$cache" "$root" "
    export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8
    apt-get update -q >/build/apt.log
    cd /build
    dpkg-source -x --no-check $(basename "$dsc") source >/dev/null
    apt-get build-dep -q -y --no-install-recommends ./source >>/build/apt.log 2>&1 ||
      { tail -n 30 /build/apt.log; exit 1; }
    useradd --create-home builder
    chown -R builder: /build
    cd source
    runuser -u builder -- env DEB_BUILD_OPTIONS=parallel=${JOBS:-2} \
      dpkg-buildpackage -us -uc -b >/build/build.log 2>&1 || { tail -n 60 /build/build.log; exit 1; }
  " || { say "the build in the chroot failed"; exit 1; }
cp "$root"/build/*.deb "$root/build/build.log" "$cache/out/"
say "built in the chroot in $((SECONDS - start)) s: $(cd "$cache/out" && echo *.deb)"

# A library the build finds only where it is installed would leave the chroot's package without
# a part: its files and the libraries it depends on are those of the package beside the .dsc.
names() { dpkg-deb -f "$1" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//' | sort; }
files() { dpkg-deb -c "$1" | awk '{print $6}' | sort; }
for built in "$cache"/out/karometteran_*.deb; do
  beside=$(dirname "$dsc")/$(basename "$built")
  [ -f "$beside" ] || continue
  if [ "$(names "$built")" != "$(names "$beside")" ] || [ "$(files "$built")" != "$(files "$beside")" ]; then
    say "the chroot's $(basename "$built") differs from $beside:"
    diff <(names "$built"; files "$built") <(names "$beside"; files "$beside")
    exit 1
  fi
  say "$(basename "$built"): the same files and dependencies as $beside"
done
