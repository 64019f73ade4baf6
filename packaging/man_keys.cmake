# Writes the manual page with its KEYS section made from the README's "How to play"
# (how_to_play.cmake), so that the two never say different things:
#   cmake -DREADME=README.md -DPAGE=page.in -DOUT=page -P man_keys.cmake
# The page's line %KEYS% is replaced by the README's words in roff.
include(${CMAKE_CURRENT_LIST_DIR}/how_to_play.cmake)
how_to_play(${README} roff keys)
file(READ ${PAGE} page)
string(REPLACE "%KEYS%\n" "${keys}" page "${page}")
file(WRITE ${OUT} "${page}")
