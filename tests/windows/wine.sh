# Windows programs under Wine for the tests: a prefix (Wine's Windows installation) made once a
# build as a template, and one of its own for every test, linked from the template in an
# instant; the program run in it with Wine's own words and sound drivers silenced. Sourced with
# WINE_BUILD (the Windows build) and WORK (the test's scratch folder) set.

WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-/usr/lib/wine/wineserver}
[ -x "$WINE" ] || WINE=$(command -v wine64 || command -v wine || echo "$WINE")
[ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver || echo "$WINESERVER")
# Wine says nothing of its own, offers no .NET or web engine to install, and opens no sound
# driver: a test's stderr is the program's, and the program meets a machine without a sound
# device.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winealsa.drv,winepulse.drv,wineoss.drv="

# wine_template: the build's template prefix, made the first time (about 10 s; a lock keeps
# parallel tests from making it twice). Sets WINE_TEMPLATE.
wine_template() {
  WINE_TEMPLATE="$WINE_BUILD/wine-template"
  (
    flock 9
    [ -f "$WINE_TEMPLATE/ready" ] && exit 0
    rm -rf "$WINE_TEMPLATE"
    local made
    made=$(mktemp -d "$WINE_BUILD/wine-template.XXXXXX")
    WINEPREFIX="$made" DISPLAY="" "$WINE" wineboot --init >"$made.log" 2>&1
    WINEPREFIX="$made" "$WINESERVER" -w
    [ -f "$made/system.reg" ] || { cat "$made.log" >&2; echo "no Wine prefix was made" >&2; exit 1; }
    rm -f "$made.log"
    touch "$made/ready"
    mv "$made" "$WINE_TEMPLATE"
  ) 9>"$WINE_BUILD/wine-template.lock"
}

# wine_prefix [NAME]: a prefix of the test's own, as WINEPREFIX: the template's files linked
# (Wine never writes into them), its registry files copied (which Wine rewrites).
wine_prefix() {
  wine_template || exit 1
  export WINEPREFIX="$WORK/${1:-prefix}"
  rm -rf "$WINEPREFIX"
  cp -al "$WINE_TEMPLATE" "$WINEPREFIX"
  local reg
  for reg in "$WINE_TEMPLATE"/*.reg; do
    rm -f "$WINEPREFIX/$(basename "$reg")"
    cp "$reg" "$WINEPREFIX/"
  done
}

# wine_end: ends the prefix's Wine server and every program still running in it.
wine_end() {
  [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ] && "$WINESERVER" -k 2>/dev/null
  return 0
}
