#include "web/page_journal_store.h"

#include <emscripten.h>

#include <cstdlib>

// What keep.js gives the program (Module.keep).
// clang-format off
EM_ASYNC_JS(int, PageKeepOpen, (), { return (await Module.keep.open()) ? 1 : 0; });
// The journal kept: its length, or -1 for none; its bytes into a buffer of the program's.
EM_JS(int, PageKeepLength, (), { return Module.keep.load(); });
EM_JS(void, PageKeepCopy, (char* out), { Module.keep.copyLoaded(HEAPU8, out); });
// Each writing returns once it is on the disk: a prompt shows once what it added is kept, so a
// killed browser loses nothing that showed, and a game ended for good is forgotten before the
// page says it ended.
EM_ASYNC_JS(void, PageKeepSave, (const char* bytes, int size), {
  await Module.keep.save(HEAPU8.subarray(bytes, bytes + size));
});
EM_ASYNC_JS(void, PageKeepAppend, (const char* bytes, int size), {
  await Module.keep.append(HEAPU8.subarray(bytes, bytes + size));
});
EM_ASYNC_JS(void, PageKeepForget, (), { await Module.keep.forget(); });
// Where the journal was set aside, as ASCII into a buffer of this room; its length.
EM_JS(int, PageKeepSetAside, (char* out, int room), {
  const where = Module.keep.setAside();
  const length = Math.min(where.length, room);
  for (let i = 0; i < length; i++) HEAPU8[out + i] = where.charCodeAt(i) & 0x7F;
  return length;
});
// clang-format on

namespace screen {

PageJournalStore::PageJournalStore() : keeping_(PageKeepOpen() != 0) {}

bool PageJournalStore::Load(std::string& file) {
  if (!keeping_) return false;
  const int length = PageKeepLength();
  if (length < 0) return false;
  file.assign(static_cast<std::size_t>(length), '\0');
  if (length > 0) PageKeepCopy(file.data());
  return true;
}

void PageJournalStore::Replace(const std::string& file) {
  if (keeping_) PageKeepSave(file.data(), static_cast<int>(file.size()));
}

void PageJournalStore::Append(const std::string& bytes) {
  if (keeping_) PageKeepAppend(bytes.data(), static_cast<int>(bytes.size()));
}

void PageJournalStore::Forget() {
  if (keeping_) PageKeepForget();
}

std::string PageJournalStore::SetAside() {
  if (!keeping_) return std::string();
  char where[256];
  const int length = PageKeepSetAside(where, sizeof where);
  return std::string(where, static_cast<std::size_t>(length));
}

}  // namespace screen
