/*
 * Joins whichever status parts apply, in a fixed order, into one text that the window's title
 * carries after the name.
 */
#include "screen/units/status.h"

namespace screen {

std::string StatusText(const RuntimeStatus& status) {
  std::string text;
  auto add = [&text](const char* part) {
    // Added only between parts, so none leads or trails.
    if (!text.empty()) text += kStatusBetween;
    text += part;
  };
  if (status.paused) add(kStatusPaused);
  if (!status.program.empty()) add(status.program.c_str());
  if (status.muted) add(kStatusMuted);
  if (status.not_kept) add(kStatusNotKept);
  if (status.help_key) add(kStatusHelp);
  return text;
}

std::string WindowTitle(const std::string& name, const RuntimeStatus& status) {
  const std::string text = StatusText(status);
  // With nothing to tell, no dangling dash.
  return text.empty() ? name : name + " - " + text;
}

}  // namespace screen
