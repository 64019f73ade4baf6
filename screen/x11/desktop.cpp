#include "screen/x11/desktop.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace screen {
namespace {

// Reckoned wide: a rectangle from a property may lie anywhere, its far edges past any int.
Rect Intersection(const Rect& a, const Rect& b) {
  const std::int64_t x = std::max(a.x, b.x), y = std::max(a.y, b.y);
  const std::int64_t right = std::min(std::int64_t{a.x} + a.w, std::int64_t{b.x} + b.w);
  const std::int64_t bottom = std::min(std::int64_t{a.y} + a.h, std::int64_t{b.y} + b.h);
  if (right <= x || bottom <= y) return Rect{};
  return Rect{static_cast<int>(x), static_cast<int>(y), static_cast<int>(right - x),
              static_cast<int>(bottom - y)};
}

// A coordinate or length of a desktop's property, which any client may set to anything: no
// screen reaches past 2^20 pixels, so one past it is taken as there, and sums of two stay ints.
int DesktopValue(std::uint32_t value) {
  return static_cast<int>(std::min<std::uint32_t>(value, std::uint32_t{1} << 20));
}

// A property of the root window in 32-bit items; empty when it is not there.
std::vector<std::uint32_t> CardinalProperty(xcb_connection_t* connection,
                                            xcb_get_property_cookie_t cookie) {
  std::vector<std::uint32_t> values;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
  if (reply != nullptr && reply->type == XCB_ATOM_CARDINAL && reply->format == 32) {
    const auto* items = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    values.assign(items, items + reply->value_len);
  }
  std::free(reply);
  return values;
}

// The atom of that name, or none where the server knows no such name yet.
xcb_atom_t AtomReply(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  xcb_atom_t atom = XCB_ATOM_NONE;
  if (reply != nullptr) atom = reply->atom;
  std::free(reply);
  return atom;
}

xcb_intern_atom_cookie_t InternAtom(xcb_connection_t* connection, const char* name) {
  return xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
}

// Where a CRTC shows the screen, and at what refresh rate.
struct Crtc {
  Rect area;
  int refresh_hz = 0;
};

// The CRTCs' requests, one for each, sent together.
std::vector<xcb_randr_get_crtc_info_cookie_t> AskCrtcs(
    xcb_connection_t* connection, const xcb_randr_get_screen_resources_current_reply_t* resources) {
  std::vector<xcb_randr_get_crtc_info_cookie_t> cookies;
  if (resources == nullptr) return cookies;
  const xcb_randr_crtc_t* ids = xcb_randr_get_screen_resources_current_crtcs(resources);
  const int count = xcb_randr_get_screen_resources_current_crtcs_length(resources);
  for (int i = 0; i < count; ++i)
    cookies.push_back(xcb_randr_get_crtc_info(connection, ids[i], resources->config_timestamp));
  return cookies;
}

// The CRTCs that show something, with their modes' refresh rates.
std::vector<Crtc> CrtcReplies(xcb_connection_t* connection,
                              const xcb_randr_get_screen_resources_current_reply_t* resources,
                              const std::vector<xcb_randr_get_crtc_info_cookie_t>& cookies) {
  std::vector<Crtc> crtcs;
  if (resources == nullptr) return crtcs;
  const xcb_randr_mode_info_t* modes = xcb_randr_get_screen_resources_current_modes(resources);
  const int mode_count = xcb_randr_get_screen_resources_current_modes_length(resources);
  for (const xcb_randr_get_crtc_info_cookie_t& cookie : cookies) {
    xcb_randr_get_crtc_info_reply_t* crtc =
        xcb_randr_get_crtc_info_reply(connection, cookie, nullptr);
    if (crtc != nullptr && crtc->mode != XCB_NONE) {
      int hz = 0;
      for (int i = 0; i < mode_count; ++i) {
        if (modes[i].id != crtc->mode) continue;
        hz = ModeRefreshHz(modes[i].dot_clock, modes[i].htotal, modes[i].vtotal,
                           (modes[i].mode_flags & XCB_RANDR_MODE_FLAG_DOUBLE_SCAN) != 0,
                           (modes[i].mode_flags & XCB_RANDR_MODE_FLAG_INTERLACE) != 0);
      }
      crtcs.push_back(Crtc{Rect{crtc->x, crtc->y, crtc->width, crtc->height}, hz});
    }
    std::free(crtc);
  }
  return crtcs;
}

// The refresh rate of the first CRTC whose picture starts on the monitor; 0 for none.
int MonitorRefresh(const Rect& monitor, const std::vector<Crtc>& crtcs) {
  for (const Crtc& crtc : crtcs) {
    if (crtc.area.x >= monitor.x && crtc.area.x < monitor.x + monitor.w &&
        crtc.area.y >= monitor.y && crtc.area.y < monitor.y + monitor.h)
      return crtc.refresh_hz;
  }
  return 0;
}

}  // namespace

// A connection of its own, asked in two rounds of requests sent together: what needs no answer,
// then what needs the atoms' and RandR's numbers. The CRTCs' refresh rates are the monitors',
// which SDL's start would otherwise ask for with a round trip for each of a dozen questions.
bool QueryX11Desktop(Desktop& desktop) {
  int screen_number = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return false;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screen_number && screens.rem > 0; ++i)
    xcb_screen_next(&screens);
  if (screens.rem == 0) {
    xcb_disconnect(connection);
    return false;
  }
  const xcb_screen_t* screen = screens.data;
  const xcb_window_t root = screen->root;
  xcb_prefetch_extension_data(connection, &xcb_randr_id);
  const xcb_intern_atom_cookie_t area_atom = InternAtom(connection, "_NET_WORKAREA");
  const xcb_intern_atom_cookie_t current_atom = InternAtom(connection, "_NET_CURRENT_DESKTOP");
  const xcb_query_pointer_cookie_t pointer_cookie = xcb_query_pointer(connection, root);
  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
  const bool has_randr = randr != nullptr && randr->present;
  xcb_randr_query_version_cookie_t version_cookie{};
  xcb_randr_get_monitors_cookie_t monitors_cookie{};
  xcb_randr_get_screen_resources_current_cookie_t resources_cookie{};
  if (has_randr) {
    version_cookie =
        xcb_randr_query_version(connection, XCB_RANDR_MAJOR_VERSION, XCB_RANDR_MINOR_VERSION);
    monitors_cookie = xcb_randr_get_monitors(connection, root, 1);
    resources_cookie = xcb_randr_get_screen_resources_current(connection, root);
  }
  xcb_randr_get_screen_resources_current_reply_t* resources =
      has_randr
          ? xcb_randr_get_screen_resources_current_reply(connection, resources_cookie, nullptr)
          : nullptr;
  const std::vector<xcb_randr_get_crtc_info_cookie_t> crtc_cookies =
      AskCrtcs(connection, resources);
  const auto property = [&](xcb_intern_atom_cookie_t atom) {
    return xcb_get_property(connection, 0, root, AtomReply(connection, atom), XCB_ATOM_CARDINAL, 0,
                            1024);
  };
  const xcb_get_property_cookie_t area_cookie = property(area_atom);
  const xcb_get_property_cookie_t current_cookie = property(current_atom);

  xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(connection, pointer_cookie, nullptr);
  if (pointer != nullptr && pointer->same_screen)
    desktop.pointer = Point{pointer->root_x, pointer->root_y};
  std::free(pointer);
  // The work area of the current desktop: the screen less panels and docks.
  Rect work{0, 0, screen->width_in_pixels, screen->height_in_pixels};
  const std::vector<std::uint32_t> area = CardinalProperty(connection, area_cookie);
  const std::vector<std::uint32_t> current = CardinalProperty(connection, current_cookie);
  const std::size_t at = current.empty() ? 0 : static_cast<std::size_t>(current[0]) * 4;
  if (at + 4 <= area.size()) {
    work = Rect{DesktopValue(area[at]), DesktopValue(area[at + 1]), DesktopValue(area[at + 2]),
                DesktopValue(area[at + 3])};
  }
  xcb_randr_query_version_reply_t* version =
      has_randr ? xcb_randr_query_version_reply(connection, version_cookie, nullptr) : nullptr;
  const bool monitors_known =
      version != nullptr &&
      (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 5));
  std::free(version);
  xcb_randr_get_monitors_reply_t* monitors =
      has_randr ? xcb_randr_get_monitors_reply(connection, monitors_cookie, nullptr) : nullptr;
  const std::vector<Crtc> crtcs = CrtcReplies(connection, resources, crtc_cookies);
  if (monitors_known && monitors != nullptr) {
    for (xcb_randr_monitor_info_iterator_t it = xcb_randr_get_monitors_monitors_iterator(monitors);
         it.rem > 0; xcb_randr_monitor_info_next(&it)) {
      const Rect whole{it.data->x, it.data->y, it.data->width, it.data->height};
      Rect usable = Intersection(whole, work);
      if (usable.w <= 0) usable = whole;  // a work area that misses it says nothing of it
      desktop.monitors.push_back(
          Monitor{whole, usable, it.data->primary != 0, MonitorRefresh(whole, crtcs)});
    }
  }
  std::free(monitors);
  std::free(resources);
  xcb_disconnect(connection);
  return !desktop.monitors.empty();
}

void SetX11LegacyTitle(SDL_Window* window, const char* title, const char* fallback) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  char* text = const_cast<char*>(title);
  XTextProperty property{};
  const int unconverted =
      Xutf8TextListToTextProperty(display, &text, 1, XStdICCTextStyle, &property);
  if (unconverted != Success) {
    // Converted only in part (a character the legacy encodings lack): that text is made all the
    // same, and is not the title.
    if (unconverted > 0 && property.value != nullptr) XFree(property.value);
    property = XTextProperty{};
    text = const_cast<char*>(fallback);
    if (XStringListToTextProperty(&text, 1, &property) == 0) return;
  }
  XSetWMName(display, info.info.x11.window, &property);
  XFree(property.value);
  // SDL writes the desktop's own title (UTF-8) when the window is made, but not again when the
  // title changes.
  XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_NAME", False),
                  XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title),
                  static_cast<int>(std::strlen(title)));
  XFlush(display);
}

}  // namespace screen
