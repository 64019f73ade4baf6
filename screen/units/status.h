// What the runtime says of its own state beside the picture, never on it: the window's title and
// the page's status line.
#pragma once

#include <string>

namespace screen {

struct RuntimeStatus {
  std::string program;    // what the program says there (its status line), or empty
  bool paused = false;    // the replay waits for Space
  bool muted = false;     // the beeps are silent
  bool not_kept = false;  // this window's game will not come back (another window keeps its own)
  bool help_key = true;   // the help key is named (the page names it in its status line instead)
};

// The words of each state, the help key's, and what stands between them.
inline constexpr const char* kStatusPaused = "停止中 paused: Space resumes";
inline constexpr const char* kStatusMuted = "音 切 sound off (F9)";
inline constexpr const char* kStatusNotKept =
    "保存されません not kept: this game will not come back";
inline constexpr const char* kStatusHelp = "F1 遊び方 help";
inline constexpr const char* kStatusBetween = " · ";
// The same where the page is played by touch: its on-screen keys and buttons, not the keyboard's.
inline constexpr const char* kStatusPausedTouch = "停止中 paused: a tap resumes";
inline constexpr const char* kStatusMutedTouch = "音 切 sound off (音)";
inline constexpr const char* kStatusHelpTouch = "タップ 遊び方 help";

// The state in words (the runtime's own Japanese with English beside it, the program's line as
// it gives it), its parts between " · ", the help key last, so that a new player finds the help;
// empty when there is nothing to say.
std::string StatusText(const RuntimeStatus& status);

// The window's title: the program's name, then the state where there is one.
std::string WindowTitle(const std::string& name, const RuntimeStatus& status);

// DEPARTURE: a beep is also seen: the window's border (or the page's frame around the picture)
// flashes for a moment, so that a refused key shows with the sound off. How long, in which
// colour number, and how many pixels of the picture's margin it covers besides the surround
// (the game draws only its background there, 4 pixels wide).
inline constexpr double kFlashSeconds = 0.2;
inline constexpr int kFlashColour = 15;
inline constexpr int kFlashMargin = 3;

}  // namespace screen
