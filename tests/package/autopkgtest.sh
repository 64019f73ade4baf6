#!/usr/bin/env bash
# The package's autopkgtests (debian/tests) on the package that make package built, run by
# autopkgtest on this machine (its null testbed):
#
#   bash tests/package/autopkgtest.sh PACKAGE_DIR
#
# The null testbed installs the package and what the tests depend on here, as root (or through
# sudo without a password; skipped with a message otherwise), so the test takes the package
# test's lock, runs only where karometteran is not installed already, and purges it again.
set -u
say() { echo "[autopkgtest] $*"; }
package_dir=$(cd "$1" && pwd)
shopt -s nullglob
debs=("$package_dir"/karometteran_*.deb)
dscs=("$package_dir"/karometteran_*.dsc)
shopt -u nullglob
[ "${#debs[@]}" = 1 ] && [ "${#dscs[@]}" = 1 ] ||
  { say "FAIL: want one .deb and one .dsc in $package_dir"; exit 1; }

if [ "$(id -u)" = 0 ]; then
  as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  say "SKIPPED: installing the package for its tests needs root or sudo without a password"
  exit 0
fi

exec 9>"${TMPDIR:-/tmp}/karometteran-package-test.lock"
flock -w 900 9 || { say "FAIL: another package test held the machine for 15 minutes"; exit 1; }
if dpkg-query -W -f='${Status}' karometteran 2>/dev/null | grep -q 'ok installed'; then
  say "SKIPPED: karometteran is installed on this machine already; left as it is"
  exit 0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/autopkgtest.XXXXXX")
# However the tests end, the package does not stay on the machine.
trap '"${as_root[@]}" dpkg --purge karometteran >/dev/null 2>&1; "${as_root[@]}" rm -rf "$work"' EXIT

"${as_root[@]}" autopkgtest --output-dir "$work/out" --summary-file "$work/summary" \
  "${debs[0]}" "${dscs[0]}" -- null >"$work/log" 2>&1
status=$?
if [ "$status" = 0 ]; then
  sed 's/^/[autopkgtest] /' "$work/summary"
  grep -h '^\(options\|plays\): ' "$work"/out/*-stdout 2>/dev/null | sed 's/^/[autopkgtest] /'
  exit 0
fi
say "FAIL: autopkgtest ended with status $status; its log:"
tail -n 80 "$work/log"
exit 1
