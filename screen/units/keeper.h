// DEPARTURE: the game is kept between runs: every key the program reads or polls goes into a
// journal, which is stored at every prompt; the next run plays the journal back into the program,
// unseen, unheard and unpaced, up to the prompt where it was left, and only then hands the
// program to the window. A game that ends itself (command 9) is kept no more.
//
// The journal is stored only where the program reads a key, so a run that ends anywhere else
// (in a replay, or between two prompts) comes back at the last prompt it reached. Each prompt
// adds to the store only what it added to the game; a prompt that shows what the first one
// showed (a new count) or what the first deal showed (a new deal, every move taken back) begins
// the journal afresh, and a run of prompts that come back exactly as they were (refused keys)
// is kept only up to a bound. The journal is never written past what its reader takes. A
// journal that cannot be played back (damaged, of other rules, hostile, or one the program does
// not follow) is moved aside, said in one line, and a new game begins. Free of any platform:
// the store is given.
#pragma once

#include <string>

namespace screen {

class Backend;

// Where the platform keeps the journal: a file, or the page's storage.
class JournalStore {
 public:
  virtual ~JournalStore() = default;
  // The journal an earlier run kept; false when there is none (or it cannot be had).
  virtual bool Load(std::string& file) = 0;
  // Keeps this whole journal in place of the one kept: a run that ends at any moment leaves the
  // old one or the new one whole. Returns at once; the writing may go on behind.
  virtual void Replace(const std::string& file) = 0;
  // Adds these bytes at the end of the journal kept (one given by Replace, or the one loaded
  // when it was found as written): a run that ends at any moment leaves the journal with all
  // of them, none, or a beginning of them. Returns at once; the writing may go on behind.
  virtual void Append(const std::string& bytes) = 0;
  // Keeps nothing any more: the next run begins afresh.
  virtual void Forget() = 0;
  // The kept journal is of no use: moves it aside where a player may still find it, deleting
  // nothing. Gives where it went, or the empty text when it could not be moved.
  virtual std::string SetAside() = 0;
  // Whether it keeps the game at all: false where it cannot (no folder, or another window keeps
  // its game there), and the game plays on unkept.
  virtual bool keeping() const { return true; }
};

// The game's side of keeping.
struct KeepSettings {
  std::string rules;   // the rules the game plays by: a journal of others is not played back
  bool fresh = false;  // begin a new game; the kept one stays untouched until the first prompt
};

// Runs the program on the backend as RunProgram does, through the keeper in front of it: brings
// back the game the store kept (unless fresh), then keeps the game at every prompt. Gives the
// exit status as RunProgram does. A backend installed already (a test session) is installed
// again at the end.
int RunKept(Backend& live, void (*program)(), const char* who, JournalStore& store,
            const KeepSettings& keep);

// How many prompts in a row that come back exactly as they were are kept; the keys of those
// beyond change nothing, and are not kept.
inline constexpr int kMaxUnchangedPrompts = 16;

}  // namespace screen
