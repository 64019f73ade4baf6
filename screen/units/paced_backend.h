// The pacing policy of a backend that shows the screen in real time, the window's and the
// page's alike: when a service waits and when it shows the picture, how a key read waits for a
// key, what an empty poll costs. A platform gives only its primitives: its clock, handling the
// events that are there, sleeping for a time or until an event comes, and presenting the screen.
#pragma once

#include <cstdint>
#include <string>

#include "screen/backend.h"
#include "screen/hint.h"
#include "screen/pointer.h"
#include "screen/status.h"
#include "screen/units/keys.h"
#include "screen/units/pacer.h"
#include "screen/units/pointing.h"
#include "screen/units/status.h"

namespace screen {

// What a platform's pointer did; the page's contract hands these numbers to its script.
enum class PointerChange { kMoved, kPressed, kReleased, kGone };

class PacedBackend : public Backend {
 public:
  ~PacedBackend() override = default;
  PacedBackend(const PacedBackend&) = delete;
  PacedBackend& operator=(const PacedBackend&) = delete;

  // The program's clock starts afresh from now: nothing it did before is owed.
  void Begin() override;

  void Service() final;
  std::string ReadKey() final;
  std::string PollKey() final;

 protected:
  // model: the screen the program draws on. now: the platform's clock. shortest_wait: a lead of
  // the program's clock shorter than this is not waited for now but with the next, since a wait
  // costs more than it would keep.
  PacedBackend(Model& model, Pacer::Now now, double shortest_wait);

  Model& model() const { return model_; }

  // Where the platform's events put the keys typed.
  KeyBuffer& keys() { return keys_; }
  const KeyBuffer& keys() const { return keys_; }

  // Shows the screen now, and counts it as the last picture shown.
  void Show();

  // Where a press of the pointer types which key (the start-up's table); none by default.
  void SetPointerMap(const PointerMap& map) { pointing_.SetMap(map); }
  // What the hint key types (the start-up's hint); nothing by default.
  void SetHint(Hint hint) { hint_ = hint; }
  // What the title says beside the program's name (the start-up's status); nothing by default.
  void SetStatus(Status status) { status_ = status; }
  // What the platform's pointer did, at a pixel of the picture (on_picture false: beside it).
  using PointerChange = screen::PointerChange;
  void Pointer(PointerChange change, bool on_picture, int x, int y);

 private:
  // The platform's primitives. Any of those that handle events may throw ProgramEnd (the window
  // was closed).

  // Handles every event that is there.
  virtual void PumpEvents() = 0;
  // Sleeps up to the given seconds and handles the events that came; may return sooner, at an
  // event. key_ends: whether a key ends this wait (the program polls for one); where not, a
  // platform may sleep on through keys, which then only wait in the buffer.
  virtual void Sleep(double seconds, bool key_ends) = 0;
  // Sleeps until an event comes and handles it.
  virtual void SleepUntilEvent() = 0;
  // Whether the screen shows anything other than the model.
  virtual bool NeedsPresent() const = 0;
  // Whether what the screen shows was lost or uncovered (a window event), so that it is to be
  // drawn again whatever the program drew.
  virtual bool Damaged() const = 0;
  virtual void Present() = 0;
  // Seconds between two refreshes of the display: a program running late, flat out, shows at
  // most one picture each.
  virtual double RefreshSeconds() const = 0;

  // Whether the program has drawn since it began: until it has, a service shows nothing, so that
  // the first picture is the program's first drawing and no blank one before it.
  bool Drawn() const;

  // Shows the cursor as a hand (where a press acts) or as the platform's own; by default there
  // is no cursor to show.
  virtual void ShowHand(bool /*hand*/) {}
  // Shows the program's status line beside its name (empty: the name alone); by default there
  // is no title to show it in.
  virtual void ShowStatus(const std::string& /*line*/) {}

  // The replay's pause began or ended (the program waits for Space, polling): a platform says so
  // beside the picture.
  virtual void ShowPaused(bool /*paused*/) {}
  void SetPaused(bool paused);

  // A sleep of the pacer's: what an event uncovered is drawn again first, so that even a long
  // wait answers a window event at once.
  void PacedSleep(double seconds);

  // The next key for a read of this kind: a key typed, a press of the pointer turned into the
  // key of what it hit, or the hint key into the hint's key; false when none waits.
  bool TakeKey(Reading reading, std::string& key);
  // The program begins to read this way: the cursor shows what acts now.
  void Reads(Reading reading);
  void UpdateHand();

  KeyBuffer keys_;
  Model& model_;
  Pointing pointing_;
  Hint hint_ = nullptr;
  Status status_ = nullptr;
  std::string status_shown_;  // the status line the platform shows
  bool hand_ = false;
  bool paused_ = false;  // the program waits in a loop that only polls
  Pacer pacer_;
  double shortest_wait_;
  double last_present_ = -1e9;
  bool shown_ = false;       // a picture was shown since the platform opened
  std::uint64_t fresh_ = 0;  // the model's generation when the program began
};

}  // namespace screen
