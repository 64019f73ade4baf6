#include "screen/x11/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "screen/model.h"
#include "screen/system.h"

namespace screen {
namespace {

Display* AsDisplay(void* display) {
  return static_cast<Display*>(display);
}

// While shared memory is attached: whether the server refused the attach request, whose number
// this is; any other error goes to the handler before.
unsigned long g_attach_request = 0;
bool g_attach_refused = false;
XErrorHandler g_before = nullptr;

int OnAttachError(Display* display, XErrorEvent* error) {
  if (error->serial == g_attach_request) {
    g_attach_refused = true;
    return 0;
  }
  return g_before != nullptr ? g_before(display, error) : 0;
}

// Whether the display is on this machine, where the server maps memory by the id given: a
// display named by its number alone, or by its socket (an ssh-forwarded display is a network
// one, whose server is on another machine).
bool LocalDisplay(const char* name) {
  if (name == nullptr) return false;
  return name[0] == ':' || name[0] == '/' || std::strncmp(name, "unix:", 5) == 0;
}

}  // namespace

struct X11Window::Shared {
  SharedMemory memory;
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
};

std::string WhyNoX11Display(const std::string& name, const std::string& sdl_error) {
  // Connected once more, what the server or Xlib says of the refusal is kept to be told.
  Display* display = nullptr;
  int error = 0;
  const std::string reason = FirstLineOnStderr([&] {
    errno = 0;
    display = XOpenDisplay(name.c_str());
    error = errno;
  });
  if (display != nullptr) {
    // The display answers: what failed came after the connection.
    XCloseDisplay(display);
    if (!DescriptorsLeft(kWindowDescriptors)) return TooFewDescriptors();
    return "no display available (" + sdl_error + ")";
  }
  if (error == EMFILE || error == ENFILE) return TooFewDescriptors();
  if (error == ENOMEM) return "out of memory";
  if (!reason.empty()) return "the display " + name + " refused the connection (" + reason + ")";
  return "nothing answers on the display " + name;
}

X11Window::X11Window() = default;

X11Window::~X11Window() {
  FreeShared();
  if (image_ != nullptr) {
    auto* image = static_cast<XImage*>(image_);
    image->data = nullptr;  // data_'s
    XDestroyImage(image);
  }
  if (gc_ != nullptr) XFreeGC(AsDisplay(display_), static_cast<GC>(gc_));
}

bool X11Window::Attach(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display_ = info.info.x11.display;
  window_ = info.info.x11.window;
  return true;
}

bool X11Window::Size(int& width, int& height) {
  if (display_ == nullptr) return false;
  XWindowAttributes a{};
  if (XGetWindowAttributes(AsDisplay(display_), window_, &a) == 0) return false;
  width = a.width;
  height = a.height;
  return width > 0 && height > 0;
}

void X11Window::AskFullScreen(bool on, bool mapped) {
  if (display_ == nullptr) return;
  Display* display = AsDisplay(display_);
  // Both names SDL asked for already: Xlib answers them from its cache.
  const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
  Atom full = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  if (!mapped) {
    // Beside whatever state SDL gave the window; a window is created without this one.
    if (on) {
      XChangeProperty(display, window_, state, XA_ATOM, 32, PropModeAppend,
                      reinterpret_cast<unsigned char*>(&full), 1);
    }
  } else {
    XWindowAttributes a{};
    if (XGetWindowAttributes(display, window_, &a) == 0) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window_;
    e.xclient.message_type = state;
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
    e.xclient.data.l[1] = static_cast<long>(full);
    e.xclient.data.l[3] = 1;  // asked by an application
    XSendEvent(display, a.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  }
  XFlush(display);
}

bool X11Window::StartShowing() {
  if (display_ == nullptr) return false;
  Display* display = AsDisplay(display_);
  XWindowAttributes a{};
  if (XGetWindowAttributes(display, window_, &a) == 0 || a.visual == nullptr) return false;
  visual_ = a.visual;
  depth_ = a.depth;
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == depth_) {
      bits_per_pixel_ = formats[i].bits_per_pixel;
      pad_ = formats[i].scanline_pad;
    }
  }
  if (formats != nullptr) XFree(formats);
  if (bits_per_pixel_ != 8 && bits_per_pixel_ != 16 && bits_per_pixel_ != 24 &&
      bits_per_pixel_ != 32)
    return false;
  const Visual* visual = a.visual;
  if (visual->c_class == TrueColor || visual->c_class == DirectColor) {
    format_ = PixelFormat::Masks(static_cast<std::uint32_t>(visual->red_mask),
                                 static_cast<std::uint32_t>(visual->green_mask),
                                 static_cast<std::uint32_t>(visual->blue_mask));
  } else {
    // A colour map: the palette's colours are asked of it (a fixed map gives its nearest), and
    // every other colour shows as the nearest of those.
    // On the screen's own visual, its own colour map, the one shown whatever the window
    // manager installs.
    Colormap colormap = a.colormap;
    if (a.visual == DefaultVisualOfScreen(a.screen)) {
      colormap = DefaultColormapOfScreen(a.screen);
      XSetWindowColormap(display, window_, colormap);
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> colours;
    for (std::uint32_t rgb : kPalette) {
      XColor colour{};
      colour.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
      colour.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
      colour.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
      colour.flags = DoRed | DoGreen | DoBlue;
      if (XAllocColor(display, colormap, &colour) != 0)
        colours.emplace_back(rgb, static_cast<std::uint32_t>(colour.pixel));
    }
    if (colours.empty()) return false;
    format_ = PixelFormat::Indexed(std::move(colours));
  }
  gc_ = XCreateGC(display, window_, 0, nullptr);
  return gc_ != nullptr;
}

void X11Window::Show(const std::uint32_t* pixels, int width, int height, int pitch,
                     const std::vector<Rect>& parts) {
  Display* display = AsDisplay(display_);
  auto* image = static_cast<XImage*>(image_);
  if (image == nullptr || image->width != width || image->height != height) {
    if (image != nullptr) {
      image->data = nullptr;
      XDestroyImage(image);
    }
    image = XCreateImage(display, static_cast<Visual*>(visual_), depth_, ZPixmap, 0, nullptr, width,
                         height, pad_, 0);
    image_ = image;
    if (image == nullptr) return;
    data_.assign(static_cast<std::size_t>(image->bytes_per_line) * height, 0);
    image->data = data_.data();
    // The pixels are written in this machine's order; Xlib reorders them for the server.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  }
  const int bytes = bits_per_pixel_ / 8;
  for (const Rect& part : parts) {
    const Rect r{std::max(part.x, 0), std::max(part.y, 0),
                 std::min(part.x + part.w, width) - std::max(part.x, 0),
                 std::min(part.y + part.h, height) - std::max(part.y, 0)};
    if (r.w <= 0 || r.h <= 0) continue;
    for (int y = r.y; y < r.y + r.h; ++y) {
      const std::uint32_t* in = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
      char* out = data_.data() + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
      for (int x = r.x; x < r.x + r.w; ++x) {
        const std::uint32_t pixel = format_.Pixel(in[x] & 0xFFFFFF);
        if (bytes == 4) {
          std::memcpy(out + x * 4, &pixel, 4);
        } else if (bytes == 2) {
          const auto p16 = static_cast<std::uint16_t>(pixel);
          std::memcpy(out + x * 2, &p16, 2);
        } else if (bytes == 1) {
          out[x] = static_cast<char>(pixel);
        } else {
          std::memcpy(out + x * 3, &pixel, 3);  // the low three bytes, in this order
        }
      }
    }
    XPutImage(display, window_, static_cast<GC>(gc_), image, r.x, r.y, r.x, r.y,
              static_cast<unsigned>(r.w), static_cast<unsigned>(r.h));
  }
  XFlush(display);
}

}  // namespace screen

namespace screen {

bool X11Window::StartSharing() {
  if (display_ == nullptr) return false;
  Display* display = AsDisplay(display_);
  if (!LocalDisplay(DisplayString(display)) || !XShmQueryExtension(display)) return false;
  XWindowAttributes a{};
  if (XGetWindowAttributes(display, window_, &a) == 0 || a.visual == nullptr) return false;
  const bool native =
      (ImageByteOrder(display) == LSBFirst) == (std::endian::native == std::endian::little);
  if (a.depth != 24 || a.visual->red_mask != 0xFF0000 || a.visual->green_mask != 0xFF00 ||
      a.visual->blue_mask != 0xFF || !native)
    return false;
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  int bits = 0;
  for (int i = 0; i < count; ++i) {
    if (formats[i].depth == a.depth) bits = formats[i].bits_per_pixel;
  }
  if (formats != nullptr) XFree(formats);
  if (bits != 32) return false;
  visual_ = a.visual;
  depth_ = a.depth;
  if (gc_ == nullptr) gc_ = XCreateGC(display, window_, 0, nullptr);
  return gc_ != nullptr;
}

std::uint32_t* X11Window::SharedPixels(int width, int height, int& pitch) {
  FreeShared();
  if (display_ == nullptr || gc_ == nullptr || width <= 0 || height <= 0) return nullptr;
  Display* display = AsDisplay(display_);
  auto shared = std::make_unique<Shared>();
  XImage* image = XShmCreateImage(display, static_cast<Visual*>(visual_), depth_, ZPixmap, nullptr,
                                  &shared->segment, width, height);
  if (image == nullptr) return nullptr;
  shared->image = image;
  if (!shared->memory.Make(static_cast<std::size_t>(image->bytes_per_line) * height)) {
    XDestroyImage(image);
    return nullptr;
  }
  shared->segment.shmid = shared->memory.id();
  shared->segment.shmaddr = image->data = shared->memory.data();
  shared->segment.readOnly = True;  // the server only reads it
  // Attached and waited for, to know whether the server could map it at all.
  g_attach_refused = false;
  g_attach_request = NextRequest(display);
  g_before = XSetErrorHandler(OnAttachError);
  const bool attached = XShmAttach(display, &shared->segment) != 0;
  XSync(display, False);
  XSetErrorHandler(g_before);
  g_before = nullptr;
  // Mapped on both sides now (or never on the server's): it goes with the last mapping.
  shared->memory.Release();
  if (!attached || g_attach_refused) {
    image->data = nullptr;
    XDestroyImage(image);
    return nullptr;
  }
  pitch = image->bytes_per_line / 4;
  auto* pixels = reinterpret_cast<std::uint32_t*>(image->data);
  shared_ = std::move(shared);
  put_pending_ = false;
  return pixels;
}

void X11Window::FreeShared() {
  if (shared_ == nullptr) return;
  // The server reads what was put before it detaches, and keeps its own mapping until then.
  XShmDetach(AsDisplay(display_), &shared_->segment);
  shared_->image->data = nullptr;  // the shared memory's
  XDestroyImage(shared_->image);
  shared_.reset();
  put_pending_ = false;
}

void X11Window::ShowShared(const std::vector<Rect>& parts) {
  if (shared_ == nullptr) return;
  Display* display = AsDisplay(display_);
  XImage* image = shared_->image;
  for (const Rect& part : parts) {
    const int x = std::max(part.x, 0), y = std::max(part.y, 0);
    const int w = std::min(part.x + part.w, image->width) - x;
    const int h = std::min(part.y + part.h, image->height) - y;
    if (w <= 0 || h <= 0) continue;
    XShmPutImage(display, window_, static_cast<GC>(gc_), image, x, y, x, y,
                 static_cast<unsigned>(w), static_cast<unsigned>(h), False);
    last_put_ = NextRequest(display) - 1;
    put_pending_ = true;
  }
  XFlush(display);  // which reads what came, too
  settled_ = NextRequest(display);
}

void X11Window::Settle() {
  if (!put_pending_) return;
  put_pending_ = false;
  Display* display = AsDisplay(display_);
  // Every event and reply tells the last request the server had done when it sent it.
  if (static_cast<long>(LastKnownRequestProcessed(display) - last_put_) >= 0) return;
  XSync(display, False);
}

bool X11Window::Wait(int milliseconds) {
  Display* display = AsDisplay(display_);
  // Once the first picture is out: learning the keyboard takes two round trips.
  if (!keys_tried_) {
    keys_tried_ = true;
    keys_.Start(display_, window_);
  }
  keys_.LearnAgain();
  // A request since everything was last sent and read may be unsent, and what answered it may
  // have brought events that Xlib read but did not queue: both are seen to first. Without one,
  // every read since (SDL's handling of the events) queued all that it found.
  if (NextRequest(display) != settled_) {
    XFlush(display);
    settled_ = NextRequest(display);
  }
  if (keys_.Waiting() || XEventsQueued(display, QueuedAlready) > 0) return true;
  return wait_.Wait(ConnectionNumber(display), milliseconds);
}

bool X11Window::EventsWaiting() {
  Display* display = AsDisplay(display_);
  return keys_.Waiting() || XEventsQueued(display, QueuedAlready) > 0 ||
         wait_.Wait(ConnectionNumber(display), 0);
}

bool X11Window::ReadKeys(std::vector<KeyEvent>& keys) {
  Display* display = AsDisplay(display_);
  if (!keys_.started()) {
    keys.clear();
    return true;
  }
  // Without events queued, reads the connection once; the keys in what came are taken as read.
  XEventsQueued(display, QueuedAfterReading);
  keys_.Read(keys);
  return XEventsQueued(display, QueuedAlready) > 0;
}

}  // namespace screen
