#!/usr/bin/env bash
# SDL2 for the Windows build: Debian's own source package of the SDL2 the Linux build uses (the
# version of the installed libsdl2-dev), fetched by apt-get through a private configuration whose
# lists, cache and sources live in the build folder (the machine's own lists stay untouched; apt
# checks the index's signature against Debian's keyring and the files against the index), then
# cross-built once for mingw-w64, static and trimmed to what the game uses: video, events, audio,
# timers, threads. Usage: sdl2.sh BUILD_FOLDER; leaves BUILD_FOLDER/sdl2/prefix, a prefix holding
# lib/libSDL2.a, include/SDL2 and lib/pkgconfig/sdl2.pc, and does nothing when that prefix is
# there for the same version.
set -euo pipefail
build=$(realpath -m "$1")
root=$build/sdl2
version=$(dpkg-query -W -f='${Version}' libsdl2-dev)
upstream=${version%%+*}
upstream=${upstream%%-*}
prefix=$root/prefix
if [ -f "$prefix/lib/libSDL2.a" ] && [ "$(cat "$prefix/version" 2>/dev/null)" = "$version" ]; then
  exit 0
fi

rm -rf "$root"
mkdir -p "$root/apt/lists/partial" "$root/apt/cache/archives/partial" "$root/apt/etc/sources.list.d" \
  "$root/apt/etc/preferences.d" "$root/source"
# The suites the machine's own sources name, as deb-src lines of Debian's archive.
suites=$(apt-get indextargets --format '$(RELEASE)' 2>/dev/null | sort -u | grep -v -- '-security$' || true)
[ -n "$suites" ] || suites=bookworm
{
  for suite in $suites; do
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main"
  done
} >"$root/apt/etc/sources.list"
cat >"$root/apt/apt.conf" <<CONF
Dir::State "$root/apt";
Dir::State::Lists "$root/apt/lists";
Dir::State::status "/var/lib/dpkg/status";
Dir::Cache "$root/apt/cache";
Dir::Etc::SourceList "$root/apt/etc/sources.list";
Dir::Etc::SourceParts "$root/apt/etc/sources.list.d";
Dir::Etc::Preferences "$root/apt/etc/preferences";
Dir::Etc::PreferencesParts "$root/apt/etc/preferences.d";
APT::Sandbox::User "$(id -un)";
Acquire::Languages "none";
CONF
export APT_CONFIG=$root/apt/apt.conf
echo "SDL2 $version: fetching Debian's source package"
apt-get -q -o Debug::NoLocking=1 update >"$root/apt/update.log" 2>&1 ||
  { cat "$root/apt/update.log" >&2; exit 1; }
(cd "$root/source" && apt-get -q -o Debug::NoLocking=1 source --download-only "libsdl2=$version" >"$root/apt/source.log" 2>&1) ||
  { cat "$root/apt/source.log" >&2; exit 1; }
dsc=$(ls "$root/source"/*.dsc)
dpkg-source --no-check -x "$dsc" "$root/source/tree" >/dev/null
src=$root/source/tree

echo "SDL2 $version: cross-building for Windows (static, trimmed)"
mkdir -p "$root/build"
cmake -S "$src" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$(dirname "$(realpath "$0")")/mingw.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF \
  -DSDL_RENDER=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF -DSDL_VULKAN=OFF -DSDL_DIRECTX=OFF \
  -DSDL_RENDER_D3D=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILE=ON -DSDL_CPUINFO=ON \
  -DSDL_STATIC_PIC=OFF -DSDL_VIRTUAL_JOYSTICK=OFF >"$root/configure.log" 2>&1 ||
  { tail -40 "$root/configure.log" >&2; exit 1; }
cmake --build "$root/build" -j "${JOBS:-2}" >"$root/build.log" 2>&1 || { tail -40 "$root/build.log" >&2; exit 1; }
cmake --install "$root/build" >/dev/null
cp "$src/LICENSE.txt" "$prefix/LICENSE.txt"
echo "$version" >"$prefix/version"
