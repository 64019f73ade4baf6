#include "screen/windows/file_journal_store.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "screen/system.h"
#include "screen/units/journal.h"
#include "screen/windows/text.h"

namespace screen {
namespace {

constexpr char kJournal[] = "journal";
constexpr char kFresh[] = "journal.new";
constexpr char kLock[] = "lock";
constexpr char kAside[] = "journal.bad-";
// How long an end waits for the disk before it says that it waits.
constexpr auto kSayWaiting = std::chrono::seconds(1);

// The writings of every store of the process: whether any is being written or waits to be.
std::mutex g_pending_mutex;
std::condition_variable g_pending_changed;
int g_pending = 0;
std::atomic<bool> g_said_waiting{false};
const char* g_who = "karometteran";

void Pending(int change) {
  {
    std::lock_guard lock(g_pending_mutex);
    g_pending += change;
  }
  g_pending_changed.notify_all();
}

void SayWaiting(const char* who) {
  if (g_said_waiting.exchange(true)) return;
  SayOnStderr(std::string(who) + ": waiting for the disk to keep the game\n");
}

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

std::unique_ptr<JournalStore> OpenJournalStore(const std::string& folder, const char* who) {
  return std::make_unique<FileJournalStore>(folder, who);
}

FileJournalStore::FileJournalStore(std::string folder, const char* who)
    : folder_(std::move(folder)), who_(who) {
  g_who = who;
  if (folder_.empty()) {
    Cannot("no folder to keep it in: LOCALAPPDATA is not set");
    return;
  }
  if (!MakeFolders(Wide(folder_))) {
    Cannot(Named(folder_) + ": " + Reason());
    return;
  }
  // A folder that is a link could lead anywhere: what it holds is not the game's.
  if (IsLink(GetFileAttributesW(Wide(folder_).c_str()))) {
    Cannot(Named(folder_) + " is a link, not a folder of its own");
    return;
  }
  usable_ = true;
  const HANDLE file = OpenOwn(In(kLock), GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
  if (file == INVALID_HANDLE_VALUE) {
    // A read-only disk: what was kept still comes back.
    Cannot(Named(folder_ + "\\" + kLock) + ": " + Reason());
    return;
  }
  OVERLAPPED at = LockedByte();
  if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    const DWORD error = GetLastError();
    CloseHandle(file);
    Cannot(error == ERROR_LOCK_VIOLATION
               ? "another window of the game keeps its game in " + Named(folder_)
               : Named(folder_ + "\\" + kLock) + ": " + Reason(error));
    usable_ = false;  // its game is the other window's: neither read nor written here
    return;
  }
  lock_ = file;
  SayWhoHolds(file);
}

FileJournalStore::~FileJournalStore() {
  if (writer_.joinable()) {
    {
      std::unique_lock lock(mutex_);
      stop_ = true;
      changed_.notify_all();
      if (!changed_.wait_for(lock, kSayWaiting, [this] { return next_.empty() && !busy_; })) {
        SayWaiting(who_);
      }
    }
    writer_.join();
  }
  if (lock_ != INVALID_HANDLE_VALUE) CloseHandle(lock_);
}

bool FileJournalStore::keeping() const {
  std::lock_guard lock(mutex_);
  return lock_ != INVALID_HANDLE_VALUE && !failed_;
}

void FileJournalStore::Cannot(const std::string& why) {
  if (said_) return;
  said_ = true;
  std::fprintf(stderr,
               "%s: the game cannot be kept (%s); it plays on, but what follows will not "
               "come back\n",
               who_, why.c_str());
  std::fflush(stderr);
}

std::wstring FileJournalStore::In(const char* name) const {
  return Wide(folder_ + "\\" + name);
}

bool FileJournalStore::Load(std::string& file) {
  if (!usable_) return false;
  const HANDLE in = OpenOwn(In(kJournal), GENERIC_READ, OPEN_EXISTING);
  if (in == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return false;
    // Unreadable, or a link: left as it is, and never written over.
    Cannot(Named(folder_ + "\\" + kJournal) + " is not read: " +
           (error == ERROR_CANT_ACCESS_FILE ? "it is a link, or no file" : Reason(error)));
    std::lock_guard lock(mutex_);
    failed_ = true;
    return false;
  }
  file.clear();
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(in, buffer, sizeof buffer, &got, nullptr)) {
      Cannot(Named(folder_ + "\\" + kJournal) + " is not read: " + Reason());
      CloseHandle(in);
      std::lock_guard lock(mutex_);
      failed_ = true;
      return false;
    }
    if (got == 0) break;
    file.append(buffer, got);
    if (file.size() > kMaxJournalBytes) break;  // the reader turns it down as it is
  }
  CloseHandle(in);
  return true;
}

void FileJournalStore::Replace(const std::string& file) {
  Work work;
  work.whole = std::optional<std::string>(file);
  Give(std::move(work));
}

void FileJournalStore::Append(const std::string& bytes) {
  Work work;
  work.added = bytes;
  Give(std::move(work));
}

void FileJournalStore::Forget() {
  Work work;
  work.whole = std::optional<std::string>();
  Give(std::move(work));
}

void FileJournalStore::Give(Work work) {
  std::string failure;
  {
    std::unique_lock lock(mutex_);
    if (lock_ == INVALID_HANDLE_VALUE || failed_) return;
    // What was given before must be on the disk first: a kill loses at most this prompt.
    changed_.wait(lock, [this] { return (next_.empty() && !busy_) || failed_; });
    if (failed_) {
      failure = std::exchange(failure_, std::string());
    } else {
      next_ = std::move(work);
      Pending(1);
      if (!writer_.joinable()) writer_ = std::thread(&FileJournalStore::Write, this);
    }
  }
  changed_.notify_all();
  if (!failure.empty()) Cannot(failure);
}

void FileJournalStore::Flush() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return (next_.empty() && !busy_) || failed_; });
  if (!failure_.empty()) {
    const std::string failure = std::exchange(failure_, std::string());
    lock.unlock();
    Cannot(failure);
  }
}

std::string FileJournalStore::SetAside() {
  if (!usable_) return std::string();
  Flush();
  {
    std::lock_guard lock(mutex_);
    if (lock_ == INVALID_HANDLE_VALUE || failed_) return std::string();
  }
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // A new name sorts after every one before it, so that the oldest are the first.
  const std::vector<std::string> before = Asides();
  for (int n = 0; n < 100; ++n) {
    char suffix[8] = "";
    if (n > 0) std::snprintf(suffix, sizeof suffix, "-%02d", n);
    const std::string aside = kAside + std::string(stamp) + suffix;
    if (!before.empty() && aside <= before.back()) continue;
    // Never over an earlier one: without MOVEFILE_REPLACE_EXISTING a taken name fails.
    if (MoveFileExW(In(kJournal).c_str(), In(aside.c_str()).c_str(), MOVEFILE_WRITE_THROUGH)) {
      DropOldAsides();
      return folder_ + "\\" + aside;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS) continue;
    break;
  }
  return std::string();
}

// The journals set aside, by name: dated, they sort as they came.
std::vector<std::string> FileJournalStore::Asides() const {
  std::vector<std::string> asides;
  WIN32_FIND_DATAW found{};
  const HANDLE listing = FindFirstFileW(Wide(folder_ + "\\" + kAside + "*").c_str(), &found);
  if (listing == INVALID_HANDLE_VALUE) return asides;
  do {
    asides.push_back(Utf8(found.cFileName));
  } while (FindNextFileW(listing, &found));
  FindClose(listing);
  std::sort(asides.begin(), asides.end());
  return asides;
}

// The oldest journals set aside beyond the last kAsideKept are removed.
void FileJournalStore::DropOldAsides() {
  const std::vector<std::string> asides = Asides();
  for (std::size_t i = 0; i + kAsideKept < asides.size(); ++i)
    DeleteFileW(In(asides[i].c_str()).c_str());
}

// The writer's thread: writes what is given, one writing at a time, until the store goes.
void FileJournalStore::Write() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !next_.empty() || stop_; });
    if (next_.empty()) return;
    const Work work = std::exchange(next_, Work{});
    busy_ = true;
    lock.unlock();
    std::string failure;
    const bool done = Do(work, failure);
    lock.lock();
    busy_ = false;
    if (!done) {
      failed_ = true;
      failure_ = failure;
    }
    Pending(-1);
    changed_.notify_all();
  }
}

bool FileJournalStore::Do(const Work& work, std::string& failure) {
  if (work.whole) {
    if (*work.whole) {
      if (!Store(**work.whole)) {
        failure = Named(folder_ + "\\" + kJournal) + ": " + Reason();
        return false;
      }
    } else if (!DeleteFileW(In(kJournal).c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) {
      failure = Named(folder_ + "\\" + kJournal) + ": " + Reason();
      return false;
    }
  }
  if (!work.added.empty() && !Add(work.added)) {
    failure = Named(folder_ + "\\" + kJournal) + ": " + Reason();
    return false;
  }
  return true;
}

// A new file, made here and nowhere else (whatever stood at its name is removed, never written
// through), written through and flushed to the disk, and moved over the old one with the move
// written through too: a crash or a power cut at any moment leaves the old journal or the new
// one, whole.
bool FileJournalStore::Store(const std::string& file) {
  const std::wstring fresh = In(kFresh);
  if (!DeleteFileW(fresh.c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
  const HANDLE out = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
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

// The bytes added at the end of the journal, written through and flushed: a crash leaves the
// journal with them, without them, or with a beginning of them, which its reader takes for a
// kill's.
bool FileJournalStore::Add(const std::string& bytes) {
  const HANDLE out =
      OpenOwn(In(kJournal), FILE_APPEND_DATA, OPEN_EXISTING, FILE_FLAG_WRITE_THROUGH);
  if (out == INVALID_HANDLE_VALUE) return false;
  const bool written = WriteAll(out, bytes) && FlushFileBuffers(out);
  const DWORD error = GetLastError();
  CloseHandle(out);
  SetLastError(error);
  return written;
}

void WaitForKeptWriting() {
  std::unique_lock lock(g_pending_mutex);
  if (!g_pending_changed.wait_for(lock, kSayWaiting, [] { return g_pending == 0; })) {
    SayWaiting(g_who);
  }
  g_pending_changed.wait(lock, [] { return g_pending == 0; });
}

}  // namespace screen
