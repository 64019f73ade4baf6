#include "screen/sdl/video.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "screen/sdl/desktop.h"
#include "screen/system.h"
#include "screen/units/pointing.h"
#include "screen/x11/desktop.h"

namespace screen {
namespace {

SDL_Rect ToSdl(const Rect& r) {
  return SDL_Rect{r.x, r.y, r.w, r.h};
}

// On the monitor the desktop would choose, at the asked scale or the largest that fits it. A
// scale that does not fit is reduced, and said. Gives that monitor's refresh rate where known.
WindowStart ChooseWindowStart(int& refresh_hz, int asked_scale, int kept_width = 0,
                              int kept_height = 0) {
  const Desktop desktop = QueryDesktop();
  const int monitor = ChooseMonitor(desktop.monitors, desktop.pointer);
  refresh_hz = monitor < 0 ? 0 : desktop.monitors[monitor].refresh_hz;
  const Rect usable = monitor < 0 ? Rect{0, 0, kWidth + kFrameWidth, kHeight + kFrameHeight}
                                  : desktop.monitors[monitor].usable;
  const WindowStart start = StartWindow(usable, asked_scale, kept_width, kept_height);
  if (asked_scale > 0 && start.scale != asked_scale) {
    std::fprintf(stderr, "%s: --scale %d does not fit the monitor (%dx%d usable): %s\n",
                 ProgramName(), asked_scale, usable.w, usable.h,
                 start.scale > 0 ? ("scale " + std::to_string(start.scale) + " instead").c_str()
                                 : "a smaller window instead");
  }
  return start;
}

// Where a part of the picture lands at a whole multiple.
SDL_Rect WholeMultiple(const Placement& place, const Rect& from) {
  const int scale = place.scale;
  return SDL_Rect{place.rect.x + from.x * scale, place.rect.y + from.y * scale, from.w * scale,
                  from.h * scale};
}

// Blackens what the picture at `picture` leaves of the surface: the bands above and below it
// and the sides beside it. The picture's own pixels are written whole after, so they are not
// written twice (at twice the picture's size, 4 MB more to write at the start).
void FillSurround(SDL_Surface* surface, const Rect& picture) {
  const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
  const int top = std::clamp(picture.y, 0, surface->h);
  const int bottom = std::clamp(picture.y + picture.h, top, surface->h);
  const int left = std::clamp(picture.x, 0, surface->w);
  const int right = std::clamp(picture.x + picture.w, left, surface->w);
  const SDL_Rect bands[4] = {{0, 0, surface->w, top},
                             {0, bottom, surface->w, surface->h - bottom},
                             {0, top, left, bottom - top},
                             {right, top, surface->w - right, bottom - top}};
  for (const SDL_Rect& band : bands) {
    if (band.w > 0 && band.h > 0) SDL_FillRect(surface, &band, black);
  }
}

// Whether the surface's pixels are 0xRRGGBB, which the picture is written into directly.
bool IsRgb(const SDL_Surface* surface) {
  const SDL_PixelFormat* format = surface->format;
  return format->BytesPerPixel == 4 && format->Rmask == 0xFF0000 && format->Gmask == 0xFF00 &&
         format->Bmask == 0xFF;
}

// Each pixel of a row twice, into the row and the one below it (the scale of a window of 1280
// by 800), four pixels at a time and past the cache: the window's pixels are read by the server,
// never again by the program, and a line written whole need not be read first. False, with
// nothing written, where the rows are not aligned for it or the processor cannot.
bool DoubledTwice(const std::uint32_t* in, int w, std::uint32_t* out, std::uint32_t* below) {
#if defined(__SSE2__)
  if (((reinterpret_cast<std::uintptr_t>(out) | reinterpret_cast<std::uintptr_t>(below)) & 15) != 0)
    return false;
  int x = 0;
  for (; x + 4 <= w; x += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i lo = _mm_unpacklo_epi32(p, p), hi = _mm_unpackhi_epi32(p, p);
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + 2 * x), lo);
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + 2 * x + 4), hi);
    _mm_stream_si128(reinterpret_cast<__m128i*>(below + 2 * x), lo);
    _mm_stream_si128(reinterpret_cast<__m128i*>(below + 2 * x + 4), hi);
  }
  for (; x < w; ++x)
    out[2 * x] = out[2 * x + 1] = below[2 * x] = below[2 * x + 1] = in[x];
  return true;
#else
  (void)in, (void)w, (void)out, (void)below;
  return false;
#endif
}

}  // namespace

SdlVideo::~SdlVideo() {
  x11_.reset();  // before its display goes
  if (own_ != nullptr) SDL_FreeSurface(own_);
  if (scaled_surface_ != nullptr) SDL_FreeSurface(scaled_surface_);
  if (picture_ != nullptr) SDL_FreeSurface(picture_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (initialised_) SDL_Quit();
}

bool SdlVideo::Open(const char* title, const StartSettings& settings, std::string& error) {
  fit_ = settings.integer ? Fit::kWhole : Fit::kFill;
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  PrepareDesktopWindow(settings.window_class);
  // SIGTERM and SIGINT are the start-up's (it ends the program in its time), not SDL's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // On an X server, a visual of fixed colours (TrueColor) before one whose colours hold only
  // while its colour map is installed (DirectColor, which SDL would take first): the same
  // pixels on a 24-bit screen, and the screen's own colours on an 8-bit one.
  SDL_setenv("SDL_VIDEO_X11_NODIRECTCOLOR", "1", 0);
  // SDL's displays are not what the window opens on: the X server's monitors and their refresh
  // rates come from the desktop's own query (RandR's monitors, a handful of requests sent
  // together), where SDL's start would ask each output's modes, CRTC and EDID one request at a
  // time. Without XRandR SDL sees the X screen as one display.
  SDL_SetHint(SDL_HINT_VIDEO_X11_XRANDR, "0");
  // Two descriptors quiet the libraries' own words, two more make the display's connections:
  // where not even those are left, nothing else could be said in one line.
  if (!DescriptorsLeft(4)) {
    error = TooFewDescriptors();
    return false;
  }
  // On a Wayland desktop the window is the compositor's own (its frame drawn by libdecor); its
  // X server (XWayland) serves only where that fails. SDL_VIDEODRIVER, when set, decides.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool wayland_first =
      std::getenv("SDL_VIDEODRIVER") == nullptr && wayland != nullptr && *wayland != '\0';
  if (wayland_first) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
  bool started = false;
  {
    QuietStderr quiet;
    LeanVideoStart lean;
    started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    // The compositor took the connection but not the window's start: the X server instead.
    if (!started && wayland_first) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
      started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }
  }
  if (!started) {
    error = WhyNoDisplay(SDL_GetError());
    return false;
  }
  initialised_ = true;
  // Without a display SDL falls back on drivers that show nothing; a window nobody sees
  // would wait for keys for ever. They serve only when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::getenv("SDL_VIDEODRIVER") == nullptr &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    error = WhyNoDisplay("neither X11 nor Wayland answered");
    return false;
  }
  // On X11 the picture goes straight to the window; otherwise SDL would load OpenGL (and its
  // threads) only to copy the same pixels.
  if (driver != nullptr && std::strcmp(driver, "x11") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A size the player left the window at counts where no scale is asked for.
  int refresh_hz = 0;
  const WindowStart start = settings.scale <= 0 && settings.width > 0 && settings.height > 0
                                ? ChooseWindowStart(refresh_hz, 0, settings.width, settings.height)
                                : ChooseWindowStart(refresh_hz, settings.scale);
  // Full screen at the start leaves, on F11, for a window of the scale. On an X server a window
  // to be in full screen is shown only once its full-screen state is set, so that the window
  // manager maps it in full screen at once; SDL would map it as a window first and then ask for
  // full screen, which the window manager grants with a second configure, the picture drawn and
  // sent whole twice.
  const bool on_x11 = driver != nullptr && std::strcmp(driver, "x11") == 0;
  const bool full_on_x11 = settings.fullscreen && on_x11;
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (full_on_x11           ? SDL_WINDOW_HIDDEN
                        : settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP
                                              : 0);
  window_ = SDL_CreateWindow(title, start.rect.x, start.rect.y, start.rect.w, start.rect.h, flags);
  if (window_ != nullptr) SetX11LegacyTitle(window_, title, ProgramName());
  if (window_ != nullptr && settings.icon_size > 0 &&
      settings.icon.size() == static_cast<std::size_t>(settings.icon_size) * settings.icon_size) {
    std::vector<std::uint32_t> icon = settings.icon;
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            icon.data(), settings.icon_size, settings.icon_size, 32, settings.icon_size * 4,
            SDL_PIXELFORMAT_ARGB8888)) {
      SDL_SetWindowIcon(window_, surface);  // copied: the surface may go
      SDL_FreeSurface(surface);
    }
  }
  if (window_ != nullptr && on_x11) {
    x11_ = std::make_unique<X11Window>();
    if (!x11_->Attach(window_)) x11_.reset();
  }
  if (window_ != nullptr && full_on_x11) {
    // Full screen is the window manager's, asked for and never waited on: SDL would wait for
    // the window to change, in steps of 10 ms, up to 100 ms when nothing changes.
    if (x11_ != nullptr) {
      x11_->AskFullScreen(true, false);
      fullscreen_ = true;
    } else {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    SDL_ShowWindow(window_);
    // The window manager configures the window to full screen before it maps it: with that
    // taken now, the surface below is made at the size the window is shown at, not at the one
    // it was made at.
    SDL_PumpEvents();
  }
  // The picture is scaled straight into the window's own pixels, so that a present sends the X
  // server only the parts that changed. On an X server on this machine whose pixels are
  // 0xRRGGBB, into pixels shared with it: a present sends the changed parts and waits for
  // nothing, where SDL's surface waits for a round trip after each.
  bool surface = false;
  if (x11_ != nullptr && x11_->StartSharing()) {
    show_own_ = shared_ = true;
    surface = true;
  } else {
    surface = window_ != nullptr && SDL_GetWindowSurface(window_) != nullptr;
  }
  if (!surface && x11_ != nullptr && x11_->StartShowing()) {
    // A format SDL's surface cannot have (an 8-bit or a 30-bit screen): shown converted.
    show_own_ = true;
    surface = true;
  } else if (window_ != nullptr && !surface) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr);
    surface = SDL_GetWindowSurface(window_) != nullptr;
  }
  if (surface) {
    picture_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels_.get(), kWidth, kHeight, 32, kWidth * 4,
                                                  SDL_PIXELFORMAT_ARGB8888);
  }
  if (picture_ == nullptr) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetSurfaceBlendMode(picture_, SDL_BLENDMODE_NONE);
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
    refresh_ = 1.0 / mode.refresh_rate;
  else if (refresh_hz > 0)
    refresh_ = 1.0 / refresh_hz;
  return true;
}

WindowAtEnd SdlVideo::AtEnd() const {
  WindowAtEnd at_end;
  if (window_ == nullptr) return at_end;
  at_end.known = true;
  at_end.fullscreen = FullScreen();
  at_end.integer = fit_ == Fit::kWhole;
  if (!at_end.fullscreen) SDL_GetWindowSize(window_, &at_end.width, &at_end.height);
  return at_end;
}

bool SdlVideo::FullScreen() const {
  if (x11_ != nullptr) return fullscreen_;
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlVideo::ToggleFullScreen() {
  if (x11_ != nullptr) {
    // Asked of the window manager; its configure of the window draws it anew, at its new size.
    fullscreen_ = !fullscreen_;
    x11_->AskFullScreen(fullscreen_, true);
    return;
  }
  SDL_SetWindowFullscreen(window_, FullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  damaged_ = true;
}

SDL_Surface* SdlVideo::Target(int& width, int& height) {
  // The window's real size, asked again whenever the window may have changed: SDL takes a
  // full-screen request as granted, and without a window manager nothing grants it.
  if (damaged_ && x11_ != nullptr && !x11_->Size(real_width_, real_height_))
    real_width_ = real_height_ = 0;
  SDL_Surface* surface = nullptr;
  if (show_own_) {
    if (real_width_ <= 0 || real_height_ <= 0) return nullptr;
    if (own_ == nullptr || own_->w != real_width_ || own_->h != real_height_) {
      if (own_ != nullptr) SDL_FreeSurface(own_);
      own_ = nullptr;
      surface_ = nullptr;  // all of it drawn anew
      int pitch = 0;
      std::uint32_t* pixels =
          shared_ ? x11_->SharedPixels(real_width_, real_height_, pitch) : nullptr;
      if (pixels != nullptr) {
        own_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels, real_width_, real_height_, 32, pitch * 4,
                                                  SDL_PIXELFORMAT_RGB888);
      } else {
        // No memory to share at this size: shown through the connection from now on.
        if (shared_ && !x11_->StartShowing()) return nullptr;
        shared_ = false;
        own_ = SDL_CreateRGBSurfaceWithFormat(0, real_width_, real_height_, 32,
                                              SDL_PIXELFORMAT_RGB888);
      }
    }
    surface = own_;
  } else {
    surface = SDL_GetWindowSurface(window_);
  }
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return nullptr;
  // Only what the window shows of the surface holds the picture.
  width = real_width_ > 0 ? std::min(surface->w, real_width_) : surface->w;
  height = real_height_ > 0 ? std::min(surface->h, real_height_) : surface->h;
  return surface;
}

void SdlVideo::Send(SDL_Surface* surface, const std::vector<SDL_Rect>& parts) {
  if (shared_) {
    std::vector<Rect> rects;
    for (const SDL_Rect& part : parts)
      rects.push_back(Rect{part.x, part.y, part.w, part.h});
    x11_->ShowShared(rects);
  } else if (show_own_) {
    std::vector<Rect> rects;
    for (const SDL_Rect& part : parts)
      rects.push_back(Rect{part.x, part.y, part.w, part.h});
    x11_->Show(static_cast<const std::uint32_t*>(surface->pixels), surface->w, surface->h,
               surface->pitch / 4, rects);
  } else if (parts.size() == 1 && parts[0].w == surface->w && parts[0].h == surface->h) {
    SDL_UpdateWindowSurface(window_);
  } else if (!parts.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, parts.data(), static_cast<int>(parts.size()));
  }
}

void SdlVideo::Present() {
  int width = 0, height = 0;
  SDL_Surface* surface = Target(width, height);
  if (surface == nullptr) return;
  const Tiles changed = shown_->TakeChanged();
  const Placement place = PlacePicture(width, height, fit_);
  const bool all = damaged_ || surface != surface_ || place.rect != place_;
  // Shared pixels are written once the server has read what the last present sent.
  if (shared_ && (all || changed.any() || flash_changed_)) x11_->Settle();
  if (all) {
    // All of it, on a black surround.
    FillSurround(surface, place.rect);
    Draw(surface, place, Rect{0, 0, kWidth, kHeight});
    std::vector<SDL_Rect> frame;
    if (flash_) DrawFlash(surface, place, frame);
    Send(surface, {SDL_Rect{0, 0, surface->w, surface->h}});
    surface_ = surface;
    place_ = place.rect;
  } else if (changed.any() || flash_changed_) {
    // Only the tiles the model marked: composed, scaled and sent.
    std::vector<SDL_Rect> parts;
    for (const Rect& part : changed.Rects())
      parts.push_back(Draw(surface, place, part));
    // The frame where it came or went; where it stays, drawn again where the tiles just drawn
    // overlap it (its other pixels are white already).
    if (flash_changed_) {
      if (flash_) {
        DrawFlash(surface, place, parts);
      } else {
        EraseFlash(surface, place, parts);
      }
    } else if (flash_) {
      DrawFlash(surface, place, parts, parts.size());
    }
    Send(surface, parts);
  }
  damaged_ = false;
  flash_changed_ = false;
}

void SdlVideo::DrawFlash(SDL_Surface* surface, const Placement& place, std::vector<SDL_Rect>& sent,
                         std::size_t only) {
  const std::uint32_t rgb = kPalette[kFlashColour];
  const Uint32 colour =
      SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  for (const Rect& frame : FlashFrame(surface->w, surface->h, place.rect)) {
    const SDL_Rect part = ToSdl(frame);
    if (only == 0) {
      SDL_FillRect(surface, &part, colour);
      sent.push_back(part);
      continue;
    }
    for (std::size_t i = 0; i < only; ++i) {
      SDL_Rect overlap;
      if (SDL_IntersectRect(&part, &sent[i], &overlap)) SDL_FillRect(surface, &overlap, colour);
    }
  }
}

void SdlVideo::EraseFlash(SDL_Surface* surface, const Placement& place,
                          std::vector<SDL_Rect>& sent) {
  // Only the frame's parts are black again, not the whole surround (at 1366 by 768 in full
  // screen the surround is 105,000 pixels, the frame 25,000); where the frame lies over the
  // picture, the picture's margin strips, composed and scaled as any part, are drawn over it:
  // what the scaler writes for them covers every window pixel the frame took from the picture.
  const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
  const std::vector<Rect> frame = FlashFrame(surface->w, surface->h, place.rect);
  for (const Rect& part : frame) {
    const SDL_Rect fill = ToSdl(part);
    SDL_FillRect(surface, &fill, black);
  }
  const Rect margin[] = {{0, 0, kWidth, kFlashMargin},
                         {0, kHeight - kFlashMargin, kWidth, kFlashMargin},
                         {0, 0, kFlashMargin, kHeight},
                         {kWidth - kFlashMargin, 0, kFlashMargin, kHeight}};
  for (const Rect& part : margin)
    Draw(surface, place, part);
  for (const Rect& part : frame)
    sent.push_back(ToSdl(part));
}

void SdlVideo::SetTitle(const std::string& title) {
  if (window_ == nullptr) return;
  SDL_SetWindowTitle(window_, title.c_str());
  SetX11LegacyTitle(window_, title.c_str(), ProgramName());
}

bool SdlVideo::PicturePointAt(int x, int y, int& px, int& py) {
  int width = 0, height = 0;
  SDL_Surface* surface = Target(width, height);
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (surface == nullptr || w <= 0 || h <= 0) return false;
  // The centre of the point, in the surface's pixels (more than the window's on a dense screen).
  const double sx = show_own_ ? 1.0 : static_cast<double>(surface->w) / w;
  const double sy = show_own_ ? 1.0 : static_cast<double>(surface->h) / h;
  return PicturePoint(PlacePicture(width, height, fit_).rect, (x + 0.5) * sx, (y + 0.5) * sy, px,
                      py);
}

SDL_Rect SdlVideo::Draw(SDL_Surface* surface, const Placement& place, const Rect& from) {
  if (!place.whole() || !IsRgb(surface)) {
    shown_->ComposeRgb(pixels_.get(), from);
    return Scale(surface, place, from);
  }
  // A band of rows at a time, composed and repeated while it is in the cache.
  for (int y = from.y; y < from.y + from.h; y += kBandRows) {
    const Rect band{from.x, y, from.w, std::min(kBandRows, from.y + from.h - y)};
    shown_->ComposeRgb(band_.data(), band, y);
    Repeat(surface, place, band, band_.data() + band.x);
  }
  return WholeMultiple(place, from);
}

SDL_Rect SdlVideo::Scale(SDL_Surface* surface, const Placement& place, const Rect& from) {
  const bool rgb = IsRgb(surface);
  if (place.whole()) {
    // Each pixel a square: SDL's own stretch repeats pixels exactly, converting them.
    SDL_Rect source = ToSdl(from);
    SDL_Rect to = WholeMultiple(place, from);
    SDL_BlitScaled(picture_, &source, surface, &to);
    return to;
  }
  scaler_.Prepare(place);
  Rect part;
  if (rgb) {
    // Straight into the window's pixels.
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return SDL_Rect{0, 0, 0, 0};
    auto* origin = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(place.rect.y) * surface->pitch + place.rect.x * 4;
    part = scaler_.Scale(pixels_.get(), from, reinterpret_cast<std::uint32_t*>(origin),
                         surface->pitch / 4);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  } else {
    // Through pixels of its own, which SDL converts.
    if (scaled_surface_ == nullptr || scaled_surface_->w != place.rect.w ||
        scaled_surface_->h != place.rect.h) {
      if (scaled_surface_ != nullptr) SDL_FreeSurface(scaled_surface_);
      scaled_.assign(static_cast<std::size_t>(place.rect.w) * place.rect.h, 0);
      scaled_surface_ =
          SDL_CreateRGBSurfaceWithFormatFrom(scaled_.data(), place.rect.w, place.rect.h, 32,
                                             place.rect.w * 4, SDL_PIXELFORMAT_ARGB8888);
      if (scaled_surface_ == nullptr) return SDL_Rect{0, 0, 0, 0};
      SDL_SetSurfaceBlendMode(scaled_surface_, SDL_BLENDMODE_NONE);
    }
    part = scaler_.Scale(pixels_.get(), from, scaled_.data(), place.rect.w);
    SDL_Rect source = ToSdl(part);
    SDL_Rect to{place.rect.x + part.x, place.rect.y + part.y, part.w, part.h};
    SDL_BlitSurface(scaled_surface_, &source, surface, &to);
  }
  return SDL_Rect{place.rect.x + part.x, place.rect.y + part.y, part.w, part.h};
}

SDL_Rect SdlVideo::Repeat(SDL_Surface* surface, const Placement& place, const Rect& from,
                          const std::uint32_t* source) {
  const int scale = place.scale;
  const SDL_Rect to = WholeMultiple(place, from);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return SDL_Rect{0, 0, 0, 0};
  const int pitch = surface->pitch / 4;
  auto* out = static_cast<std::uint32_t*>(surface->pixels) +
              static_cast<std::ptrdiff_t>(to.y) * pitch + to.x;
  const std::uint32_t* in = source;
  for (int y = 0; y < from.h; ++y, in += kWidth) {
    // One row of the window repeats each pixel, the rows under it repeat that row: copied, as
    // the window's pixels are seldom in the cache and a copy overwrites them without reading
    // them first (writing both rows of a double-size part pixel by pixel took twice as long).
    // At twice the size both rows are streamed past the cache instead, which is faster still (a
    // part of 320 by 128 pixels out of the cache: 21 µs copied, 17 µs streamed).
    std::uint32_t* first = out + static_cast<std::ptrdiff_t>(y) * scale * pitch;
    if (scale == 1) {
      std::copy_n(in, from.w, first);
      continue;
    }
    if (scale == 2 && DoubledTwice(in, from.w, first, first + pitch)) continue;
    std::uint32_t* at = first;
    for (int x = 0; x < from.w; ++x)
      at = std::fill_n(at, scale, in[x]);
    for (int r = 1; r < scale; ++r)
      std::copy_n(first, to.w, first + static_cast<std::ptrdiff_t>(r) * pitch);
  }
#if defined(__SSE2__)
  _mm_sfence();  // the streamed pixels are all written before the server is told of them
#endif
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return to;
}

}  // namespace screen
