// The game state: one set of global fields shared by every routine of the puzzle. The routines
// take no parameters and give no results; they hand operands to each other through these
// fields. Every number is a single-precision real holding a whole number.
#pragma once

#include <array>
#include <string>
#include <vector>

// A field used as an index, a count or a drawing operand; the fields hold whole numbers only.
inline int N(float field) {
  return static_cast<int>(field);
}

// --- Arrays, created once by $BAS_MAIN and never freed ---------------------------------------

// Number of disks on each pole (1 to 3); index 0 is no pole.
inline std::array<float, 4> BES{};
// Disk code at each level (0 to 11) of each pole; level 0 holds the base marker 99.
inline std::array<std::array<float, 12>, 4> BJO{};
// The move log: row n is the n-th move, columns source pole, destination pole, disk code.
// Rows 0 to 500 exist from the start; the log grows when a game goes past its 500th move.
inline std::vector<std::array<float, 3>> IDO;
// The completion check's tally of each pole: 1 a first-set disk, 10 a second-set disk.
inline std::array<float, 4> SUM{};

// Rows the move log has from the start.
inline constexpr int kLogRows = 501;

// --- Scalar fields -----------------------------------------------------------------------------

inline float EN = 0;      // number of disks in each set, 2 to 5 once accepted
inline std::string EN$;   // the key pressed at the disk-count prompt
inline float IDS = 0;     // number of moves in the move log
inline float IMO = 0;     // key number at the source prompt; during a move the source pole
inline std::string IMO$;  // that key
inline float ISK = 0;     // key number at the destination prompt; the destination pole
inline std::string ISK$;  // that key
inline float B = 0;       // current pole: operand of DrawDisk and EraseDisk
inline float BB = 0;      // current level: operand of DrawDisk and EraseDisk
inline float O = 0;       // current disk size: operand of DrawDisk and EraseDisk
inline float C = 0;       // colour of DrawDisk: 15 first set, 1 second set, 7 lifted
inline float OO = 0;      // disk code of the disk being moved
inline float OO2 = 0;     // top entry of the destination pole (99 when it is empty)
inline float O2 = 0;      // disk size of OO2 (89 for the base marker)
inline float F = 0;       // number of pole conditions met in the completion check
inline std::string A$;    // the key polled during a replay; empty when none was pressed

// Loop counters; each is set by the loop that uses it and carries nothing between routines.
inline float I = 0;  // pole while dealing and checking; step number of the replay
inline float J = 0;  // level while dealing and checking
inline float E = 0;  // level being dealt
inline float T = 0;  // counter of the replay's busy pause
