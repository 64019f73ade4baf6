// Microbenchmarks of the runtime: composing the screen and the statement check.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "screen/model.h"
#include "screen/screen.h"
#include "screen/units/placement.h"
#include "screen/units/sharp_scale.h"

namespace {

// A screen as busy as the game's: frame, board, poles, ten disks, a full text grid with
// half- and full-width characters in several colours.
std::unique_ptr<screen::Model> BusyScreen() {
  auto model = std::make_unique<screen::Model>();
  model->FillBox(0, 0, 639, 399, 11);
  model->FillBox(4, 4, 152, 44, 13);
  model->FillBox(4, 48, 520, 395, 9);
  model->FillBox(8, 300, 516, 320, 3);
  for (int pole = 0; pole < 3; ++pole)
    model->FillBox(80 + 160 * pole, 120, 96 + 160 * pole, 300, 3);
  for (int level = 1; level <= 5; ++level) {
    const int size = 8 - level;
    for (int pole = 0; pole < 2; ++pole) {
      const int left = 88 + 160 * pole - 10 * size, top = 300 - 16 * level;
      model->FillBox(left, top, left + 20 * size, top + 15, pole == 0 ? 15 : 1);
      model->OutlineBox(left, top, left + 20 * size, top + 15, 5);
    }
  }
  for (int row = 0; row < screen::kRows; ++row) {
    model->Locate(0, row);
    model->SetColour(static_cast<std::uint8_t>(row % 16));
    model->PutText(row % 2 ? "移動先の棒番号を入力して！（２から５枚）リターンキーで中断"
                           : "================ by 12345678 move 9 of 10 ============");
  }
  return model;
}

void BM_Compose(benchmark::State& state) {
  const auto model = BusyScreen();
  std::vector<std::uint8_t> out(screen::kWidth * screen::kHeight);
  for (auto _ : state) {
    model->Compose(out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Compose)->Unit(benchmark::kMicrosecond);

void BM_ComposeRgb(benchmark::State& state) {
  const auto model = BusyScreen();
  std::vector<std::uint32_t> out(screen::kWidth * screen::kHeight);
  for (auto _ : state) {
    model->ComposeRgb(out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ComposeRgb)->Unit(benchmark::kMicrosecond);

// The whole busy screen scaled sharply into a full screen, as a present does after the window
// changed size; and the changed tiles of a lifted disk, as after a key.
void SharpScale(benchmark::State& state, int width, int height, screen::Rect part) {
  const auto model = BusyScreen();
  std::vector<std::uint32_t> picture(screen::kWidth * screen::kHeight);
  model->ComposeRgb(picture.data());
  const screen::Placement place = screen::PlacePicture(width, height);
  screen::SharpScaler scaler;
  scaler.Prepare(place);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(place.rect.w) * place.rect.h);
  for (auto _ : state) {
    scaler.Scale(picture.data(), part, out.data(), place.rect.w);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
void BM_SharpScale1366(benchmark::State& state) {
  SharpScale(state, 1366, 768, screen::Rect{0, 0, screen::kWidth, screen::kHeight});
}
BENCHMARK(BM_SharpScale1366)->Unit(benchmark::kMicrosecond);
void BM_SharpScale1920(benchmark::State& state) {
  SharpScale(state, 1920, 1080, screen::Rect{0, 0, screen::kWidth, screen::kHeight});
}
BENCHMARK(BM_SharpScale1920)->Unit(benchmark::kMicrosecond);
void BM_SharpScaleDisk(benchmark::State& state) {
  SharpScale(state, 1366, 768, screen::Rect{0, 272, 192, 16});
}
BENCHMARK(BM_SharpScaleDisk)->Unit(benchmark::kMicrosecond);

// The check made before every statement, when no service is due. The memory clobber keeps the
// counter in memory, as it is among the statements of a real program.
void BM_CheckTrapMsgNothingDue(benchmark::State& state) {
  screen::g_statements = 0;
  screen::g_service_due = std::numeric_limits<std::uint64_t>::max();
  for (auto _ : state) {
    $PbCheckTrapMsg();
    benchmark::ClobberMemory();
  }
  screen::g_service_due = 0;
}
BENCHMARK(BM_CheckTrapMsgNothingDue);

}  // namespace
