# Helpers for the tests of the Windows program under Wine: the window tests' own (a private Xvfb
# with a window manager, real keys and clicks, captures compared with build/render's pictures;
# tests/window/x_session.sh), with the program run by Wine in a prefix of the test's own.
# Source it from a test script run as: bash SCRIPT HOST_BUILD SOURCE_DIR WINDOWS_BUILD
# (HOST_BUILD holds render and check_centres, WINDOWS_BUILD the program).

source "$(dirname "${BASH_SOURCE[0]}")/../window/x_session.sh"
WINE_BUILD=$(cd "$3" && pwd)
# Wine's own wait stands between the program's read and the system.
X_READ_CALL=
source "$(dirname "${BASH_SOURCE[0]}")/wine.sh"
# The program as a player gets it: unpacked from the zip (WINDOWS_ZIP), where one is named.
GAME="$WINE_BUILD/karometteran.exe"
if [ -n "${WINDOWS_ZIP:-}" ]; then
  mkdir -p "$WORK/unpacked"
  (cd "$WORK/unpacked" && cmake -E tar xf "$WINDOWS_ZIP") ||
    { echo "[$TEST_NAME] cannot unpack $WINDOWS_ZIP"; exit 1; }
  GAME="$WORK/unpacked/$WINDOWS_ZIP_FOLDER/karometteran.exe"
  [ -f "$GAME" ] || { echo "[$TEST_NAME] the zip holds no $WINDOWS_ZIP_FOLDER/karometteran.exe"; exit 1; }
fi
trap 'wine_end; x_cleanup' EXIT
[ -x "$WINE" ] || { echo "[$TEST_NAME] missing: wine64"; exit 1; }

# Where the program keeps its game in the prefix: %LOCALAPPDATA%\karometteran\journal.
kept_journal() {
  echo "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/karometteran/journal"
}

# w_launch NAME [ARGS]: starts the program under Wine and waits for its window (x_launch).
w_launch() {
  local name=$1
  shift
  x_launch "$name" "$WINE" "$GAME" "$@"
}
