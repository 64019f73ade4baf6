// The kept game's folder on Windows, with the promises of the POSIX one: the folder and its files
// used only where they are no link (a reparse point: a symbolic link or a junction), new files
// created exclusively, only a file on the disk read; the folder locked (LockFileEx) by the one
// program that keeps its game there, its lock file saying which process. The journal, once
// written or added to, stays open for adding (FILE_APPEND_DATA); FlushFileBuffers flushes it.
// Paths are UTF-8 in the program and UTF-16 to Windows, so that any folder name serves.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "screen/system.h"
#include "screen/units/file_journal_store.h"
#include "screen/units/journal.h"
#include "screen/windows/text.h"

namespace screen {
namespace {

constexpr char kJournal[] = "journal";
constexpr char kFresh[] = "journal.new";
constexpr char kLock[] = "lock";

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

std::string Named(const std::string& path) {
  return "'" + path + "'";
}

// Whether a file or folder is a link of some kind (a symbolic link, a junction, a mount point).
bool IsLink(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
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
    if (!WriteFile(file, bytes.data() + done, part, &wrote, nullptr)) return false;
    if (wrote == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    done += wrote;
  }
  return true;
}

// Closes the handle, keeping the last error as it was.
void Close(HANDLE& file) {
  if (file == INVALID_HANDLE_VALUE) return;
  const DWORD error = GetLastError();
  CloseHandle(file);
  file = INVALID_HANDLE_VALUE;
  SetLastError(error);
}

// Opens a file of the folder itself, never a link's target: false (ERROR_CANT_ACCESS_FILE) where
// the name is a link, or no file on the disk.
HANDLE OpenOwn(const std::wstring& path, DWORD access, DWORD disposition, DWORD flags = 0) {
  const HANDLE file = CreateFileW(
      path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) return file;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info) || IsLink(info.dwFileAttributes) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    SetLastError(ERROR_CANT_ACCESS_FILE);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}

// The lock: one byte of the lock file far past its end, so that its text (which process holds
// it, for a second start to find the window) stays readable while it is held: Windows keeps a
// locked range from other processes' reads.
OVERLAPPED LockedByte() {
  OVERLAPPED at{};
  at.OffsetHigh = 1;
  return at;
}

// The lock file says which process holds it: one line, its number.
void SayWhoHolds(HANDLE file) {
  const std::string pid = std::to_string(static_cast<long>(GetCurrentProcessId())) + "\n";
  DWORD wrote = 0;
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  if (WriteFile(file, pid.data(), static_cast<DWORD>(pid.size()), &wrote, nullptr))
    SetEndOfFile(file);
}

class FolderFiles final : public JournalFiles {
 public:
  explicit FolderFiles(std::string folder) : folder_(std::move(folder)) { Open(); }
  ~FolderFiles() override {
    Close(journal_);
    Close(lock_);
  }
  FolderFiles(const FolderFiles&) = delete;
  FolderFiles& operator=(const FolderFiles&) = delete;

  std::string Path(const std::string& name) const override { return folder_ + "\\" + name; }
  std::string Shown(const std::string& name) const override { return screen::Named(Path(name)); }

  Found Read(std::string& file, std::string& why) override {
    file.clear();
    const HANDLE in = OpenOwn(In(kJournal), GENERIC_READ, OPEN_EXISTING);
    if (in == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return Found::kNone;
      why = error == ERROR_CANT_ACCESS_FILE ? "it is a link, or no file" : screen::Reason(error);
      return Found::kRefused;
    }
    char buffer[65536];
    for (;;) {
      DWORD got = 0;
      if (!ReadFile(in, buffer, sizeof buffer, &got, nullptr)) {
        why = screen::Reason();
        CloseHandle(in);
        file.clear();
        return Found::kRefused;
      }
      if (got == 0) break;
      file.append(buffer, got);
      if (file.size() > kMaxJournalBytes) break;  // the reader turns it down as it is
    }
    CloseHandle(in);
    return Found::kRead;
  }

  // A new file, made here and nowhere else (whatever stood at its name is removed, never written
  // through), flushed to the disk and moved over the old one with the move written through: a
  // crash or a power cut at any moment leaves the old journal or the new one, whole.
  bool Store(const std::string& file) override {
    Close(journal_);  // a file open here is not moved over
    const std::wstring fresh = In(kFresh);
    if (!DeleteFileW(fresh.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    const HANDLE out = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    const bool written = WriteAll(out, file) && FlushFileBuffers(out);
    DWORD error = GetLastError();
    const bool closed = CloseHandle(out);
    if (written && closed &&
        MoveFileExW(fresh.c_str(), In(kJournal).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    if (written) error = GetLastError();
    DeleteFileW(fresh.c_str());
    SetLastError(error);
    return false;
  }

  // A crash leaves the journal with the bytes, without them, or with a beginning of them, which
  // its reader takes for a kill's.
  bool Add(const std::string& bytes) override {
    if (journal_ == INVALID_HANDLE_VALUE) {
      journal_ = OpenOwn(In(kJournal), FILE_APPEND_DATA, OPEN_EXISTING);
      if (journal_ == INVALID_HANDLE_VALUE) return false;
    }
    return WriteAll(journal_, bytes);
  }

  bool Flush() override { return journal_ == INVALID_HANDLE_VALUE || FlushFileBuffers(journal_); }

  bool Remove() override {
    Close(journal_);
    return DeleteFileW(In(kJournal).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
  }

  std::vector<std::string> Named(const std::string& beginning) const override {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE listing = FindFirstFileW(Wide(Path(beginning) + "*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) return names;
    do {
      names.push_back(Utf8(found.cFileName));
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return names;
  }

  Moved MoveAside(const std::string& name) override {
    Close(journal_);
    // Never over an earlier one: without MOVEFILE_REPLACE_EXISTING a taken name fails.
    if (MoveFileExW(In(kJournal).c_str(), In(name).c_str(), MOVEFILE_WRITE_THROUGH))
      return Moved::kMoved;
    if (GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS)
      return Moved::kTaken;
    return Moved::kFailed;
  }

  void RemoveFile(const std::string& name) override { DeleteFileW(In(name).c_str()); }

  std::string Reason() const override { return screen::Reason(); }

  std::tm LocalTime(std::time_t at) const override {
    std::tm local{};
    localtime_s(&local, &at);
    return local;
  }

  std::thread StartWriter(std::function<void()> write) override {
    return std::thread(std::move(write));
  }

  void Say(const std::string& text) const override { SayOnStderr(text); }

 private:
  std::wstring In(const std::string& name) const { return Wide(Path(name)); }

  void Open() {
    if (folder_.empty()) {
      opening_.why = "no folder to keep it in: LOCALAPPDATA is not set";
      return;
    }
    if (!MakeFolders(Wide(folder_))) {
      opening_.why = screen::Named(folder_) + ": " + screen::Reason();
      return;
    }
    // A folder that is a link could lead anywhere: what it holds is not the game's.
    if (IsLink(GetFileAttributesW(Wide(folder_).c_str()))) {
      opening_.why = screen::Named(folder_) + " is a link, not a folder of its own";
      return;
    }
    opening_.readable = true;
    const HANDLE file = OpenOwn(In(kLock), GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) {
      // A read-only disk: what was kept still comes back.
      opening_.why = screen::Named(Path(kLock)) + ": " + screen::Reason();
      return;
    }
    OVERLAPPED at = LockedByte();
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
      const DWORD error = GetLastError();
      CloseHandle(file);
      opening_.why = error == ERROR_LOCK_VIOLATION
                         ? "another window of the game keeps its game in " + screen::Named(folder_)
                         : screen::Named(Path(kLock)) + ": " + screen::Reason(error);
      opening_.readable = false;  // its game is the other window's: neither read nor written here
      return;
    }
    lock_ = file;
    opening_.locked = true;
    SayWhoHolds(file);
  }

  const std::string folder_;
  HANDLE lock_ = INVALID_HANDLE_VALUE;     // held while this program keeps its game in the folder
  HANDLE journal_ = INVALID_HANDLE_VALUE;  // the journal, open for adding
};

}  // namespace

bool KeptElsewhere(const std::string& folder, long& pid) {
  pid = 0;
  if (folder.empty()) return false;
  const HANDLE file = OpenOwn(Wide(folder + "\\" + kLock), GENERIC_READ, OPEN_EXISTING);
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

std::unique_ptr<JournalFiles> OpenJournalFiles(const std::string& folder) {
  return std::make_unique<FolderFiles>(folder);
}

std::unique_ptr<JournalStore> OpenJournalStore(const std::string& folder, const char* who) {
  return std::make_unique<FileJournalStore>(OpenJournalFiles(folder), who);
}

}  // namespace screen
