// How to play, as the runtime shows it beside the game, never through the game's routines: the
// goal and every control, in Japanese with English beside it. The window draws it over the
// picture on a screen model of its own (DrawHelp); the page builds its dialog from the same rows.
// DEPARTURE: the help is the runtime's: F1 (or the page's button) shows it, any key or press
// closes it, and neither reaches the game.
#pragma once

#include <cstddef>
#include <string>

#include "screen/model.h"

namespace screen {

struct HelpLine {
  const char* japanese;
  const char* english;
};

// The help's title, and what closes it.
inline constexpr HelpLine kHelpTitle = {"遊び方", "How to play"};
inline constexpr HelpLine kHelpCloses = {"何かキーで戻る", "any key returns to the game"};

// The goal and the one rule of a move.
inline constexpr HelpLine kHelpGoal[] = {
    {"目的：２組とも、それぞれ１本の棒にそろえる（白は棒１以外、青は棒２以外）",
     "Goal: each set complete and alone on a pole, white not on 1, blue not on 2"},
    {"円盤は一番上から１枚ずつ、空の棒か同じ大きさ以上の円盤の上へ",
     "Move one top disk at a time, onto an empty pole or a disk not smaller"},
};

struct HelpRow {
  const char* keys;  // what is pressed
  const char* japanese;
  const char* english;
  // What is pressed on the page's touch screen, where that is not `keys` (its button or
  // on-screen key); empty where a touch screen has none.
  const char* touch = nullptr;
};

// Every control, one row each: the game's keys, then pointing, then the runtime's own keys.
inline constexpr HelpRow kHelpRows[] = {
    {"2 - 5", "円盤の数", "disks in each set, at the start"},
    {"1 2 3", "取る棒、置く棒", "the pole to take from, then to put on"},
    {"0", "取消", "put the lifted disk back"},
    {"4", "確認", "check the position again"},
    {"5", "復元", "replay the moves: Space pauses, Return stops"},
    {"6", "１つ前", "take back the last move"},
    {"7", "最初から", "deal afresh"},
    {"8", "枚数変更", "choose a new number of disks"},
    {"9", "終了", "quit"},
    {"Click, tap", "棒・操作番号を押す", "a pole or a command; drag a disk", "Tap"},
    {"F2", "ヒント", "types the next move of a shortest solution", "ヒント"},
    {"F9", "音　入／切", "sound on and off", "音"},
    {"F8", "光　入／切", "the beep's flash on and off", ""},
    {"F10", "整数倍", "whole multiples only, or filling", ""},
    {"F11", "全画面", "full screen on and off", "全画面"},
    {"F1", "遊び方", "this help", "遊び方"},
    // A key the runtime or the game adds gets its row here; one row of the screen is left below
    // for it.
};
inline constexpr std::size_t kHelpRowCount = std::size(kHelpRows);

// Where the help stands on the 80 by 24 text grid: the goal's first row, the rows' first row,
// and the columns of a row's keys, Japanese and English.
inline constexpr int kHelpGoalRow = 2;
inline constexpr int kHelpFirstRow = 7;
inline constexpr int kHelpKeysColumn = 2;
inline constexpr int kHelpJapaneseColumn = 14;
inline constexpr int kHelpEnglishColumn = 34;
// The program's own line, under the goal: its Japanese from the keys' column, its English ending
// at the last column.
inline constexpr int kHelpProgramRow = kHelpGoalRow + 2 * static_cast<int>(std::size(kHelpGoal));

// Draws the whole help on this model, which holds nothing else: light text on black; with the
// program's own line where it gives one.
void DrawHelp(Model& model, const std::string& program_japanese = {},
              const std::string& program_english = {});

}  // namespace screen
