# The zip a player downloads: exactly the program, the README (a Windows player's: starting,
# keys, the kept folders, reporting a fault), the licence and the notices, in one folder; the program one file with a window and no console (the GUI subsystem), needing
# no DLL but Windows' own, its icon (every size the icon file has) and version in its
# resources; the texts with Windows' line ends; the notices naming SDL2's zlib licence and the
# Unifont glyphs'.
#   bash zip_test.sh WINDOWS_BUILD VERSION   (WINDOWS_ZIP and WINDOWS_ZIP_FOLDER set)
set -u
build=$(cd "$1" && pwd)
version=$2
name=$(basename "$0" .sh)
failures=0
fail() {
  echo "[$name] FAIL: $*"
  failures=$((failures + 1))
}
work=$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX")
trap 'rm -rf "$work"' EXIT

(cd "$work" && cmake -E tar xf "$WINDOWS_ZIP") || { echo "[$name] cannot unpack $WINDOWS_ZIP"; exit 1; }
listing=$(cd "$work" && find . -type f | sort | tr '\n' ' ')
folder=./$WINDOWS_ZIP_FOLDER
expected="$folder/LICENSE.txt $folder/NOTICES.txt $folder/README.txt $folder/karometteran.exe "
[ "$listing" = "$expected" ] || fail "the zip holds: $listing (not: $expected)"
[ "$WINDOWS_ZIP_FOLDER" = "karometteran-$version-windows-x86_64" ] ||
  fail "the zip's folder is $WINDOWS_ZIP_FOLDER"

exe="$work/$WINDOWS_ZIP_FOLDER/karometteran.exe"
objdump=x86_64-w64-mingw32-objdump
headers=$("$objdump" -p "$exe")
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "not a program with a window: $(grep Subsystem <<<"$headers")"
dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'a-z' 'A-Z' | sort | tr '\n' ' ')
for dll in $dlls; do
  case $dll in
    ADVAPI32.DLL|GDI32.DLL|IMM32.DLL|KERNEL32.DLL|MSVCRT.DLL|OLE32.DLL|OLEAUT32.DLL|SHELL32.DLL|\
    USER32.DLL|VERSION.DLL|WINMM.DLL|SETUPAPI.DLL|CFGMGR32.DLL) ;;
    *) fail "the program needs $dll, which Windows does not bring" ;;
  esac
done

resources=$(x86_64-w64-mingw32-windres -i "$exe" -O rc 2>&1)
icons=$(grep -c 'RT_ICON \*/' <<<"$resources")
[ "$icons" -ge 5 ] || fail "the program holds $icons icon pictures"
grep -q 'RT_GROUP_ICON' <<<"$resources" || fail "the program holds no icon"
grep -q "VALUE \"FileVersion\", \"$version\"" <<<"$resources" ||
  fail "the program's version is not $version: $(grep FileVersion <<<"$resources")"

for text in README.txt LICENSE.txt NOTICES.txt; do
  file="$work/$WINDOWS_ZIP_FOLDER/$text"
  lines=$(wc -l <"$file")
  crlf=$(grep -c $'\r$' "$file")
  [ "$lines" -gt 0 ] && [ "$crlf" = "$lines" ] || fail "$text: $crlf of $lines lines end in CR LF"
done
# The README is the Windows player's: how to start the program, the keys, the folders it keeps
# the game and the settings in, how to report a fault; nothing of Linux's.
readme=$(tr -d '\r' <"$work/$WINDOWS_ZIP_FOLDER/README.txt")
for said in "カロメッテラン $version for Windows" "double-click karometteran.exe" "start /wait karometteran --help" \
            "移動する円盤の棒番号 (復元): replay all moves" "F2" "By pointing" \
            '%LOCALAPPDATA%\karometteran\journal' '%APPDATA%\karometteran\settings' "Reporting a fault"; do
  grep -qF -- "$said" <<<"$readme" || fail "README.txt does not say: $said"
done
linux=$(grep -nE 'apt |sudo|/usr/|~/\.|XDG_|\.deb|make (run|test)|```|^#|\]\(|`' <<<"$readme")
[ -z "$linux" ] || fail "README.txt holds what is not for Windows or is Markdown: $linux"
notices="$work/$WINDOWS_ZIP_FOLDER/NOTICES.txt"
grep -q 'Simple DirectMedia Layer' "$notices" || fail "NOTICES.txt names no SDL2"
grep -q 'arising from the use of this software' "$notices" || fail "NOTICES.txt has no zlib licence"
grep -q 'Unifont' "$notices" || fail "NOTICES.txt names no Unifont"

[ "$failures" = 0 ] || { echo "[$name] $failures failure(s)"; exit 1; }
echo "[$name] passed"
