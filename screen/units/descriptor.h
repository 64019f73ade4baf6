// What the stderr quieting (screen/units/quiet_stderr.cpp) needs of the system's descriptors,
// supplied by each system (screen/posix/quiet_stderr.cpp, screen/windows/system.cpp).
#pragma once

#include <cstddef>

namespace screen::descriptor {

inline constexpr int kStderr = 2;

// A new descriptor for where this one goes (kept from programs started later); -1 when none.
int Copy(int fd);
// A new descriptor that writes nowhere; -1 when none.
int Nowhere();
// Descriptor `to` goes where `from` goes.
void PointAt(int from, int to);
void Close(int fd);
// Writes what it can of the text at once: how many bytes, 0 or less when none.
long Write(int fd, const char* text, std::size_t size);
// A new descriptor of a scratch file that goes once it is closed; -1 when none.
int Scratch();
// Reads from the file's start: how many bytes, 0 or less when none.
long ReadFromStart(int fd, char* text, std::size_t size);

}  // namespace screen::descriptor
