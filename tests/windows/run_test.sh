# A test program built for Windows, run under Wine in a prefix of its own:
#   bash run_test.sh BUILD_DIR PROGRAM [ARGS]
# Its output and exit status are the program's.
set -u
WINE_BUILD=$(cd "$1" && pwd)
shift
WORK=$(mktemp -d "${TMPDIR:-/tmp}/wine-test.XXXXXX")
source "$(dirname "$0")/wine.sh"
trap 'wine_end; rm -rf "$WORK"' EXIT
wine_prefix
"$WINE" "$@"
