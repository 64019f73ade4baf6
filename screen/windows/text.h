// Windows speaks UTF-16; the program UTF-8.
#pragma once

#include <string>

namespace screen {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

}  // namespace screen
