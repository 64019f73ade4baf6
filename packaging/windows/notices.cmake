# The notices of what the Windows program carries, with Windows' line ends:
#   cmake -DCOPYRIGHT=FILE -DSDL2_LICENSE=FILE -DSDL2_VERSION=V -DOUT=FILE -P notices.cmake
file(READ ${COPYRIGHT} copyright)
file(READ ${SDL2_LICENSE} sdl2)
set(text "karometteran.exe carries the program itself, the GNU Unifont glyphs it prints, and
SDL2, linked into it. Their copyrights and licences follow; LICENSE.txt holds the GPL's text.

== karometteran and the GNU Unifont glyphs ==

${copyright}
== SDL2 (Simple DirectMedia Layer) ${SDL2_VERSION}, from Debian's source package libsdl2 ==

SDL2 is distributed under the zlib licence:

${sdl2}")
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
