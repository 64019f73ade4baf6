// The page's store of the kept game: the browser's storage, through keep.js.
#pragma once

#include <string>

#include "screen/units/keeper.h"

namespace screen {

class PageJournalStore final : public JournalStore {
 public:
  // Waits until the page knows whether this tab keeps the game.
  PageJournalStore();

  bool Load(std::string& file) override;
  void Replace(const std::string& file) override;
  void Append(const std::string& bytes) override;
  void Forget() override;
  std::string SetAside() override;

 private:
  bool keeping_ = false;
};

}  // namespace screen
