#include "screen/units/paced_backend.h"

#include <algorithm>
#include <utility>

#include "screen/clock_rate.h"
#include "screen/screen.h"
#include "screen/units/hint_key.h"

namespace screen {

PacedBackend::PacedBackend(Model& model, Pacer::Now now, double shortest_wait)
    : model_(model),
      pacer_(
          std::move(now), [this](double seconds) { PacedSleep(seconds); },
          [this] { return !keys_.empty(); }, shortest_wait),
      shortest_wait_(shortest_wait) {}

void PacedBackend::Begin() {
  pacer_.Rebase(g_statements);
  last_present_ = -1e9;
  fresh_ = model_.generation();
}

bool PacedBackend::Drawn() const {
  return model_.generation() != fresh_;
}

void PacedBackend::Show() {
  Present();
  last_present_ = pacer_.now();
  shown_ = true;
}

void PacedBackend::PacedSleep(double seconds) {
  if (Damaged() && Drawn()) Show();
  Sleep(seconds, pacer_.KeyEndsWait());
}

void PacedBackend::Service() {
  // Until the first picture is out the events wait: those of the window's opening (its mapping,
  // the focus, the input method) take a millisecond and more to handle, and none changes it.
  if (shown_) PumpEvents();
  double now = pacer_.now();
  const double ahead = pacer_.Ahead(g_statements);
  bool waited = false;
  if (ahead < -Pacer::kMaxDebt || ahead > shortest_wait_) {
    now = pacer_.Service(g_statements);
    waited = ahead > 0;
  }
  g_service_due = g_statements + kServiceStatements;
  // Shown when the program's clock has come to the drawing. Only a program running late, flat
  // out, shows at most one picture a refresh: this one when the refresh has passed.
  if (NeedsPresent() && Drawn()) {
    const double since = now - last_present_;
    if (waited || ahead > -shortest_wait_ || since >= RefreshSeconds()) {
      Present();
      last_present_ = now;
      shown_ = true;
    } else {
      const auto wait = static_cast<std::uint64_t>((RefreshSeconds() - since) / kStatementSeconds);
      g_service_due = g_statements + std::min(kServiceStatements, wait + 1);
    }
  }
}

void PacedBackend::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  ShowPaused(paused);
}

std::string PacedBackend::ReadKey() {
  Reads(Reading::kWait);
  if (status_ != nullptr) {
    std::string line = status_(model_.column(), model_.row());
    if (line != status_shown_) {
      status_shown_ = std::move(line);
      ShowStatus(status_shown_);
    }
  }
  SetPaused(false);
  const bool first = !shown_;
  if (!first) PumpEvents();
  // What the program drew last is shown when its clock comes to it, as in a service, whether a
  // key waits or not: the end of a replay keeps its last pause.
  if (pacer_.Ahead(g_statements) > shortest_wait_) pacer_.CatchUpBeforeRead(g_statements);
  if (first) {
    // The first picture, then the events that waited for it (as in a service).
    if (NeedsPresent()) Show();
    PumpEvents();
  }
  std::string key;
  if (!TakeKey(Reading::kWait, key)) {
    if (NeedsPresent()) Show();
    while (!TakeKey(Reading::kWait, key)) {
      // Asleep until an event comes.
      SleepUntilEvent();
      if (NeedsPresent()) Show();
    }
  } else if (NeedsPresent() && pacer_.now() - last_present_ >= RefreshSeconds()) {
    // Keys in a row: shown at most once a refresh, the rest with a later key or the wait.
    Show();
  }
  // A wait for the player is no debt of the program.
  pacer_.Rebase(g_statements);
  return key;
}

std::string PacedBackend::PollKey() {
  if (pointing_.reading() != Reading::kPoll) Reads(Reading::kPoll);
  std::string key;
  const bool taken = TakeKey(Reading::kPoll, key);
  if (!taken) g_statements += kEmptyPollStatements;
  pacer_.Polled(g_statements);
  // The replay's pause is a loop that only polls: said while it lasts.
  SetPaused(!taken && pacer_.Polling(g_statements));
  return key;
}

bool PacedBackend::TakeKey(Reading reading, std::string& key) {
  std::string entry;
  while (keys_.Pop(entry)) {
    key = IsHintEntry(entry) ? HintKey(hint_, reading, model_)
                             : pointing_.Take(entry, reading, model_);
    if (!key.empty()) return true;
  }
  return false;
}

void PacedBackend::Pointer(PointerChange change, bool on_picture, int x, int y) {
  if (!pointing_.active()) return;
  switch (change) {
    case PointerChange::kPressed:
      keys_.Push(pointing_.Press(on_picture, x, y));
      break;
    case PointerChange::kReleased:
      keys_.Push(pointing_.Release(on_picture, x, y));
      break;
    case PointerChange::kMoved:
      break;
    case PointerChange::kGone:
      pointing_.OutOfWindow();
      UpdateHand();
      return;
  }
  pointing_.Moved(on_picture, x, y);
  UpdateHand();
}

void PacedBackend::Reads(Reading reading) {
  pointing_.Reads(reading);
  UpdateHand();
}

void PacedBackend::UpdateHand() {
  const bool hand = pointing_.Hand(model_);
  if (hand == hand_) return;
  hand_ = hand;
  ShowHand(hand);
}

}  // namespace screen
