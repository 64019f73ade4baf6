// The program's own files (the window's settings), read and written through the system's file
// layer: the desktop's is screen/posix/files.cpp. The page keeps no files and has none.
#pragma once

#include <cstddef>
#include <string>

namespace screen {

// The file's first `limit` bytes; false when there is none to read. Read without a C++ stream,
// whose first use sets up the library's locales: the window's start has no time for it. Only a
// regular file is read, in a folder of the player's own that no one else may write in, and its
// opening never waits (a FIFO, a device): where a file is there but not read, `refused` (when
// given) says why, for one line to the player.
bool ReadFileStart(const std::string& path, std::size_t limit, std::string& text,
                   std::string* refused = nullptr);

// Writes the file anew, making its folder (and those above it) where missing, for the player
// alone: a new file beside it, made there exclusively (never through a link planted at its
// name), renamed over the old one; only in a folder of the player's own. False when it cannot;
// the old file then stays as it was.
bool ReplaceFile(const std::string& path, const std::string& text);

}  // namespace screen
