/*
 * Joins the counts of kFewestMoves into one line of text for each language.
 */
#include "game/fewest.h"

std::string FewestMovesJapanese() {
  std::string line = "最少手数";
  for (int disks = 2; disks <= 5; ++disks)
    line += "　" + std::to_string(disks) + "枚 " + std::to_string(kFewestMoves[disks]) + "回";
  return line;
}

std::string FewestMovesEnglish() {
  std::string line = "Fewest moves:";
  // Only the order tells the disk count, 2 to 5: "Fewest moves: 6, 18, 44, 100".
  for (int disks = 2; disks <= 5; ++disks)
    line += (disks > 2 ? ", " : " ") + std::to_string(kFewestMoves[disks]);
  return line;
}
