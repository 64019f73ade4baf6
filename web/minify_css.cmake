# Writes the style sheet without its comments, its lines' indentation and its empty lines: a
# fifth of what a first visit transfers of it.
#   cmake -DIN=page.css -DOUT=... -P minify_css.cmake
file(READ ${IN} text)
# A comment runs from /* to the first */ after it.
string(REGEX REPLACE "/[*]([^*]|[*]+[^*/])*[*]+/" "" text "${text}")
string(REGEX REPLACE "\n[ \t\n]+" "\n" text "${text}")
string(REGEX REPLACE "^[ \t\n]+" "" text "${text}")
file(WRITE ${OUT} "${text}")
