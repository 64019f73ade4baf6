// The program's own files (the window's settings), read and written through the system's file
// layer: the desktop's is screen/posix/files.cpp. The page keeps no files and has none.
#pragma once

#include <cstddef>
#include <string>

namespace screen {

// The file's first `limit` bytes; false when it cannot be opened. Read without a C++ stream, whose
// first use sets up the library's locales: the window's start has no time for it.
bool ReadFileStart(const std::string& path, std::size_t limit, std::string& text);

// Writes the file anew, making its folder (and those above it) where missing, for the player
// alone: a new file beside it, renamed over the old one. False when it cannot; the old file
// then stays as it was.
bool ReplaceFile(const std::string& path, const std::string& text);

}  // namespace screen
