// The start-up of either platform (screen/sdl/startup.cpp, web/web_backend.cpp): opens the
// window or the page, runs the program in it and closes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/hint.h"
#include "screen/pointer.h"
#include "screen/spoken.h"
#include "screen/status.h"

namespace screen {

// How the window and the sound start.
struct StartSettings {
  bool fullscreen = false;  // in full screen
  int scale = 0;            // the window's whole scale; 0: the largest that fits the screen
  bool mute = false;        // the beeps start silent (no sound device is opened until the
                            // sound key turns them on)
  bool flash = true;        // each beep is also seen: the window's border flashes
  bool integer = false;     // whole multiples of the picture only, centred on black
  // The window's size in pixels where no scale is given; 0 by 0: the scale's rule.
  int width = 0;
  int height = 0;
  // Whether the game is kept between runs (the page keeps it in the browser's storage), in
  // which folder on a desktop (made when missing; empty: it cannot be kept), under which rules
  // of the game, and whether this run begins a new game anyway (the kept one stays untouched
  // until the first prompt).
  bool keep = false;
  std::string keep_folder;
  std::string keep_rules;
  bool fresh = false;
  // The window's icon: icon_size by icon_size pixels 0xAARRGGBB, row by row; none when empty.
  int icon_size = 0;
  std::vector<std::uint32_t> icon;
  // The class the desktop knows the window by (X11's WM_CLASS, Wayland's app id): the id of the
  // program's desktop entry, so that a dock ties the window to its launcher. SDL's own when empty.
  std::string window_class;
  // Where a press of the pointer types which key; none when empty (keys only).
  PointerMap pointer;
  // What the hint key types; nothing when null.
  Hint hint = nullptr;
  // What the window's title (the page's) says after the program's name; nothing when null.
  Status status = nullptr;
  // A line of the program's own in the runtime's help, in Japanese and in English (the fewest
  // moves for each count); none when empty.
  std::string help_japanese;
  std::string help_english;
  // What the screen says, where the runtime tells a screen reader (the page); nothing when null.
  Speech spoken = nullptr;
};

// How the player left the window: its size (when it was not in full screen), full screen,
// whole multiples, the sound and the beep's flash.
struct WindowAtEnd {
  bool known = false;  // false when no window was opened
  int width = 0;       // 0 by 0 when it was left in full screen
  int height = 0;
  bool fullscreen = false;
  bool integer = false;
  bool mute = false;
  bool flash = true;
};

// Opens /dev/null as standard input, output or error where the program was started with one of
// them closed, so that no file or connection the program opens later takes that descriptor (a
// message on stderr would go into it). First thing in main, before any other thread exists.
void OpenStandardStreams();

// Opens a window with this title showing the screen, started as the settings say, installs it as
// the backend, runs the program on the calling thread and closes everything when the program ends:
// through $PsEND, by returning, or because the window was closed (SIGTERM and SIGINT close it
// too). Gives the exit status: 0 for a normal end or a closed window, 1 when no window could be
// opened (with one line on stderr saying why). Tells how the window was left where asked.
int RunOnScreen(const char* title, void (*program)(), const StartSettings& settings = {},
                WindowAtEnd* at_end = nullptr);

}  // namespace screen
