// The tests' one model of the puzzle: positions as lists of disk codes, the deal, the move
// rule, the solved test, the board's geometry and colours, and the screen's texts and where
// they stand. The game tests, the soak, the fuzzer and the benchmarks all check the program
// against this model, so a rule or a text is written down once for all of them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace puzzle {

// --- Colour numbers of the picture -------------------------------------------------------------

inline constexpr int kBlack = 0;    // text
inline constexpr int kBlue = 1;     // second set
inline constexpr int kPole = 3;     // poles and base bar
inline constexpr int kOutline = 5;  // disk outlines and the congratulation box
inline constexpr int kGrey = 7;     // lifted disk, congratulation text
inline constexpr int kBoard = 9;    // board area
inline constexpr int kFrame = 11;   // background of the whole screen
inline constexpr int kLabel = 13;   // title box and pole label boxes
inline constexpr int kWhite = 15;   // first set, message bar

// --- Geometry of the board, in pixels ----------------------------------------------------------

// A pole is 17 pixels wide, from PoleLeft to PoleLeft + 16, and stands on the base bar.
constexpr int PoleLeft(int pole) {
  return 80 * (2 * pole - 1);
}
constexpr int PoleCentre(int pole) {
  return PoleLeft(pole) + 8;
}
// A disk at a level is 16 pixels high, from LevelTop to LevelTop + 15.
constexpr int LevelTop(int level) {
  return 300 - 16 * level;
}
// A disk of a size spans 20 * size + 1 pixels, centred on its pole.
constexpr int DiskLeft(int pole, int size) {
  return PoleCentre(pole) - 10 * size;
}
constexpr int DiskRight(int pole, int size) {
  return DiskLeft(pole, size) + 20 * size;
}

// A box given by two corners, both included.
struct Box {
  int x1, y1, x2, y2;
};
inline constexpr Box kBaseBar = {8, 300, 516, 320};
// The box of a pole's number label, under the pole.
constexpr Box LabelBox(int pole) {
  return {PoleLeft(pole) - 4, 330, PoleLeft(pole) + 20, 350};
}
inline constexpr Box kBoardArea = {4, 48, 520, 395};
inline constexpr Box kMessageBar = {50, 365, 430, 385};        // shown during a replay
inline constexpr Box kCongratulationBox = {30, 70, 500, 100};  // behind the congratulation

// --- Texts of the screen, and where they stand -------------------------------------------------

struct Place {
  int column, row;
};

inline const std::string kCountPrompt = "円盤の数を入力して！（２から５枚）?";
inline constexpr Place kCountPromptAt = {40, 2};
// Rows 5 to 9 from column 66.
inline const std::array<std::string, 5> kSourcePrompt = {"移動する", "  円盤の棒番号", "または",
                                                         "  操作番号を", "    入力して！"};
inline constexpr Place kSourcePromptAt = {66, 5};
// Rows 12 to 15 from column 66, while a disk is lifted.
inline const std::array<std::string, 4> kDestinationPrompt = {"移動先の", "  棒番号を",
                                                              "    入力して！", "     (取消：0)"};
inline constexpr Place kDestinationPromptAt = {66, 12};
// The replay's message, in its bar.
inline const std::string kBarText = "リターンキーで中断　スペースキーで停止／再開";
inline constexpr Place kBarTextAt = {8, 22};
inline constexpr Place kMoveNumberAt = {66, 3};
inline constexpr Place kCongratulationAt = {5, 5};

// A whole number as the screen prints it: a sign place, the digits, one blank.
std::string Num(int n);
// The number of the coming move, at kMoveNumberAt.
std::string MoveNumber(int move);
// The line that shows the disk count, from column 40 of row 2.
std::string CountLine(int disks);
// The congratulation as it reads from kCongratulationAt, trailing blank cut.
std::string Congratulation(int moves);

// --- Disks and positions -----------------------------------------------------------------------

// A disk code is the disk's size (8 minus the count up to 7) for the first set, the size plus
// 10 for the second.
constexpr int SizeOf(int code) {
  return code > 10 ? code - 10 : code;
}
constexpr bool SecondSet(int code) {
  return code > 10;
}
constexpr int SetColour(int code) {
  return SecondSet(code) ? kBlue : kWhite;
}

// The disk codes on one pole from the bottom up: at most 11, held in place (a position is
// copied and compared at every key the soak plays).
class Pole {
 public:
  static constexpr int kLevels = 11;

  void push_back(int code) { codes_[size_++] = code; }
  void pop_back() { codes_[--size_] = 0; }
  int back() const { return codes_[size_ - 1]; }
  int operator[](std::size_t i) const { return codes_[i]; }
  std::size_t size() const { return static_cast<std::size_t>(size_); }
  bool empty() const { return size_ == 0; }
  const int* begin() const { return codes_.data(); }
  const int* end() const { return codes_.data() + size_; }
  bool operator==(const Pole&) const = default;

 private:
  std::array<int, kLevels> codes_{};  // 0 above the top, so equal poles compare equal
  int size_ = 0;
};

// The disk codes of each pole from the bottom up; index 0 is no pole.
using Position = std::array<Pole, 4>;

// The position a deal of `disks` disks per set gives: the first set on pole 1, the second on
// pole 2, largest at the bottom.
Position Dealt(int disks);

// Why the top disk of pole `from` may not go onto pole `to` under the move rule, or the empty
// text when it may: a disk goes onto an empty pole or onto one not smaller than itself.
std::string Refusal(const Position& p, int from, int to);
bool Allowed(const Position& p, int from, int to);
// Moves the top disk of `from` onto `to`, allowed or not.
void Apply(Position& p, int from, int to);
// The position after a script of moves, each two digits "from to", made from the deal.
Position Play(int disks, const std::string& moves);

// Solved: both sets complete, each alone on a pole, the first set off pole 1, the second off
// pole 2.
bool Solved(const Position& p, int disks);

// "pole 1: 7 6; pole 2: 17 16; pole 3:"
std::string Describe(const Position& p);

// Shortest solutions, as moves "from to" from the deal, for 2 to 5 disks a set, found by a
// breadth-first search over the positions.
inline const std::array<std::string, 6> kSolutions = {
    "",
    "",
    "121323232131",  // first set to 3, second set to 1
    "132312323213212123231313213232312123",
    "1213212123131312313132321212132323212131312323121213132323213131323212123123232131312313",
    "1323123232132323212131312312121313232312323231312121323213131212323213212123231313212132"
    "3231312121232313131212323213132121232313132132323131212132321313121232323121212323131321"
    "323231312121231212132123"};

// --- The log -----------------------------------------------------------------------------------

// One row of the move log: source pole, destination pole, disk code.
struct Move {
  int from = 0, to = 0, code = 0;
  bool operator==(const Move&) const = default;
};

// The log rows a script of moves from the deal leaves.
std::vector<Move> LogOf(int disks, const std::string& moves);
// " 13/6 32/16"
std::string Describe(const std::vector<Move>& moves);

// --- The program's state, read as the model's terms --------------------------------------------

// The position the game state holds: levels 1 to BES of each pole.
Position Current();
// Rows 1 to `count` of the move log (as many as it has).
std::vector<Move> LoggedMoves(int count);
// Rows 1 to IDS.
std::vector<Move> Log();

// --- The picture -------------------------------------------------------------------------------

// What a pixel of the graphics plane around the poles (x within 70 of a pole's centre, y from
// 120 to 299) shows when the board holds this position: the disk of a level with its outline,
// else the pole, else the board area. The top disk of `lifted_pole` is grey.
int ExpectedBoardPixel(const Position& p, int lifted_pole, int pole, int x, int y);

}  // namespace puzzle
