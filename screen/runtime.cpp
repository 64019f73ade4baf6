// The operations of the runtime, on the one screen model and the installed backend.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "screen/backend.h"
#include "screen/model.h"
#include "screen/null_backend.h"
#include "screen/screen.h"

namespace screen {
namespace {

Model g_model;
NullBackend g_null_backend;
Backend* g_backend = &g_null_backend;

// The drawing area: world coordinates of the left, top, right and bottom pixel.
struct Area {
  float x1 = 0, y1 = 0, x2 = kWidth - 1, y2 = kHeight - 1;
} g_area;

// The whole number nearest v, halves away from zero, as std::lround gives it, without the call:
// a coordinate is rounded four times a box. v + 0.5 is exact as a double for any v a drawing
// area gives.
int Round(float v) {
  const double d = v;
  if (!(std::fabs(d) < 1e9)) return static_cast<int>(std::lround(v));
  return d >= 0 ? static_cast<int>(d + 0.5) : -static_cast<int>(-d + 0.5);
}

int ToPixelX(float x) {
  return Round((x - g_area.x1) * (kWidth - 1) / (g_area.x2 - g_area.x1));
}
int ToPixelY(float y) {
  return Round((y - g_area.y1) * (kHeight - 1) / (g_area.y2 - g_area.y1));
}

void Line(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
  const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    g_model.FillBox(x1, y1, x1, y1, colour);
    if (x1 == x2 && y1 == y2) return;
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x1 += sx;
    if (e2 <= dx) err += dx, y1 += sy;
  }
}

void Separate(Separator separator) {
  if (separator == kNewLine) {
    g_model.NewLine();
  } else if (separator == kNextZone) {
    const int zone = (g_model.column() / 14 + 1) * 14;
    if (zone >= kColumns) {
      g_model.NewLine();
    } else {
      g_model.Locate(zone, g_model.row());
    }
  }
}

// Classic BASIC: a sign place (blank for a non-negative number), the digits, one blank.
std::string FormatNumber(float number) {
  std::string text = number < 0 ? "-" : " ";
  const double magnitude = std::fabs(static_cast<double>(number));
  char digits[32];
  if (magnitude == std::floor(magnitude) && magnitude < 1e7) {
    // A whole number, what the game prints (a move's number at every prompt): its digits as
    // "%.0f" gives them, without the cost of formatting a real.
    const auto whole = static_cast<std::uint32_t>(magnitude);
    *std::to_chars(digits, digits + sizeof digits - 1, whole).ptr = '\0';
  } else {
    std::snprintf(digits, sizeof digits, "%.7G", magnitude);
  }
  // A fraction prints without its leading zero: " .5 ".
  const char* shown = (digits[0] == '0' && digits[1] == '.') ? digits + 1 : digits;
  return text + shown + " ";
}

// Statements after a change of the picture before the backend is asked to show it: enough for
// the few statements of one drawing (a disk, a line of text) to end first.
constexpr std::uint64_t kSettleStatements = 1000;

// The statement of the last service.
std::uint64_t g_served_at = 0;

// A drawing operation that changed the picture brings the next service forward, so the picture
// is shown at the moment of the program's clock that drew it, not at the next regular service.
// The first drawing after a stretch with no service (a counting pause) is served before it
// draws: the program waits out its lead there, while the screen still shows the last picture
// (which a window event in the wait is answered with), and the service after the drawing only
// shows it. So a pause is one wait.
class Drawing {
 public:
  Drawing() : before_(g_model.generation()) {
    if (g_statements - g_served_at > kSettleStatements) ServiceDue();
  }
  ~Drawing() {
    if (g_model.generation() != before_)
      g_service_due = std::min(g_service_due, g_statements + kSettleStatements);
  }
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

 private:
  std::uint64_t before_;
};

}  // namespace

Model& TheModel() {
  return g_model;
}

void InstallBackend(Backend* backend) {
  if (backend != nullptr && g_backend != &g_null_backend && backend != g_backend) {
    throw std::logic_error(
        "a second window or test session while one is live: the runtime has one screen and one "
        "keyboard, so one backend at a time");
  }
  g_backend = backend != nullptr ? backend : &g_null_backend;
  g_area = Area{};
  g_statements = 0;
  g_service_due = 0;
  g_served_at = 0;
  if (backend != nullptr) {
    g_model.Reset();
    backend->Begin();
  }
}

Backend* InstalledBackend() {
  return g_backend != &g_null_backend ? g_backend : nullptr;
}

void ServiceDue() {
  g_served_at = g_statements;
  g_backend->Service();
}

int RunProgram(Backend& backend, void (*program)(), const char* who) {
  InstallBackend(&backend);
  int status = 0;
  try {
    program();
  } catch (const ProgramEnd& end) {
    status = end.status;
  } catch (const std::bad_alloc&) {
    if (who != nullptr) std::fprintf(stderr, "%s: out of memory\n", who);
    status = 1;
  } catch (const std::exception& failure) {
    if (who != nullptr) {
      std::fprintf(stderr, "%s: %s\n", who, failure.what());
    } else {
      std::fprintf(stderr, "%s\n", failure.what());
    }
    status = 1;
  }
  InstallBackend(nullptr);
  return status;
}

}  // namespace screen

using screen::g_backend;
using screen::g_model;

void $PsWINDOW1(float x1, float y1, float x2, float y2) {
  if (x1 == x2 || y1 == y2) return;  // no area to map onto
  screen::g_area = {x1, y1, x2, y2};
}

void $PsCLS() {
  const screen::Drawing drawing;
  g_model.Clear();
}

void $PsCOLOR(int colour) {
  g_model.SetColour(static_cast<std::uint8_t>(colour & 15));
}

void $PsLOCATE(int column, int row) {
  g_model.Locate(column, row);
}

void $PsLINE(float x1, float y1, screen::Relative relative, float x2, float y2, int colour,
             screen::LineMode mode) {
  if (relative == screen::kRelative) {
    x2 += x1;
    y2 += y1;
  }
  const screen::Drawing drawing;
  const auto c = static_cast<std::uint8_t>(colour & 15);
  const int px1 = screen::ToPixelX(x1), py1 = screen::ToPixelY(y1);
  const int px2 = screen::ToPixelX(x2), py2 = screen::ToPixelY(y2);
  if (mode == screen::kFilledBox) {
    g_model.FillBox(px1, py1, px2, py2, c);
  } else if (mode == screen::kBox) {
    g_model.OutlineBox(px1, py1, px2, py2, c);
  } else {
    screen::Line(px1, py1, px2, py2, c);
  }
}

void $PsPRINTs() {}
void $PsPRINTend() {}

void $PsPRINT5(const std::string_view& text, screen::Separator separator) {
  const screen::Drawing drawing;
  g_model.PutText(text);
  screen::Separate(separator);
}

void $PsPRINT4(float number, screen::Separator separator) {
  $PsPRINT5(screen::FormatNumber(number), separator);
}

std::string $PfSPACE24(int n) {
  return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' ');
}

std::string $PfCHR24(int code) {
  std::string text;
  if (code >= 0 && code <= 0x10FFFF) screen::AppendUtf8(text, static_cast<char32_t>(code));
  return text;
}

void $PsBEEP() {
  g_backend->Beep();
}

std::string $PfINPUT241(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i)
    keys += g_backend->ReadKey();
  return keys;
}

float $PfVAL(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
    ++i;
  const std::size_t start = i;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
      ++i;
    return i > from;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool any = digits();
  // A few digits alone, what a key gives: exactly their value, as strtof would give it.
  if (any && i - start <= 8 &&
      (i == text.size() || (text[i] != '.' && text[i] != 'E' && text[i] != 'e'))) {
    std::uint32_t whole = 0;
    for (std::size_t d = text[start] >= '0' ? start : start + 1; d < i; ++d)
      whole = whole * 10 + static_cast<std::uint32_t>(text[d] - '0');
    const auto value = static_cast<float>(whole);
    return text[start] == '-' ? -value : value;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    any = digits() || any;
  }
  if (!any) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    std::size_t mark = i++;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!digits()) i = mark;
  }
  const float value = std::strtof(text.substr(start, i - start).c_str(), nullptr);
  return std::isfinite(value) ? value : 0;
}

std::string $PfINKEY24() {
  return g_backend->PollKey();
}

bool $PbCMP5(std::string_view a, std::string_view b) {
  return a == b;
}

void $PsEND() {
  throw screen::ProgramEnd{0};
}
