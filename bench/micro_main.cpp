// Runs the microbenchmarks, then prints each figure beside its target.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "screen/clock_rate.h"

namespace {

// `name` must equal the benchmark function's name exactly, since main looks each row up by it and
// skips a row whose name has no result.
struct Target {
  const char* name;
  const char* figure;
  double seconds;  // 0: a figure without a target
  // Only printed, never parsed: a change to `seconds` needs the same change here.
  const char* target;
};

// The figures a player would notice if they grew.
constexpr Target kTargets[] = {
    {"BM_Compose", "compose the 640x400 screen (colour numbers)", 0.5e-3, "< 0.5 ms"},
    {"BM_ComposeRgb", "compose the 640x400 screen (RGB)", 0.5e-3, "< 0.5 ms"},
    {"BM_SharpScale1366", "scale the screen sharply to 1229x768 (1366x768 full screen)",
     16.7e-3 / 4, "< 4.2 ms, a quarter of a 60 Hz refresh"},
    {"BM_SharpScale1920", "scale the screen sharply to 1728x1080 (1920x1080 full screen)",
     16.7e-3 / 4, "< 4.2 ms, a quarter of a 60 Hz refresh"},
    {"BM_SharpScaleDisk", "scale a lifted disk's tiles sharply (1366x768 full screen)", 0.5e-3,
     "< 0.5 ms"},
    {"BM_CheckTrapMsgNothingDue", "$PbCheckTrapMsg, nothing due", 3e-9, "< 3 ns"},
    {"BM_DelayStep", "one DelayStep, unpaced (test backend)", screen::kPauseSeconds,
     "< 200 ms, the pace it is slowed to"},
    {"BM_SolveAndReplay", "100-move solution of 5 disks + its replay (test backend)", 0,
     "(no target)"},
    {"BM_SolverFirstHint",
     "first hint at the farthest position of 5 disks a set, its distances found (table_bytes)",
     16e-3, "< 16 ms, one frame"},
    {"BM_SolverHint", "hint at the farthest position of 5 disks a set, its distances kept", 16e-3,
     "< 16 ms, one frame"},
};

// Keeps the real time per iteration of each benchmark, the median when there are repetitions.
class Collector : public benchmark::ConsoleReporter {
 public:
  // Colour codes go out only when stdout is a terminal, so redirected output stays plain text.
  Collector() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      // The other aggregates, such as the mean and the deviation, carry the same function name as
      // the median and would overwrite its entry.
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const std::string name = run.run_name.function_name;
      // Plain runs overwrite one another until a median arrives, and after that only a median may
      // write. Repetitions of 4, 9 and 5 ms leave 4, 9, then 5, and the median then stores 5 ms.
      if (median || !medians_.count(name)) {
        // The adjusted time is per iteration in the run's own unit, and the multiplier is that
        // unit's count per second: 0.4 ms becomes 0.4 / 1000 = 0.0004 s.
        seconds_[name] =
            run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (median) medians_[name] = true;
      }
    }
  }
  const std::map<std::string, double>& seconds() const { return seconds_; }

 private:
  std::map<std::string, double> seconds_;
  // Only the presence of a name counts here.
  std::map<std::string, bool> medians_;
};

// Picks the largest unit that keeps the number at 1 or more, so 0.0005 s prints as "500.00 us"
// even beside a target worded in ms.
std::string Human(double s) {
  char text[32];
  if (s < 1e-6) {
    std::snprintf(text, sizeof text, "%.2f ns", s * 1e9);
  } else if (s < 1e-3) {
    std::snprintf(text, sizeof text, "%.2f us", s * 1e6);
  } else if (s < 1) {
    std::snprintf(text, sizeof text, "%.2f ms", s * 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.3f s", s);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has taken the flags it knows out of argv, so whatever is left is a mistake.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  std::printf("\n| microbenchmark | measured | target | verdict |\n|---|---:|---|---|\n");
  bool all = true;
  for (const Target& t : kTargets) {
    const auto found = collector.seconds().find(t.name);
    // Not run, for instance filtered out on the command line, or ended with an error: no row, and
    // no effect on the verdict.
    if (found == collector.seconds().end()) continue;
    // The limit itself is a miss. A target of 0 always passes and shows "-" as its verdict.
    const bool met = t.seconds == 0 || found->second < t.seconds;
    all = all && met;
    std::printf("| %s | %s | %s | %s |\n", t.figure, Human(found->second).c_str(), t.target,
                t.seconds == 0 ? "-"
                : met          ? "ok"
                               : "MISSES target");
  }
  std::printf("%s\n",
              all ? "All microbenchmark targets met." : "Some microbenchmark targets missed.");
  // Missed targets show in the printed text alone, not in the exit status.
  return 0;
}
