// Text from outside (a command line, a file) as a message to the player quotes it: on one line,
// whatever it holds, and bounded, so that no file can write to the terminal as it pleases.
#pragma once

#include <cstddef>
#include <string>

namespace screen {

// The text in single quotes. A control character is written as C writes it (\n, \t, \x1b), and
// so a backslash is doubled; a byte that is no part of UTF-8 text is written as \xNN. Past
// max_bytes of the text, the rest is left out and "..." closes it.
std::string Quoted(const std::string& text, std::size_t max_bytes = 200);

}  // namespace screen
