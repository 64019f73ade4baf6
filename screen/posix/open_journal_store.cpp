#include <memory>

#include "screen/posix/file_journal_store.h"
#include "screen/system.h"

namespace screen {

std::unique_ptr<JournalStore> OpenJournalStore(const std::string& folder, const char* who) {
  return std::make_unique<FileJournalStore>(folder, who);
}

}  // namespace screen
