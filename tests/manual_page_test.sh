#!/usr/bin/env bash
# The manual page's KEYS section is the README's "How to play" turned into roff by
# packaging/man_keys.cmake. This checks the form, not the words: no Markdown is left, every
# row of the README's tables is one entry, every heading one subsection, every paragraph one
# paragraph, and man renders the page without a warning; a README with Markdown the rule does
# not know fails the build, naming the line.
#   manual_page_test.sh SOURCE_DIR
set -uo pipefail
source_dir=${1:-.}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

make_page() {  # README OUT
  cmake -DREADME="$1" -DPAGE="$source_dir/packaging/karometteran.6.in" -DOUT="$2" \
    -P "$source_dir/packaging/man_keys.cmake" 2>"$work/cmake.err"
}

readme=$source_dir/README.md
page=$work/karometteran.6
make_page "$readme" "$page" || { fail "the page was not made: $(cat "$work/cmake.err")"; exit 1; }

# The README's part the section is made of, and the section as made.
sed -n '/^## How to play$/,/^<!-- The manual page.s keys end here. -->$/p' "$readme" |
  sed '1d;$d' >"$work/part.md"
sed -n '/^\.SH KEYS$/,/^\.SH /p' "$page" | sed '1d;$d' >"$work/keys.roff"
[ -s "$work/part.md" ] || fail "no How to play part in the README"

leftover=$(grep -n -E '^(#|\||!\[|```|>|[-*+] )|`|\]\(|<!--|\*\*' "$page")
[ -z "$leftover" ] || fail "Markdown left in the page:"$'\n'"$leftover"

count() { grep -c -E "$1" "$2"; }
rows=$(grep -E '^\| ' "$work/part.md" | grep -v -E '^\| (Key|Point at) \| Where \|' | wc -l)
entries=$(count '^\.TP$' "$work/keys.roff")
[ "$rows" -gt 0 ] && [ "$rows" = "$entries" ] ||
  fail "$rows rows in the README's tables, $entries .TP entries in KEYS"
headings=$(count '^### ' "$work/part.md")
subsections=$(count '^\.SS ' "$work/keys.roff")
[ "$headings" -gt 0 ] && [ "$headings" = "$subsections" ] ||
  fail "$headings headings in the README's part, $subsections .SS in KEYS"
# A paragraph is a run of lines that are no table and no heading; the section's first one
# follows .SH KEYS directly, the others each begin with .PP.
paragraphs=$(awk '/^$/ { inside = 0; next } /^(\||###)/ { inside = 0; next }
                  !inside { n++; inside = 1 } END { print n }' "$work/part.md")
pps=$(count '^\.PP$' "$work/keys.roff")
[ "$paragraphs" -gt 1 ] && [ "$paragraphs" = $((pps + 1)) ] ||
  fail "$paragraphs paragraphs in the README's part, $((pps + 1)) in KEYS"

if command -v man >/dev/null; then
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" >"$work/man.out" 2>"$work/man.err" ||
    fail "man -l failed: $(cat "$work/man.err")"
  [ -s "$work/man.err" ] && fail "man -l warns: $(head -n 5 "$work/man.err")"
  sed -n '/^KEYS/,/^EXIT STATUS/p' "$work/man.out" | grep -E '^   [A-Z]' >/dev/null ||
    fail "the rendered KEYS section has no subsection"
else
  echo "man is not installed: the rendering is not checked"
fi

# Markdown the rule has no form for stops the build and names the line.
for odd in '- a list item' '> a quotation' '#### a deeper heading' '| a | table | of | nothing |'; do
  { sed -n '1,/^## How to play$/p' "$readme"; echo "$odd"; echo
    sed -n '/^## How to play$/,$p' "$readme" | sed 1d; } >"$work/odd.md"
  if make_page "$work/odd.md" "$work/odd.6"; then
    fail "a README with '$odd' in How to play made a page"
  elif ! grep -q -F -- "$odd" "$work/cmake.err"; then
    fail "the error for '$odd' does not name it: $(cat "$work/cmake.err")"
  fi
done

[ "$failures" = 0 ] && echo "the manual page's keys are the README's, in roff"
exit $((failures > 0))
