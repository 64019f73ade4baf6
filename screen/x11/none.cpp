// The null form, where there is no X: nothing is known of an X server and nothing is done on one.
#include "screen/system.h"
#include "screen/x11/desktop.h"
#include "screen/x11/running_window.h"
#include "screen/x11/x11_window.h"

namespace screen {

// Each call answers at once without asking a server: the ones that could fail say false or null
// and leave what they were given to fill untouched, while the key readers empty their list.
bool QueryX11Desktop(Desktop&) {
  return false;
}

void SetX11LegacyTitle(SDL_Window*, const char*, const char*) {}

Raised RaiseRunningWindow(const std::string&, long) {
  return Raised::kNoWindowManager;
}

// Too few descriptors are told first, since SDL's own error would not name that cause; otherwise
// SDL's words go in the brackets, "x" giving "no display available (x)".
std::string WhyNoX11Display(const std::string&, const std::string& sdl_error) {
  if (!DescriptorsLeft(kWindowDescriptors)) return TooFewDescriptors();
  return "no display available (" + sdl_error + ")";
}

X11Window::X11Window() = default;
X11Window::~X11Window() = default;

bool X11Window::Attach(SDL_Window*) {
  return false;
}

bool X11Window::Size(int&, int&) {
  return false;
}

void X11Window::AskFullScreen(bool, bool) {}

bool X11Window::StartShowing() {
  return false;
}

void X11Window::Show(const std::uint32_t*, int, int, int, const std::vector<Rect>&) {}

struct X11Window::Shared {};

bool X11Window::StartSharing() {
  return false;
}

// The last argument is not written, so it means nothing beside the null.
std::uint32_t* X11Window::SharedPixels(int, int, int&) {
  return nullptr;
}

void X11Window::FreeShared() {}
void X11Window::ShowShared(const std::vector<Rect>&) {}
void X11Window::Settle() {}

bool X11Window::Wait(int) {
  return false;
}

bool X11Window::EventsWaiting() {
  return false;
}

// True with an empty list: no key is left over from an earlier read.
bool X11Window::ReadKeys(std::vector<KeyEvent>& keys) {
  keys.clear();
  return true;
}

bool X11Keys::Start(void*, unsigned long) {
  return false;
}

void X11Keys::Stop() {}
void X11Keys::LearnAgain() {}

// Emptied here too, as the X11 form does before it looks whether it was started.
void X11Keys::Read(std::vector<KeyEvent>& keys) {
  keys.clear();
}

bool X11Keys::Takes(const void*) {
  return false;
}

}  // namespace screen
