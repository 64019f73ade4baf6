// A test picture for the window: boxes of every kind and texts (full-width ones too) in several
// colours, then a loop that reads keys and prints each on stdout as the hex of its UTF-8, one
// key a line, until Escape.
//
//   pattern              opens the window
//   pattern --png FILE   draws the same picture with the scripted backend and writes it as PNG
//   pattern --pace       first runs a busy pause of 3,000,001 counting steps, like the
//                        replay's, and prints how long it took and the processor time it used
#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "screen/clock_rate.h"
#include "screen/screen.h"
#include "screen/startup.h"
#include "screen/testing/testing.h"

namespace {

bool g_pace = false;

void Box(float x1, float y1, float x2, float y2, int colour, bool filled, bool relative = false) {
  $PbCheckTrapMsg();
  $PsLINE(x1, y1, relative ? screen::kRelative : screen::kAbsolute, x2, y2, colour,
          filled ? screen::kFilledBox : screen::kBox);
}

void Print(int column, int row, int colour, const char* text,
           screen::Separator separator = screen::kSameLine) {
  $PbCheckTrapMsg();
  $PsCOLOR(colour);
  $PsLOCATE(column, row);
  $PsPRINTs();
  $PsPRINT5($PbFldConst(text), separator);
  $PsPRINTend();
}

void DrawPattern() {
  $PsWINDOW1(0, 0, 639, 399);
  $PsCLS();
  Box(0, 0, 639, 399, 9, true);
  Box(4, 4, 635, 395, 13, false);

  // Filled, swapped corners, outline, relative, a single pixel.
  Box(10, 10, 100, 60, 15, true);
  Box(200, 60, 110, 10, 12, true);
  Box(210, 10, 300, 60, 14, false);
  Box(310, 10, 90, 50, 2, true, true);
  Box(410, 10, 90, 50, 0, false, true);
  Box(520, 30, 520, 30, 15, true);
  // Clipped at every edge.
  Box(-50, -20, 5, 5, 4, true);
  Box(600, 350, 700, 450, 11, true);
  Box(620, -10, 660, 30, 15, false);
  Box(-5, 200, 3, 210, 14, true);
  // Nested outlines one pixel apart: any blur or lost line shows at once.
  for (int i = 0; i < 8; ++i)
    Box(540 + 2 * i, 10 + 2 * i, 630 - 2 * i, 70 - 2 * i, i % 2 == 0 ? 0 : 15, false);

  // A strip of every colour, and a text in each.
  for (int c = 0; c < 16; ++c)
    Box(20 + 37 * c, 300, 35, 20, c, true, true);
  for (int c = 0; c < 16; ++c)
    Print(2 + 4 * c, 21, c, "色A");

  // Texts: half-width, full-width, over graphics, numbers.
  Print(2, 6, 15, "ABCabc 0123 !?#$%&()*+,-./:;<=>@[]^_{|}~");
  Print(2, 7, 14, "カロメッテラン　テスト、漢字かな");
  Box(8, 130, 420, 150, 15, true);
  Print(2, 8, 0, "リターンキーで中断　スペースキーで停止／再開");
  Print(2, 9, 1, "Text over graphics: ");
  Box(160, 150, 260, 166, 10, true);
  $PsCOLOR(5);
  $PsLOCATE(20, 9);
  $PsPRINTs();
  $PsPRINT4(3, screen::kSameLine);
  $PsPRINT4(-12, screen::kSameLine);
  $PsPRINT5($PbFldConst("回目"), screen::kNewLine);
  $PsPRINTend();

  // Half of a full-width character written over: its other half goes blank.
  Print(2, 11, 15, "漢字漢字漢字");
  Print(3, 11, 12, "A");
  Print(8, 11, 12, "B");
  // A full-width character over two half-width ones.
  Print(2, 12, 15, "abcdef");
  Print(3, 12, 14, "字");

  // Text running past the last column and the last row is cut, never written outside.
  Print(72, 23, 15, "ABCDEFGHIJKL");
  Print(78, 13, 11, "全角");
}

// The replay's busy pause: one statement a counting step.
void Pause() {
  for (std::uint64_t t = 0; t < screen::kPauseStatements; ++t)
    $PbCheckTrapMsg();
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void Pattern() {
  DrawPattern();
  if (g_pace) {
    // Once to settle, then measured.
    Pause();
    const auto start = std::chrono::steady_clock::now();
    const double cpu = CpuSeconds();
    Pause();
    const double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("pause %.3f s, processor %.3f s\n", real, CpuSeconds() - cpu);
    std::fflush(stdout);
  }
  for (;;) {
    $PbCheckTrapMsg();
    const std::string key = $PfINPUT241(1);
    for (unsigned char byte : key)
      std::printf("%02x", byte);
    std::printf("\n");
    std::fflush(stdout);
    if (key == "\x1b") $PsEND();
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--png") == 0) {
    screen::testing::Session session;
    session.Start(DrawPattern);
    if (!session.WritePng(argv[2])) {
      std::fprintf(stderr, "pattern: cannot write %s\n", argv[2]);
      return 1;
    }
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--pace") == 0) {
    g_pace = true;
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: pattern [--png FILE | --pace]\n");
    return 2;
  }
  return screen::RunOnScreen("pattern", Pattern);
}
