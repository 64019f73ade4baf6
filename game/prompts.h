// Where each prompt of the game reads its key: the text position of its answer, where the read
// waits. The runtime knows a prompt by it (the pointer table, the hint).
#pragma once

namespace prompts {

inline constexpr int kCountColumn = 0, kCountRow = 3;                // the disk count
inline constexpr int kSourceColumn = 75, kSourceRow = 10;            // the pole to take from
inline constexpr int kDestinationColumn = 75, kDestinationRow = 16;  // the pole to put on

}  // namespace prompts
