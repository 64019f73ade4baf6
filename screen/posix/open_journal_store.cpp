/*
 * Opens the folder's journal files and gives them to a FileJournalStore, which the caller owns.
 */
#include <memory>

#include "screen/system.h"
#include "screen/units/file_journal_store.h"

namespace screen {

std::unique_ptr<JournalStore> OpenJournalStore(const std::string& folder, const char* who) {
  return std::make_unique<FileJournalStore>(OpenJournalFiles(folder), who);
}

}  // namespace screen
