// The journal's checksum: the IEEE CRC-32, continued from one chunk to the next.
#include "screen/units/journal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace screen {
namespace {

TEST(JournalCrc, IsTheIeeeCrcAndContinuesAcrossAnySplit) {
  const struct {
    std::string text;
    std::uint32_t crc;
  } known[] = {{"", 0},
               {"123456789", 0xCBF43926u},  // the CRC's own check value
               {"The quick brown fox jumps over the lazy dog", 0x414FA339u}};
  for (const auto& k : known) {
    EXPECT_EQ(Crc32(k.text.data(), k.text.size()), k.crc) << k.text;
    // A journal's CRC runs on from chunk to chunk: split anywhere, it is the same.
    for (std::size_t split = 0; split <= k.text.size(); ++split) {
      EXPECT_EQ(Crc32(k.text.data() + split, k.text.size() - split, Crc32(k.text.data(), split)),
                k.crc)
          << k.text << ", split after " << split;
    }
  }
}

}  // namespace
}  // namespace screen
