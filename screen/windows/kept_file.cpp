#include "screen/windows/kept_file.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <utility>

#include "screen/system.h"
#include "screen/units/journal.h"
#include "screen/windows/text.h"

namespace screen {
namespace {

// How long the end of the program waits for a journal still being written.
constexpr auto kLastWrite = std::chrono::seconds(2);

std::string Reason(DWORD error = GetLastError()) {
  wchar_t* text = nullptr;
  const DWORD size = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring said = size > 0 && text != nullptr ? std::wstring(text, size) : std::wstring();
  if (text != nullptr) LocalFree(text);
  while (!said.empty() && (said.back() == L'\n' || said.back() == L'\r' || said.back() == L'.'))
    said.pop_back();
  return said.empty() ? "error " + std::to_string(error) : Utf8(said);
}

// Makes the folder and the folders above it.
bool MakeFolders(const std::wstring& folder) {
  for (std::size_t at = folder.find_first_of(L"\\/", 3);;
       at = folder.find_first_of(L"\\/", at + 1)) {
    const std::wstring part = folder.substr(0, at);
    if (!part.empty() && !CreateDirectoryW(part.c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_ACCESS_DENIED)
      return false;
    if (at == std::wstring::npos) break;
  }
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    SetLastError(ERROR_DIRECTORY);
    return false;
  }
  return true;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD wrote = 0;
    const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
    if (!WriteFile(file, bytes.data() + done, part, &wrote, nullptr) || wrote == 0) return false;
    done += wrote;
  }
  return true;
}

// The lock: one byte of the lock file far past its end, so that its text (which process holds
// it, for a second start to find the window) stays readable while it is held: Windows keeps a
// locked range from other processes' reads.
OVERLAPPED LockedByte() {
  OVERLAPPED at{};
  at.OffsetHigh = 1;
  return at;
}

// The lock file says which process holds it.
void SayWhoHolds(HANDLE file) {
  const std::string pid = std::to_string(static_cast<long>(GetCurrentProcessId())) + "\n";
  DWORD wrote = 0;
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  if (WriteFile(file, pid.data(), static_cast<DWORD>(pid.size()), &wrote, nullptr))
    SetEndOfFile(file);
}

}  // namespace

bool KeptElsewhere(const std::string& folder, long& pid) {
  pid = 0;
  if (folder.empty()) return false;
  const HANDLE file = CreateFileW(Wide(folder + "\\lock").c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  OVERLAPPED at = LockedByte();
  bool held = false;
  if (LockFileEx(file, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    at = LockedByte();
    UnlockFileEx(file, 0, 1, 0, &at);
  } else {
    held = GetLastError() == ERROR_LOCK_VIOLATION;
    char text[24] = {};
    DWORD got = 0;
    if (held && ReadFile(file, text, sizeof text - 1, &got, nullptr) && got > 0) {
      char* end = nullptr;
      const long number = std::strtol(text, &end, 10);
      if (end != text && number > 0) pid = number;
    }
  }
  CloseHandle(file);
  return held;
}

std::unique_ptr<JournalStore> KeptGameStore(const std::string& folder, const char* who) {
  return std::make_unique<KeptFile>(folder, who);
}

KeptFile::KeptFile(std::string folder, const char* who)
    : folder_(std::move(folder)), path_(folder_ + "\\journal"), who_(who) {
  if (folder_.empty()) {
    Cannot("no folder to keep it in: LOCALAPPDATA is not set");
    return;
  }
  if (!MakeFolders(Wide(folder_))) {
    Cannot(folder_ + ": " + Reason());
    return;
  }
  const std::string lock = folder_ + "\\lock";
  const HANDLE file = CreateFileW(Wide(lock).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    Cannot(lock + ": " + Reason());
    return;
  }
  OVERLAPPED at = LockedByte();
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    Cannot(error == ERROR_LOCK_VIOLATION ? "another window of the game keeps its game in " + folder_
                                         : lock + ": " + Reason(error));
    return;
  }
  lock_ = file;
  SayWhoHolds(file);
  writing_ = std::make_shared<Writing>();
  writing_->path = Wide(path_);
}

KeptFile::~KeptFile() {
  if (writer_.joinable()) {
    bool done;
    {
      std::unique_lock lock(writing_->mutex);
      done = writing_->changed.wait_for(lock, kLastWrite, [this] { return !writing_->running; });
    }
    if (done) {
      writer_.join();
    } else {
      writer_.detach();  // the disk hangs: the program ends without waiting for it
    }
  }
  if (lock_ != INVALID_HANDLE_VALUE) CloseHandle(lock_);
}

void KeptFile::Cannot(const std::string& why) {
  if (said_) return;
  said_ = true;
  std::fprintf(stderr, "%s: the game cannot be kept (%s); it plays on, but will not come back\n",
               who_, why.c_str());
  std::fflush(stderr);
}

bool KeptFile::Load(std::string& file) {
  if (!keeping()) return false;
  const HANDLE in = CreateFileW(writing_->path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (in == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
      Cannot(path_ + ": " + Reason(error));
    return false;
  }
  file.clear();
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(in, buffer, sizeof buffer, &got, nullptr) || got == 0) break;
    file.append(buffer, got);
    if (file.size() > kMaxJournalBytes) break;  // the reader turns it down as it is
  }
  CloseHandle(in);
  return true;
}

void KeptFile::Replace(const std::string& file) {
  Give(std::optional<std::string>(file), std::string());
}

void KeptFile::Append(const std::string& bytes) {
  Give(std::nullopt, bytes);
}

void KeptFile::Forget() {
  Give(std::optional<std::string>(), std::string());
}

void KeptFile::Give(std::optional<std::optional<std::string>> whole, const std::string& added) {
  if (!keeping()) return;
  std::string failure;
  {
    std::lock_guard lock(writing_->mutex);
    if (whole) {
      // A whole journal, or none, replaces whatever waited.
      writing_->whole = std::move(whole);
      writing_->added.clear();
    } else if (writing_->whole && *writing_->whole) {
      **writing_->whole += added;
    } else {
      writing_->added += added;
    }
    writing_->due = true;
    failure = std::exchange(writing_->failure, std::string());
    if (!writing_->running) {
      if (writer_.joinable()) writer_.join();  // ended, or ending: it runs no more
      writing_->running = true;
      writer_ = std::thread(Write, writing_);
    }
  }
  writing_->changed.notify_all();
  if (!failure.empty()) Cannot(failure);
}

void KeptFile::Flush() {
  if (!writer_.joinable()) return;
  std::unique_lock lock(writing_->mutex);
  writing_->changed.wait_for(lock, kLastWrite, [this] { return !writing_->running; });
}

std::string KeptFile::SetAside() {
  if (!keeping()) return std::string();
  Flush();
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  for (int n = 0; n < 100; ++n) {
    std::string aside = path_ + ".bad-" + stamp + (n > 0 ? "-" + std::to_string(n) : "");
    // Never over an earlier one: without MOVEFILE_REPLACE_EXISTING a taken name fails.
    if (MoveFileExW(writing_->path.c_str(), Wide(aside).c_str(), MOVEFILE_WRITE_THROUGH))
      return aside;
    if (GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS) continue;
    break;
  }
  return std::string();
}

// The writer's thread: writes what is due, and ends when nothing more is.
void KeptFile::Write(std::shared_ptr<Writing> writing) {
  std::unique_lock lock(writing->mutex);
  while (writing->due) {
    std::optional<std::optional<std::string>> whole = std::exchange(writing->whole, std::nullopt);
    const std::string added = std::exchange(writing->added, std::string());
    writing->due = false;
    lock.unlock();
    bool stored = true;
    if (whole && *whole) {
      stored = Store(*writing, **whole);
    } else if (whole && !DeleteFileW(writing->path.c_str()) &&
               GetLastError() != ERROR_FILE_NOT_FOUND) {
      stored = false;
    }
    if (stored && !added.empty()) stored = Add(*writing, added);
    const DWORD error = GetLastError();
    const std::string failure = stored ? std::string() : Utf8(writing->path) + ": " + Reason(error);
    lock.lock();
    if (!stored) writing->failure = failure;
  }
  writing->running = false;
  writing->changed.notify_all();
}

// The bytes added at the end of the journal, written through and flushed: a crash leaves the
// journal with them, without them, or with a beginning of them, which its reader takes for a
// kill's.
bool KeptFile::Add(const Writing& writing, const std::string& bytes) {
  const HANDLE out =
      CreateFileW(writing.path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  if (out == INVALID_HANDLE_VALUE) return false;
  const bool written = WriteAll(out, bytes) && FlushFileBuffers(out);
  const DWORD error = GetLastError();
  CloseHandle(out);
  SetLastError(error);
  return written;
}

// A new file, written through to the disk, moved over the old one with the move written through
// too: a crash or a power cut at any moment leaves the old journal or the new one, whole.
bool KeptFile::Store(const Writing& writing, const std::string& file) {
  const std::wstring fresh = writing.path + L".new";
  const HANDLE out = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  if (out == INVALID_HANDLE_VALUE) return false;
  const bool written = WriteAll(out, file) && FlushFileBuffers(out);
  const DWORD error = GetLastError();
  const bool closed = CloseHandle(out);
  if (!written || !closed ||
      !MoveFileExW(fresh.c_str(), writing.path.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD failed = written ? GetLastError() : error;
    DeleteFileW(fresh.c_str());
    SetLastError(failed);
    return false;
  }
  return true;
}

}  // namespace screen
