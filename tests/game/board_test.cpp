// The static board: boxes, texts and their colours, the disks' geometry, and redrawing.
#include "tests/game/game_fixture.h"

namespace game_test {
namespace {

using BoardTest = GameTest;

// One pixel, the colour it must have, and the words that name it when the check fails.
struct Spot {
  int x, y, colour;
  const char* what;
};

TEST_F(BoardTest, EveryBoxHasItsColourAtItsCornersAndInsideButNotBeyond) {
  StartProgram();
  // At this prompt nothing is dealt yet, so no disk hides a pole or the base bar.
  ASSERT_TRUE(AtCountPrompt(s));
  // Edges are pinned from both sides where it matters: (152,44) is the last pixel of the title box
  // and (153,44) is already frame, so a box one pixel too wide or too narrow fails.
  std::vector<Spot> spots = {
      {0, 0, kFrame, "frame top left"},
      {639, 0, kFrame, "frame top right"},
      {0, 399, kFrame, "frame bottom left"},
      {639, 399, kFrame, "frame bottom right"},
      {3, 3, kFrame, "frame left of and above the title box"},
      {153, 44, kFrame, "frame right of the title box"},
      {4, 45, kFrame, "frame between title box and board area"},
      {4, 47, kFrame, "frame just above the board area"},
      {521, 200, kFrame, "frame right of the board area"},
      {600, 300, kFrame, "frame under the legend"},
      {520, 396, kFrame, "frame below the board area"},
      {4, 4, kLabel, "title box top left"},
      {152, 4, kLabel, "title box top right"},
      {4, 44, kLabel, "title box bottom left"},
      {152, 44, kLabel, "title box bottom right"},
      {4, 48, kBoard, "board area top left"},
      {520, 48, kBoard, "board area top right"},
      {4, 395, kBoard, "board area bottom left"},
      {520, 395, kBoard, "board area bottom right"},
      {7, 310, kBoard, "board area left of the base bar"},
      {517, 310, kBoard, "board area right of the base bar"},
      {8, 321, kBoard, "board area under the base bar"},
      {260, 375, kBoard, "board area where the replay's bar goes"},
      {8, 300, kPole, "base bar top left"},
      {516, 300, kPole, "base bar top right"},
      {8, 320, kPole, "base bar bottom left"},
      {516, 320, kPole, "base bar bottom right"},
  };
  for (int pole = 1; pole <= 3; ++pole) {
    // Everything about a pole is measured from its left edge. The pole is 17 pixels wide, left to
    // left + 16, and runs from y 120 to 299, directly above the base bar at 300. Its label box
    // reaches four pixels further on both sides.
    const int left = PoleLeft(pole);
    const std::vector<Spot> per_pole = {
        {left, 120, kPole, "pole top left"},
        {left + 16, 120, kPole, "pole top right"},
        {left, 299, kPole, "pole foot left"},
        {left + 16, 299, kPole, "pole foot right"},
        {left + 8, 119, kBoard, "above the pole"},
        {left - 1, 200, kBoard, "left of the pole"},
        {left + 17, 200, kBoard, "right of the pole"},
        {left + 8, 325, kBoard, "between base bar and label box"},
        {left - 4, 330, kLabel, "label box top left"},
        {left + 20, 330, kLabel, "label box top right"},
        {left - 4, 350, kLabel, "label box bottom left"},
        {left + 20, 350, kLabel, "label box bottom right"},
        {left - 5, 340, kBoard, "left of the label box"},
        {left + 21, 340, kBoard, "right of the label box"},
        {left - 4, 351, kBoard, "under the label box"},
    };
    for (Spot spot : per_pole)
      spots.push_back(spot);
  }
  for (const Spot& spot : spots)
    EXPECT_EQ(s.GraphicsPixel(spot.x, spot.y), spot.colour)
        << spot.what << " at (" << spot.x << "," << spot.y << ")";
  // Between its corners every box is one colour: no disk, no stray line.
  EXPECT_TRUE(BoardShows(s, Position{}));
}

TEST_F(BoardTest, TitleCreditLabelsAndLegendStandInTheirCellsInBlack) {
  StartProgram();
  EXPECT_EQ(s.Row(0), "  ================");
  EXPECT_EQ(s.Row(1), "   カロメッテラン");
  // Text gives a fixed number of cells with their blanks, while Row leaves off the blanks at the
  // end, as the line above for row 0 shows.
  EXPECT_EQ(s.Text(0, 2, 40), "  ================  by Quorvel          ");
  EXPECT_EQ(s.Row(18), std::string(66, ' ') + "操作番号");
  EXPECT_EQ(s.Row(19), std::string(68, ' ') + "５：復元");
  // A full-width character takes two cells, so the pole numbers start in cells 10, 10 + 2 + 18 =
  // 30 and 30 + 2 + 18 = 50, and the legend in 50 + 2 + 16 = 68, in line with the rows around it.
  EXPECT_EQ(s.Row(20), std::string(10, ' ') + "１" + std::string(18, ' ') + "２" +
                           std::string(18, ' ') + "３" + std::string(16, ' ') + "６：１つ前");
  EXPECT_EQ(s.Row(21), std::string(68, ' ') + "７：最初から");
  EXPECT_EQ(s.Row(22), std::string(68, ' ') + "８：枚数変更");
  EXPECT_EQ(s.Row(23), std::string(68, ' ') + "９：終了");
  // The two longest legend lines end in the last column.
  for (int row : {21, 22}) {
    // Six full-width characters from cell 68 fill cells 68 to 79, so the last column must hold the
    // right half of a character. One cell further right and the text would no longer fit.
    EXPECT_EQ(s.CellAt(79, row).part, screen::Cell::kRight) << "row " << row;
  }
  // Every text of the board is black.
  for (int row = 0; row < screen::kRows; ++row) {
    for (int column = 0; column < screen::kColumns; ++column) {
      const screen::Cell& cell = s.CellAt(column, row);
      // The colour of a blank cell can't be seen, so it is not checked.
      if (cell.ch != U' ') {
        EXPECT_EQ(cell.colour, kBlack) << "cell " << column << "," << row;
      }
    }
  }
}

// Each pole label shows its black glyph inside its label box, and nothing else is there.
TEST_F(BoardTest, PoleLabelsShowInsideTheirBoxes) {
  StartProgram();
  for (int pole = 1; pole <= 3; ++pole) {
    // Black pixels are the glyph; any colour besides black and the box's own is counted as a
    // stray.
    int black = 0, other = 0;
    for (int y = 330; y <= 350; ++y) {
      // Covers the label box exactly, edges included: 25 pixels across and 21 down.
      for (int x = PoleLeft(pole) - 4; x <= PoleLeft(pole) + 20; ++x) {
        const int colour = s.ComposedPixel(x, y);
        if (colour == kBlack) {
          ++black;
          // The glyph must keep to its own two cells, the 16 pixels from the pole's left edge, and
          // must not start above its text row.
          EXPECT_GE(y, screen::RowTop(20)) << "pole " << pole;
          EXPECT_GE(x, PoleLeft(pole)) << "pole " << pole;
          EXPECT_LE(x, PoleLeft(pole) + 15) << "pole " << pole;
        } else if (colour != kLabel) {
          ++other;
        }
      }
    }
    // Without a minimum, a box with no glyph at all would pass, since the bounds above are checked
    // only for black pixels.
    EXPECT_GT(black, 10) << "pole " << pole;
    EXPECT_EQ(other, 0) << "pole " << pole;
  }
}

// The disks' places, worked out by hand from the geometry, for five disks per set.
TEST_F(BoardTest, DisksLieCentredOnTheirPolesOneLevelAboveAnother) {
  // Five disks per set are the sizes 3 to 7, with size 7 at the bottom.
  Deal(5);
  // A disk of size n reaches 10n pixels to each side of its pole's centre: size 7 on pole 1,
  // centre 88, runs from 18 to 158. A level is 16 pixels high and the lowest starts at y 284, so
  // level 5 starts at 284 - 4 * 16 = 220.
  const std::vector<Spot> spots = {
      {18, 284, kOutline, "size 7 on pole 1: top left"},
      {158, 299, kOutline, "size 7 on pole 1: bottom right"},
      {17, 290, kBoard, "left of size 7 on pole 1"},
      {159, 290, kBoard, "right of size 7 on pole 1"},
      {19, 285, kWhite, "inside size 7 on pole 1"},
      {88, 290, kWhite, "size 7 on pole 1 over its pole"},
      {178, 284, kOutline, "size 7 on pole 2: top left"},
      {318, 299, kOutline, "size 7 on pole 2: bottom right"},
      {177, 290, kBoard, "left of size 7 on pole 2"},
      {248, 290, kBlue, "inside size 7 on pole 2"},
      {28, 283, kOutline, "size 6 on pole 1 ends at y 283, its bottom row"},
      {28, 268, kOutline, "size 6 on pole 1 starts at y 268"},
      {27, 275, kBoard, "left of size 6 on pole 1"},
      {58, 220, kOutline, "size 3 at level 5 of pole 1: top left"},
      {118, 235, kOutline, "size 3 at level 5 of pole 1: bottom right"},
      {60, 228, kWhite, "inside size 3 on pole 1"},
      {60, 219, kBoard, "above the top disk of pole 1"},
      {88, 219, kPole, "pole 1 above its top disk"},
      {408, 290, kPole, "empty pole 3"},
      {338, 290, kBoard, "where size 7 would start on pole 3"},
  };
  for (const Spot& spot : spots)
    EXPECT_EQ(s.GraphicsPixel(spot.x, spot.y), spot.colour)
        << spot.what << " at (" << spot.x << "," << spot.y << ")";
}

// Commands 8 and 7 redraw the board over a screen full of disks, prompts, a lifted-and-returned
// disk and a congratulation; nothing of it may remain.
TEST_F(BoardTest, RedrawingOverAFullScreenGivesTheFreshPicture) {
  StartProgram();
  // Both reference pictures are taken in the same session before the screen fills up, so each
  // redraw is compared with what this very program drew first.
  const Screen fresh_prompt = Snapshot(s);
  Keys("2");
  const Screen fresh_deal = Snapshot(s);
  // After the solution, 1 lifts a disk and 0 puts it back, which runs the completion check again.
  // The count in the congratulation stays at 6 because a put-back is no move.
  Keys(kSolve2 + "10");
  ASSERT_EQ(CongratulationShown(s), Congratulation(6));
  Keys("7");
  EXPECT_TRUE(Snapshot(s) == fresh_deal) << "command 7 left a different picture";
  Keys(kSolve2 + "1");  // solved again, and a disk lifted; 0 puts it back, 8 redraws
  ASSERT_TRUE(AtDestinationPrompt(s));
  // The 0 has to come first: the program is waiting for a destination, and 8 is a command of the
  // source prompt.
  Keys("08");
  ASSERT_TRUE(AtCountPrompt(s));
  EXPECT_TRUE(Snapshot(s) == fresh_prompt) << "command 8 left a different picture";
}

// The disk routines on their own, at every pole, level and size, the ones no game reaches
// included: a lifted disk drawn and erased leaves the board as it was, and the operand fields
// as they were.
TEST(DiskRoutines, DrawingAndErasingAnyDiskLeavesTheBoardAsItWas) {
  // The plain board is pictured once, in a session that ends before the loop starts its own. Every
  // drawn and erased disk is measured against it.
  Screen board;
  {
    Session s;
    // The session runs this routine in place of the program. kReturned means that it ran to its
    // end, so the picture is complete.
    s.Start([] { DrawBoard(); });
    ASSERT_EQ(s.state(), State::kReturned);
    board = Snapshot(s);
  }
  for (int pole = 1; pole <= 3; ++pole) {
    // With 16 pixels a level, level 11 starts at 284 - 10 * 16 = 124, just under the top of the
    // pole at 120, so erasing there still has to restore a piece of pole.
    for (int level = 1; level <= 11; ++level) {
      for (int size = 1; size <= 7; ++size) {
        SCOPED_TRACE(testing::Message()
                     << "pole " << pole << ", level " << level << ", size " << size);
        Session s;
        Screen drawn;
        bool fields_kept = false;
        s.Start([&] {
          DrawBoard();
          // The operands are set once and serve both routines. EraseDisk relies on DrawDisk having
          // left them alone, and the comparison at the end checks them after both.
          B = static_cast<float>(pole), BB = static_cast<float>(level);
          O = static_cast<float>(size), C = kGrey;
          DrawDisk();
          // Must be taken between the two calls, since the erasing removes what is to be checked.
          drawn = Snapshot(s);
          EraseDisk();
          fields_kept = B == pole && BB == level && O == size && C == kGrey;
        });
        ASSERT_EQ(s.state(), State::kReturned);
        EXPECT_TRUE(fields_kept);
        EXPECT_TRUE(Snapshot(s) == board) << "erasing left a trace";
        // Both ends belong to the disk, so it is 20 * size + 1 pixels wide: size 1 on pole 1
        // covers 78 to 98.
        const int left = PoleCentre(pole) - 10 * size, right = left + 20 * size;
        const int top = LevelTop(level), bottom = top + 15;
        int wrong = 0;
        // Goes one pixel beyond the disk on every side, where the plain board must still show.
        for (int y = top - 1; y <= bottom + 1; ++y) {
          for (int x = left - 1; x <= right + 1; ++x) {
            const bool inside = x >= left && x <= right && y >= top && y <= bottom;
            const bool edge = inside && (x == left || x == right || y == top || y == bottom);
            // An edge pixel also counts as inside, so the edge has to be asked first.
            const int want = edge     ? kOutline
                             : inside ? kGrey
                                      : board.pixels[y * screen::kWidth + x];
            // Counted and checked once per disk, so a misplaced disk gives one failure and not one
            // for each of its pixels.
            wrong += drawn.pixels[y * screen::kWidth + x] != want;
          }
        }
        EXPECT_EQ(wrong, 0) << "pixels of the drawn disk or around it";
      }
    }
  }
}

}  // namespace
}  // namespace game_test
