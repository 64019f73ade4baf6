// The program's own files on Windows (screen/files.h): UTF-8 paths in the program, UTF-16 to the
// system, and the new file moved over the old one in one step, written through.
#include "screen/files.h"

#include <windows.h>

#include <cstddef>
#include <string>

#include "screen/windows/text.h"

// windows.h names its own ReplaceFile (ReplaceFileW); here the name is screen/files.h's.
#undef ReplaceFile

namespace screen {

bool ReadFileStart(const std::string& path, std::size_t limit, std::string& text,
                   std::string* refused) {
  const HANDLE in = CreateFileW(Wide(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (in == INVALID_HANDLE_VALUE) return false;
  // Only a file on the disk is read: a pipe, a console or a device is no settings file.
  if (GetFileType(in) != FILE_TYPE_DISK) {
    CloseHandle(in);
    if (refused != nullptr) *refused = "it is no regular file";
    return false;
  }
  text.clear();
  char buffer[4096];
  while (text.size() < limit) {
    DWORD got = 0;
    if (!ReadFile(in, buffer, sizeof buffer, &got, nullptr) || got == 0) break;
    text.append(buffer, got);
  }
  CloseHandle(in);
  if (text.size() > limit) text.resize(limit);
  return true;
}

bool ReplaceFile(const std::string& path, const std::string& text) {
  const std::wstring target = Wide(path);
  const std::size_t slash = target.find_last_of(L"\\/");
  if (slash != std::wstring::npos && slash > 2) {
    // The folders above, made where missing.
    for (std::size_t at = target.find_first_of(L"\\/", 3); at <= slash;
         at = target.find_first_of(L"\\/", at + 1)) {
      CreateDirectoryW(target.substr(0, at).c_str(), nullptr);
      if (at == slash) break;
    }
  }
  const std::wstring fresh = target + L".new";
  const HANDLE out = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  if (out == INVALID_HANDLE_VALUE) return false;
  DWORD wrote = 0;
  bool good = WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr) &&
              wrote == text.size();
  good = CloseHandle(out) && good &&
         MoveFileExW(fresh.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!good) DeleteFileW(fresh.c_str());
  return good;
}

}  // namespace screen
