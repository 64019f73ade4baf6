#include "screen/x11/running_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <vector>

namespace screen {
namespace {

// A property of a window as 32-bit items (longs in Xlib's hands); empty when it has none.
std::vector<unsigned long> Property(Display* display, Window window, const char* name, Atom type) {
  std::vector<unsigned long> items;
  Atom got_type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom atom = XInternAtom(display, name, False);
  if (XGetWindowProperty(display, window, atom, 0, 4096, False, type, &got_type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && got_type == type && format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data != nullptr) XFree(data);
  return items;
}

bool OfClass(Display* display, Window window, const std::string& window_class) {
  XClassHint hint{};
  if (XGetClassHint(display, window, &hint) == 0) return false;
  const bool same = (hint.res_class != nullptr && window_class == hint.res_class) ||
                    (hint.res_name != nullptr && window_class == hint.res_name);
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  return same;
}

// Errors of a window that went away while it was asked about are no failure.
int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

Raised RaiseRunningWindow(const std::string& window_class, long pid) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return Raised::kNoWindowManager;
  const auto old_handler = XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(display);
  Raised result = Raised::kNoWindowManager;
  // A window manager that follows the desktop's conventions says so on the root window, lists
  // the windows it manages, and activates one when asked.
  const std::vector<unsigned long> check =
      Property(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  const std::vector<unsigned long> supported = Property(display, root, "_NET_SUPPORTED", XA_ATOM);
  const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  bool activates = false;
  for (unsigned long atom : supported)
    activates = activates || atom == active;
  if (!check.empty() && activates) {
    result = Raised::kNotFound;
    for (unsigned long client : Property(display, root, "_NET_CLIENT_LIST", XA_WINDOW)) {
      if (!OfClass(display, client, window_class)) continue;
      const std::vector<unsigned long> owner =
          Property(display, client, "_NET_WM_PID", XA_CARDINAL);
      if (pid != 0 && !owner.empty() && static_cast<long>(owner[0]) != pid) continue;
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = client;
      event.xclient.message_type = active;
      event.xclient.format = 32;
      event.xclient.data.l[0] = 2;  // asked for by the player, as a taskbar asks
      event.xclient.data.l[1] = CurrentTime;
      XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
      result = Raised::kRaised;
      break;
    }
  }
  XSync(display, False);
  XSetErrorHandler(old_handler);
  XCloseDisplay(display);
  return result;
}

}  // namespace screen
