# Writes the Windows zip's README.txt: README.txt.in, for a player on Windows, with its %KEYS%
# line replaced by the README's "How to play" as plain text (how_to_play.cmake) and the
# version in, with Windows' line ends.
#   cmake -DIN=README.txt.in -DREADME=README.md -DVERSION=1.0.0 -DOUT=README.txt -P readme.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../how_to_play.cmake)
how_to_play(${README} text keys)
file(READ ${IN} text)
string(REPLACE "%KEYS%\n" "${keys}" text "${text}")
string(CONFIGURE "${text}" text @ONLY)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
