/*
 * Hands the caller sole ownership of a KeptFile, seen only as a JournalStore.
 */
#include <memory>

#include "screen/posix/kept_file.h"
#include "screen/system.h"

namespace screen {

std::unique_ptr<JournalStore> KeptGameStore(const std::string& folder, const char* who) {
  return std::make_unique<KeptFile>(folder, who);
}

}  // namespace screen
